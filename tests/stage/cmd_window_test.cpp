// The command window of the pause menu drawn with the second font (the test
// font, a plain box picture): only enabled entries, one a line, the width of
// the longest caption in characters plus one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program/program_objects.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"
#include "graphics/font.h"
#include "stage/cmd_window.h"
#include "support/draw_fixture.h"
#include "support/temp_dir.h"
#include "support/test_font.h"

namespace {

using testing_support::PaletteArgb;
using testing_support::PixelAt;

constexpr int kBoxColour = 30, kFrameColour = 240, kBackColour = 50, kInkColour = 241;

cVector<cCmd> Cmds(const std::vector<std::pair<int, std::string>>& entries) {
  cVector<cCmd> v;
  for (const auto& [on, caption] : entries) {
    cCmd c;
    c.m_nEnable = on;
    c.m_strCaption = caption;
    v.push_back(c);
  }
  return v;
}

class CmdWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::StartGraphics(true);
    testing_support::InstallTestFont(m_dir.path());
    testing_support::MakeSurface(&m_box, 640, 480, kBoxColour, 0);
    ASSERT_TRUE(g_Fonts[1].Create(testing_support::kTestFontFamily, 0, 10, 16, 16, kInkColour, 0, &m_box, 1,
                                  kFrameColour, nullptr, 0));
    DDFillSurface(&BackBuffer, kBackColour);
  }
  void TearDown() override {
    ResetFont(&g_Fonts[1]);
    DDReleaseSurface(&m_box);
    testing_support::StopGraphics();
  }
  uint32_t At(int x, int y) { return PixelAt(&BackBuffer, x, y); }
  int Ink(int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (At(i, j) == PaletteArgb(kInkColour)) ++n;
    return n;
  }
  testing_support::TempDir m_dir;
  DDSURFACEDATA m_box;
};

TEST_F(CmdWindowTest, EnabledEntriesOnlyInABoxOfTheLongestCaption) {
  // The long caption is disabled: the width is "abcd" plus one character.
  const cVector<cCmd> cmds = Cmds({{1, "ab"}, {0, "abcdefghij"}, {1, "abcd"}});
  DrawCmdWindow(&BackBuffer, 100, 200, cmds);
  EXPECT_EQ(At(100 + 80, 210), PaletteArgb(kFrameColour));
  EXPECT_EQ(At(100 + 79, 210), PaletteArgb(kBoxColour));
  EXPECT_EQ(At(120, 200 + 32), PaletteArgb(kFrameColour));  // two lines
  EXPECT_EQ(At(120, 200 + 31), PaletteArgb(kBoxColour));
  EXPECT_EQ(Ink(100, 200, 16, 32), 0);  // the cursor's column stays empty
  // "ab" on the first line, "abcd" on the second (16 pixels a character):
  // ink reaches the third character's cell only there.
  EXPECT_GT(Ink(116, 200, 16, 12), 0);
  EXPECT_EQ(Ink(116 + 32, 200, 32, 12), 0);
  EXPECT_GT(Ink(116 + 32, 216, 16, 12), 0);
}

TEST_F(CmdWindowTest, CentringCountsCharactersAndAnEmptyWindowIsNotDrawn) {
  struct Case {
    const char* what;
    cVector<cCmd> cmds;
    int x;
  } cases[] = {
      {"ten characters", Cmds({{1, "ABCDEFGHIJ"}, {1, "AB"}}), 320 - 176 / 2},
      {"double-byte characters count one", Cmds({{1, "アイウ"}}), 320 - 64 / 2},
      {"an odd width", Cmds({{1, ""}, {1, "A"}}), 320 - 16},
      {"nothing enabled", Cmds({{0, "ABC"}}), 320},
      {"empty captions", Cmds({{1, ""}}), 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CenterCmdWindowX(320, c.cmds), c.x);
  }
  DrawCmdWindow(&BackBuffer, 100, 100, Cmds({{1, ""}, {0, "ABC"}}));
  DrawCmdWindow(&BackBuffer, 100, 100, {});
  for (auto [x, y] : {std::pair{99, 99}, std::pair{100, 100}, std::pair{116, 116}})
    EXPECT_EQ(At(x, y), PaletteArgb(kBackColour));
}

}  // namespace
