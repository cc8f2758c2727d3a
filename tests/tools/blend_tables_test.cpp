// The 8-bit display's blend tables the builder writes: a small palette's
// table by hand, and the demo's set, one for each colour choice.
#include <gtest/gtest.h>

#include <string>

#include "tools/builder/media/blend_tables.h"

namespace {

using builder::Rgb;

TEST(BlendTables, EachPairShowsTheNearestColourOfItsMix) {
  // 0 the transparent magenta, 1 black, 2 white, 3 red, 4 blue, 5 grey, 6
  // dark red; 7..254 black again; 255 the grey (127,127,127) that white and
  // black mix to exactly, but that no mix may take.
  builder::Palette256 p;
  p.fill({0, 0, 0});
  p[0] = {255, 0, 255};
  p[2] = {255, 255, 255};
  p[3] = {255, 0, 0};
  p[4] = {0, 0, 255};
  p[5] = {128, 128, 128};
  p[6] = {128, 0, 0};
  p[255] = {127, 127, 127};
  const std::string table = builder::BlendTable(p);
  ASSERT_EQ(table.size(), 65536u);
  // Entries 0..6 with each other. Of equally near colours the one first in
  // (red, green, blue) order: black and grey mix to (64,64,64), as near to
  // black, dark red and grey (1, 1 and 5's row); black and dark red to
  // (64,0,0), as near to black as to dark red.
  const char kExpected[7][8] = {
      "\5\6\2\3\4\5\6",  // magenta with itself: (255,0,255), nearest the grey
      "\6\1\5\6\1\1\1",  //
      "\2\5\2\5\5\5\5",  //
      "\3\6\5\3\6\6\6",  //
      "\4\1\5\6\4\5\1",  //
      "\5\1\5\6\5\5\6",  //
      "\6\1\5\6\1\6\6",  //
  };
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j)
      EXPECT_EQ(int(uint8_t(table[i * 256 + j])), int(kExpected[i][j])) << "colours " << i << " and " << j;
  EXPECT_EQ(uint8_t(table[7 * 256 + 7]), 1) << "a colour held twice shows at its first entry";
  EXPECT_EQ(uint8_t(table[255 * 256 + 255]), 5) << "entry 255 is never taken";
  EXPECT_EQ(uint8_t(table[200 * 256 + 2]), 5);
}

TEST(BlendTables, TheDemoHasOneForEachColourChoice) {
  const std::vector<builder::NamedFile> files = builder::DemoBlendTables();
  ASSERT_EQ(files.size(), 24u);
  EXPECT_EQ(files[0].name, "bmp\\hbt\\hbt00.dat");
  EXPECT_EQ(files[23].name, "bmp\\hbt\\hbt23.dat");
  for (const builder::NamedFile& f : files) {
    SCOPED_TRACE(f.name);
    ASSERT_EQ(f.bytes.size(), 65536u);
    EXPECT_EQ(f.bytes.find('\0'), std::string::npos) << "no mix shows as the transparent entry";
    EXPECT_EQ(f.bytes.find('\xFF'), std::string::npos);
  }
  // Choice 1 turns the palette's blocks by one: its table is another one.
  EXPECT_NE(files[0].bytes, files[1].bytes);
}

}  // namespace
