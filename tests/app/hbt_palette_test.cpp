// The blend table and palette of the player's colour choice, on the 8-bit
// DirectDraw display (null presenter).
#include <gtest/gtest.h>

#include <string>

#include "app/scene/hbt_palette.h"
#include "app/startup/screen_mode.h"
#include "graphics/dd_init.h"
#include "graphics/dd_palette.h"
#include "graphics/err_box.h"
#include "graphics/surface_table.h"
#include "platform/video/message_box.h"
#include "support/temp_dir.h"

namespace {

std::string g_box;
int RecordBox(const char* text, const char*, int) {
  g_box = text ? text : "";
  return plat::IDOK;
}

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
}

// Colour i of the test palette bitmap.
PALETTEENTRY Colour(int i) { return {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0}; }

// A 1x1 8-bit BMP with the 256 colours above.
std::string PaletteBmp() {
  std::string s = "BM";
  Put32(s, 54 + 1024 + 4);
  Put32(s, 0);
  Put32(s, 54 + 1024);
  Put32(s, 40);
  Put32(s, 1);
  Put32(s, 1);
  s += std::string("\x01\x00\x08\x00", 4);
  for (uint32_t v : {0u, 4u, 2835u, 2835u, 256u, 0u}) Put32(s, v);
  for (int i = 0; i < 256; ++i) s += {char(Colour(i).peBlue), char(Colour(i).peGreen), char(Colour(i).peRed), 0};
  Put32(s, 0);
  return s;
}

class HbtPaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    g_box.clear();
    plat::SetMessageBoxBackend(RecordBox);
    InitSurfaceTable(g_BmpTable);
    testing_support::WriteAll(dir_.path() / "bmp" / "plt" / "Palette.bmp", PaletteBmp());
    for (const char* name : {"hbt00.dat", "hbt01.dat", "hbt13.dat"})
      testing_support::WriteAll(dir_.path() / "bmp" / "hbt" / name, std::string(kHbtSize, char(name[4] * 3)));
  }
  void TearDown() override {
    DDEnd();
    DDSet = DDSETTINGS{};
    plat::SetMessageBoxBackend(nullptr);
  }
  static void Start(int bpp) {
    ASSERT_TRUE(DDInit(0, nullptr, 640, 480, bpp, 0, 0, 1, 60, 0, g_Surfaces, g_BmpTable, kSurfaceTableSize, 0));
  }
  static void ExpectRgb(int entry, int colour) {
    const PALETTEENTRY& got = lpDDPalette->entries[entry];
    const PALETTEENTRY want = Colour(colour);
    EXPECT_EQ(got.peRed, want.peRed) << "entry " << entry;
    EXPECT_EQ(got.peGreen, want.peGreen) << "entry " << entry;
    EXPECT_EQ(got.peBlue, want.peBlue) << "entry " << entry;
    EXPECT_EQ(DisplayPalette[entry].peRed, want.peRed) << "working palette, entry " << entry;
  }
  testing_support::TempDir dir_;
};

TEST_F(HbtPaletteTest, LevelsUpToElevenTurnTheBlocksLaterOnesRepeatOneBlock) {
  Start(8);
  ASSERT_EQ(LoadHbtPalette(1), 1);
  EXPECT_EQ(g_HbtTable[0], uint8_t('1' * 3));  // hbt01.dat
  // Entries 16..207 turned by one block of 16; the rest as loaded.
  for (auto [entry, colour] : {std::pair{0, 0}, {15, 15}, {16, 192}, {31, 207}, {32, 16}, {207, 191}, {208, 208}, {254, 254}})
    ExpectRgb(entry, colour);

  ASSERT_EQ(LoadHbtPalette(13), 1);
  EXPECT_EQ(g_HbtTable[0], uint8_t('3' * 3));
  // The second block of the range (entries 32..47) in every block of the range.
  for (auto [entry, colour] : {std::pair{15, 15}, {16, 32}, {31, 47}, {48, 32}, {207, 47}, {208, 208}})
    ExpectRgb(entry, colour);

  ASSERT_EQ(LoadHbtPalette(0), 1);
  for (int entry : {16, 100, 207}) ExpectRgb(entry, entry);
  EXPECT_EQ(g_box, "");
}

TEST_F(HbtPaletteTest, MissingFilesFailWithTheirMessages) {
  Start(8);
  EXPECT_EQ(LoadHbtPalette(5), 0);
  EXPECT_EQ(g_box, "bmp/hbt/hbt05.dat の読み込みに失敗！");
  g_box.clear();
  std::filesystem::remove(dir_.path() / "bmp" / "plt" / "Palette.bmp");
  EXPECT_EQ(LoadHbtPalette(1), 0);  // the palette bitmap: a debug-log line only
  EXPECT_EQ(g_box, "");
}

TEST_F(HbtPaletteTest, NothingOutsideTheEightBitDisplay) {
  Start(32);
  g_HbtTable[0] = 7;
  EXPECT_EQ(LoadHbtPalette(5), 1);  // no hbt05.dat, and no box: nothing is read
  EXPECT_EQ(g_HbtTable[0], 7);
  EXPECT_EQ(g_box, "");
}

TEST(KeepOnWorkArea, StoredWindowIsPulledInside) {
  struct Case {
    ClientPlace in, out;
  } cases[] = {
      {{100, 50, 800, 600}, {100, 50, 800, 600}},      // fits: unchanged
      {{1500, -40, 800, 600}, {1120, 0, 800, 600}},    // off the right and the top
      {{-300, 900, 640, 480}, {0, 520, 640, 480}},     // off the left and the bottom
      {{0, 0, 5000, 4000}, {0, 0, 1920, 1000}},        // larger than the area
      {{10, 10, 20, 0}, {10, 10, 100, 100}},           // below the minimum size
  };
  for (const Case& c : cases) {
    ClientPlace p = KeepOnWorkArea(c.in, 0, 0, 1920, 1000, 100, 100);
    EXPECT_EQ(p.x, c.out.x);
    EXPECT_EQ(p.y, c.out.y);
    EXPECT_EQ(p.width, c.out.width);
    EXPECT_EQ(p.height, c.out.height);
  }
}

}  // namespace
