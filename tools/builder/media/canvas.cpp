/*
 * Draws shapes, text and character-coded pictures into a byte-per-pixel buffer and turns that
 * buffer into a BMP file. The shape calls end in Set, which drops pixels outside the picture, so
 * callers may draw across the edges. Later calls overwrite earlier ones, which makes drawing order
 * matter. Colours stay plain indexes until EncodeBmp8 puts a palette beside them.
 */
#include "tools/builder/media/canvas.h"

#include <map>
#include <sstream>

#include "tools/builder/media/files.h"

namespace builder {

namespace {

// 5x7 glyphs, one string per row, '#' set.
struct Glyph {
  char c;
  const char* rows[7];
};

// clang-format off
const Glyph kFont[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {'x', {"     ", "     ", "#   #", " # # ", "  #  ", " # # ", "#   #"}},
};
// clang-format on

const Glyph* FindGlyph(char c) {
  // An exact match is tried first, so the small 'x' keeps its own glyph. Other small letters then
  // fall back to their capital; a capital is outside a..z, so the recursion goes one level deep at
  // most.
  for (const Glyph& g : kFont)
    if (g.c == c) return &g;
  if (c >= 'a' && c <= 'z') return FindGlyph(static_cast<char>(c - 'a' + 'A'));
  return nullptr;
}

// Splits the key at white space: "K16 W31" gives K = 16 and W = 31. Items of one character are
// skipped, a repeated character keeps its last value, and std::stoi throws if no number follows
// the character.
std::map<char, uint8_t> ParseKey(const std::string& key) {
  std::map<char, uint8_t> m;
  std::istringstream in(key);
  std::string item;
  while (in >> item)
    if (item.size() >= 2) m[item[0]] = static_cast<uint8_t>(std::stoi(item.substr(1)));
  return m;
}

}  // namespace

Canvas::Canvas(int width, int height, uint8_t fill)
    : m_nWidth(width), m_nHeight(height), m_vPixels(static_cast<size_t>(width) * height, fill) {}

uint8_t Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return pal::kClear;
  // Rows lie one after another from the top; the cast to size_t makes the multiplication run in
  // the wider type.
  return m_vPixels[static_cast<size_t>(y) * m_nWidth + x];
}

void Canvas::Set(int x, int y, uint8_t c) {
  if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
  m_vPixels[static_cast<size_t>(y) * m_nWidth + x] = c;
}

void Canvas::Rect(int x, int y, int w, int h, uint8_t c) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) Set(x + i, y + j, c);
}

// The border grows inwards from the given rectangle, so the outer size stays w x h whatever the
// thickness. The corners are painted twice, which does no harm with a solid colour.
void Canvas::Frame(int x, int y, int w, int h, uint8_t c, int t) {
  Rect(x, y, w, t, c);
  Rect(x, y + h - t, w, t, c);
  Rect(x, y, t, h, c);
  Rect(x + w - t, y, t, h, c);
}

// The extra r / 2 in the limit rounds the outline. With r = 2 the limit is 5, so the offset (2,1)
// is painted and (2,2), at 8, is not.
void Canvas::Disc(int cx, int cy, int r, uint8_t c) {
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i)
      if (i * i + j * j <= r * r + r / 2) Set(cx + i, cy + j, c);
}

void Canvas::Gradient(int x, int y, int w, int h, int hue, int fromShade, int toShade) {
  for (int j = 0; j < h; ++j) {
    // Dividing by h - 1 makes the last row land exactly on toShade: from 0 to 8 over 5 rows gives
    // 0, 2, 4, 6, 8. A single row divides by 1 and shows fromShade. Both shades must stay within
    // 0..15, or the index runs into the neighbouring ramp.
    int k = fromShade + (toShade - fromShade) * j / (h > 1 ? h - 1 : 1);
    Rect(x, y + j, w, 1, hue < 0 ? pal::Grey(k) : pal::Shade(static_cast<Hue>(hue), k));
  }
}

void Canvas::Text(int x, int y, const std::string& text, uint8_t c, int scale) {
  for (char ch : text) {
    if (const Glyph* g = FindGlyph(ch)) {
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g->rows[row][col] == '#') Rect(x + col * scale, y + row * scale, scale, scale, c);
    }
    // Five columns of glyph and one of gap; characters without a glyph take the same room, which
    // TextWidth relies on.
    x += 6 * scale;
  }
}

void Canvas::ShadowText(int x, int y, const std::string& text, uint8_t c, uint8_t shadow, int scale) {
  // The shadow moves by half a font pixel, but at least one picture pixel: scale 4 gives 2, scale
  // 1 gives 1.
  int d = scale > 1 ? scale / 2 : 1;
  // The shadow goes first so that the letters cover it where the two overlap.
  Text(x + d, y + d, text, shadow, scale);
  Text(x, y, text, c, scale);
}

int Canvas::TextWidth(const std::string& text, int scale) {
  // The gap after the last letter is not counted: two letters at scale 2 are 2 * 12 - 2 = 22
  // pixels wide. Subtract this from a box's width to centre text in it.
  return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
}

void Canvas::Sprite(int x, int y, const std::vector<std::string>& rows, const std::string& key, int scale,
                    bool mirror) {
  const std::map<char, uint8_t> colours = ParseKey(key);
  for (size_t j = 0; j < rows.size(); ++j) {
    const std::string& row = rows[j];
    for (size_t i = 0; i < row.size(); ++i) {
      auto it = colours.find(row[i]);
      if (it == colours.end()) continue;
      // Each row is mirrored within its own length, so rows of unequal length would shift against
      // each other; keep them equally long when mirroring.
      int col = mirror ? static_cast<int>(row.size() - 1 - i) : static_cast<int>(i);
      Rect(x + col * scale, y + static_cast<int>(j) * scale, scale, scale, it->second);
    }
  }
}

std::string EncodeBmp8(const Canvas& canvas, const Palette256& palette) {
  const int w = canvas.Width(), h = canvas.Height();
  // Rounds the row up to a multiple of 4 bytes, as BMP requires: 5 pixels take 8 bytes, 16 stay
  // 16.
  const int stride = (w + 3) & ~3;
  // File header, info header and 256 colour entries of 4 bytes: the pixels start at byte 1078.
  const unsigned offset = 14 + 40 + 256 * 4;
  const unsigned imageSize = static_cast<unsigned>(stride) * h;
  ByteWriter b;
  b.Str("BM").Le32(offset + imageSize).Le16(0).Le16(0).Le32(offset);
  // The positive height tells readers that the rows run bottom-up, so it must agree with the loop
  // below. 2835 pixels per metre is about 72 dpi.
  b.Le32(40).Le32(w).Le32(h).Le16(1).Le16(8).Le32(0).Le32(imageSize).Le32(2835).Le32(2835).Le32(256).Le32(0);
  // BMP colour entries are stored blue, green, red and a reserved zero.
  for (const Rgb& c : palette) b.U8(c.b).U8(c.g).U8(c.r).U8(0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) b.U8(canvas.At(x, y));
    for (int x = w; x < stride; ++x) b.U8(0);
  }
  return b.data;
}

}  // namespace builder
