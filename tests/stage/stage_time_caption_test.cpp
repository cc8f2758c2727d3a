// The stage timer (32 x 32 digits of Word.bmp, at least 3, centred at
// (272, 24)) with its warning beep once a second, and the bottom caption of
// test play and of an editor start, drawn on painted sheets.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/main_wnd/main_wnd.h"
#include "app/program/program_objects.h"
#include "app/program/program_state.h"
#include "foundation/fatal.h"
#include "foundation/timer.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "project/global_records.h"
#include "project/stage_globals.h"
#include "stage/stage.h"
#include "support/draw_fixture.h"
#include "support/temp_dir.h"
#include "support/test_font.h"

using testing_support::PaletteArgb;
using testing_support::PixelAt;

namespace {

constexpr int kWord = 52, kBack = 5, kDigit0 = 100, kInk = 241;

std::vector<int> g_sounds;
plat::LRESULT RecordProc(plat::HWND, plat::UINT m, plat::WPARAM w, plat::LPARAM) {
  if (m == WM_SYS_SOUND) g_sounds.push_back(static_cast<int>(w));
  return 0;
}

class StageTimeTest : public testing_support::BothBackEnds {
 protected:
  void SetUp() override {
    BothBackEnds::SetUp();
    testing_support::MakeSurface(&g_Surfaces[kWord], 320, 192, 0);
    for (int d = 0; d < 10; ++d) DDBoxFill(&g_Surfaces[kWord], 32 * d, 160, 32, 32, kDigit0 + d);
    DDFillSurface(&BackBuffer, kBack);
  }
  void TearDown() override {
    DDReleaseSurface(&g_Surfaces[kWord]);
    BothBackEnds::TearDown();
  }
  // The digit drawn in the 32-pixel cell starting at x (-1 for none).
  int DigitAt(int x) {
    for (int d = 0; d < 10; ++d)
      if (PixelAt(&BackBuffer, x + 16, 40) == PaletteArgb(kDigit0 + d)) return d;
    return -1;
  }
};

TEST_P(StageTimeTest, DigitsAreCentredOnTheirThreeCellsAndNoneWhileStopped) {
  struct Case {
    int time, stopped;
    std::vector<std::pair<int, int>> cells;  // cell x, digit there (-1 none)
  } cases[] = {
      {123, 0, {{240, -1}, {272, 1}, {304, 2}, {336, 3}, {368, -1}}},
      {5, 0, {{272, -1}, {304, 5}, {336, -1}}},
      {45, 0, {{256, -1}, {288, 4}, {320, 5}, {352, -1}}},  // half a cell in
      {1234, 0, {{240, -1}, {272, 1}, {304, 2}, {336, 3}, {368, 4}}},
      {123, 1, {{272, -1}, {304, -1}, {336, -1}}},
  };
  cStage stage;  // its end releases the stage's sheets: one for all cases
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    DDFillSurface(&BackBuffer, kBack);
    stage.m_nStageTime = c.time;
    stage.m_bTimeStopped = c.stopped;
    stage.DrawStageTime(0);
    for (auto [x, digit] : c.cells) EXPECT_EQ(DigitAt(x), digit) << x;
  }
}

// Over 240 frames of the 60-frame cycle the beep (system sound 13) sounds 4
// times, only for 1 <= time <= the warning time and only with hud 1.
TEST_P(StageTimeTest, WarningBeepsOnceASecondInsideTheWarningTimeWithHud) {
  plat::HWND window = plat::CreateWindowObject(RecordProc);
  hMainWnd = window;
  g_PlayStage.m_nTimeWarning = 30;
  struct Case {
    int time, hud, beeps;
  } cases[] = {{30, 1, 4}, {1, 1, 4}, {30, 0, 0}, {31, 1, 0}, {0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "time " << c.time << " hud " << c.hud);
    g_sounds.clear();
    cStage stage;
    stage.m_nStageTime = c.time;
    CountCycle(0, 0);
    for (int frame = 0; frame < 240; ++frame) {
      CountCycle(1, 60);
      stage.DrawStageTime(c.hud);
    }
    EXPECT_EQ(g_sounds, std::vector<int>(static_cast<size_t>(c.beeps), 13));
  }
  hMainWnd = nullptr;
  plat::DestroyWindow(window);
  g_PlayStage.m_nTimeWarning = 0;
}

INSTANTIATE_TEST_SUITE_P(BackEnds, StageTimeTest, ::testing::Bool(), testing_support::BackEndNames());

// Test play from the editor shows text 30, an editor start without a stage
// text 29, both centred on x 320 in 16-pixel characters at y 456; a direct
// start and a normal start show none.
TEST(StageCaption, TestPlayOrEditorTextCentredAtTheBottom) {
  testing_support::StartGraphics(false);
  testing_support::TempDir dir;
  testing_support::InstallTestFont(dir.path());
  DDSURFACEDATA box;
  testing_support::MakeSurface(&box, 64, 64, 0, 0);
  ASSERT_TRUE(g_Fonts[1].Create(testing_support::kTestFontFamily, 0, 10, 16, 16, kInk, 0, &box, 0, 0, nullptr, 0));
  g_SystemData.m_vSysTexts.resize(31);
  g_SystemData.m_vSysTexts[29] = "AB";
  g_SystemData.m_vSysTexts[30] = "ABCD";
  auto inked = [](int x, int w) {
    int n = 0;
    for (int y = 456; y < 472; ++y)
      for (int i = x; i < x + w; ++i) n += PixelAt(&BackBuffer, i, y) != PaletteArgb(kBack);
    return n;
  };
  struct Case {
    const char* what;
    int direct, editor, freeStage;
    int first, last;  // inked columns span [first, last) in 16-pixel cells, 0 for none
  } cases[] = {
      {"test play from the editor", 1, 1, 0, 288, 352},
      {"editor start, stage missing", 0, 1, 0, 304, 336},
      {"direct start", 1, 0, 1, 0, 0},
      {"normal start", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bDirectStage = c.direct;
    bEditorStart = c.editor;
    bFreeStagePlay = c.freeStage;
    DDFillSurface(&BackBuffer, kBack);
    cStage stage;
    stage.DrawCaption();
    if (c.first == 0) {
      EXPECT_EQ(inked(0, 640), 0);
      continue;
    }
    EXPECT_EQ(inked(0, c.first), 0);
    EXPECT_EQ(inked(c.last, 640 - c.last), 0);
    for (int x = c.first; x < c.last; x += 16) EXPECT_GT(inked(x, 16), 0) << x;
  }
  bDirectStage = bEditorStart = bFreeStagePlay = 0;
  g_SystemData.m_vSysTexts.clear();
  g_Fonts[1].Release();
  DDReleaseSurface(&box);
  testing_support::StopGraphics();
}

}  // namespace
