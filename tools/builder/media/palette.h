// The demo's 256-colour palette and the palette bitmap bmp\plt\Palette.bmp.
//
// Layout: 0 the transparent colour (magenta, used nowhere else); 1..15 spare
// copies of common colours; 16..31 a grey ramp from black (16) to white (31);
// 32..239 thirteen hue ramps of 16 shades each, dark to light (Shade); 240 the
// window frame colour and 241 the text colour of the fonts; 242..255 spare.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace builder {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
using Palette256 = std::array<Rgb, 256>;

enum Hue { kRed, kOrange, kYellow, kLime, kGreen, kTeal, kCyan, kSky, kBlue, kViolet, kPurple, kPink, kBrown, kHueCount };

namespace pal {
inline constexpr uint8_t kClear = 0;   // transparent
inline constexpr uint8_t kBlack = 16;  // what the screen is cleared with
inline constexpr uint8_t kWhite = 31;
inline constexpr uint8_t kFrame = 240;
inline constexpr uint8_t kText = 241;
// Grey k of 0 (black) .. 15 (white).
constexpr uint8_t Grey(int k) { return static_cast<uint8_t>(16 + k); }
// Shade k of 0 (darkest) .. 15 (lightest) of a hue; 7 is the pure hue.
constexpr uint8_t Shade(Hue h, int k) { return static_cast<uint8_t>(32 + h * 16 + k); }
}  // namespace pal

inline constexpr Rgb kTransparentColour{255, 0, 255};

const Palette256& DemoPalette();

// The palette bitmap: 8 bits with the palette as colour table, 16x24 pixels, the
// 16x16 block of entries 0..255 at rows 8..23 (entry n at column n % 16 of row
// 8 + n / 16), rows 0..7 showing entry 0, so the top-left pixel is the
// transparent colour.
std::string PaletteBitmap(const Palette256& palette);

}  // namespace builder
