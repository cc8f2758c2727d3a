/*
 * Loads the surface table from small generated bitmaps on both back ends and checks the
 * descriptors, the aliases and what happens when a file is missing. SetUp starts graphics, moves
 * into a temporary directory, fills the global table and writes one bitmap per name, leaving out
 * some optional ones. The tests then load the stage entries and look at the global surfaces. Error
 * boxes are caught in a string, so a test can tell a silent skip from a reported failure. TearDown
 * releases the surfaces before graphics stops, since the table outlives each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "platform/video/message_box.h"
#include "support/draw_fixture.h"
#include "support/temp_dir.h"

using namespace testing_support;

namespace {

std::string g_lastBox;
// Answering IDOK at once keeps a failing load from waiting for a user.
int CaptureBox(const char* text, const char*, int) {
  g_lastBox = text;
  return plat::IDOK;
}

// BMP header fields are little-endian, so the low byte goes first whatever the host's byte order.
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
}

// A 24-bit bottom-up BMP of one colour.
std::string Bmp24(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  // BMP rows are padded to a multiple of four bytes: a width of 2 needs 6 bytes and takes 8.
  const int row = (w * 3 + 3) & ~3;
  std::string s = "BM";
  Put32(s, uint32_t(54 + row * h));
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, uint32_t(w));
  Put32(s, uint32_t(h));
  // One plane and 24 bits, as two 16-bit fields. The explicit length is needed because the literal
  // holds zero bytes, the first of which would otherwise end the string.
  s += std::string("\x01\x00\x18\x00", 4);
  Put32(s, 0);
  Put32(s, uint32_t(row * h));
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, 0);
  Put32(s, 0);
  for (int y = 0; y < h; ++y) {
    std::string line;
    for (int x = 0; x < w; ++x) line += {char(b), char(g), char(r)};
    line.resize(size_t(row), '\0');
    s += line;
  }
  return s;
}

class SurfaceTableTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    StartGraphics(GetParam(), g_Surfaces, g_BmpTable, kSurfaceTableSize);
    dir.ChangeInto();
    plat::SetMessageBoxBackend(CaptureBox);
    g_lastBox.clear();
    InitSurfaceTable(g_BmpTable);
    // Aliases are set up for Direct3D only, which is why the alias checks below depend on the
    // parameter.
    if (GetParam()) SetSurfaceTableAliases(g_Surfaces);
    for (const char* name : {"Block", "Character1", "Character2", "Character3", "Character4", "Character6",
                             "Character7", "Character8", "Shot", "Item", "Item_Mini", "Mark", "Window",
                             "StatusWindow", "Title", "Accessory", "Word"})
      WriteAll(dir.path() / "bmp" / (std::string(name) + ".bmp"), Bmp24(96, 64, 10, 20, 30));
  }
  void TearDown() override {
    for (DDSURFACEDATA& sd : g_Surfaces) DDReleaseSurface(&sd);
    plat::SetMessageBoxBackend(nullptr);
    StopGraphics();
  }
  // An aliased entry is judged by the surface it points to: with aliases set, entry 23 counts as
  // loaded when entry 4 has pixels.
  bool Loaded(int i) { return DDResolveAlias(&g_Surfaces[i])->Pixels() != nullptr; }
  TempDir dir;
};

TEST_P(SurfaceTableTest, DescriptorsFollowTheTable) {
  EXPECT_STREQ(g_BmpTable[0].m_szFileName, "bmp\\plt\\Palette.bmp");
  EXPECT_STREQ(g_BmpTable[56].m_szFileName, "背景その1.bmp");
  EXPECT_EQ(g_BmpTable[5].m_nMirrorWidth, 32);
  EXPECT_EQ(g_BmpTable[21].m_nMirrorWidth, 16);
  EXPECT_EQ(g_BmpTable[13].m_bOptional, 1);
  EXPECT_EQ(g_BmpTable[70].m_nMemoryType, DTMEMORYTYPE_VIDEO_NORT);
  EXPECT_EQ(g_BmpTable[64].m_nHeight, 960);
  EXPECT_EQ(StageSurfaceEntries().count, 64);
  if (GetParam()) {
    EXPECT_EQ(g_Surfaces[23].lpAlias, &g_Surfaces[4]);
    EXPECT_EQ(g_Surfaces[69].lpAlias, &g_Surfaces[68]);
    EXPECT_EQ(g_Surfaces[45].lpAlias, nullptr);
  }
}

TEST_P(SurfaceTableTest, MissingOptionalFilesLeaveTheirEntriesEmpty) {
  // Character5 and the eight placeholder backgrounds are missing; all are optional.
  EXPECT_TRUE(LoadSurfaceEntries(g_Surfaces, StageSurfaceEntries()));
  EXPECT_EQ(g_lastBox, "");
  for (int i : {12, 13, 30, 31, 56, 63}) EXPECT_FALSE(Loaded(i)) << i;
  for (int i : {2, 3, 4, 5, 22, 44, 52, 64, 70, 71}) EXPECT_TRUE(Loaded(i)) << i;
  // The bitmaps written by SetUp are all 96 wide, so a width of 256 has to come from the table and
  // not from a file.
  EXPECT_EQ(g_Surfaces[64].nWidth, 256);
}

TEST_P(SurfaceTableTest, MissingRequiredFileStopsWithItsErrorBox) {
  // Block.bmp is not optional, so its absence makes the load return false and name the file in the
  // box.
  std::remove((dir.path() / "bmp" / "Block.bmp").c_str());
  EXPECT_FALSE(LoadSurfaceEntries(g_Surfaces, StageSurfaceEntries()));
  EXPECT_EQ(g_lastBox, "bmp/Block.bmp の読み込みに失敗！");
}

INSTANTIATE_TEST_SUITE_P(BackEnds, SurfaceTableTest, ::testing::Values(true, false), testing_support::BackEndNames());

}  // namespace
