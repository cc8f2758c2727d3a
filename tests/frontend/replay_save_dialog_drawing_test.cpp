// Dialog 105 drawn in a real game window (under a display): each name button
// shows its two lines of text, read back from the window's pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/ini/system_ini.h"
#include "foundation/log.h"
#include "frontend/replay_save_dlg.h"
#include "platform/core/local_time.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/video/presenter.h"
#include "platform/video/sdl_presenter.h"
#include "platform/window/main_window.h"
#include "project/stage_globals.h"
#include "resources/replay_save_dialog.h"
#include "support/shown_window.h"
#include "support/temp_dir.h"

using namespace plat;

namespace {

// Dark pixels (text) in the upper and the lower half of a control, in the host window's pixels.
struct Ink {
  int upper = 0, lower = 0;
};
Ink DarkPixels(HWND dialog, int id, HWND main, const std::vector<uint32_t>& px, int w, int h) {
  RECT r{};
  GetWindowRect(GetDlgItem(dialog, id), &r);
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  const int middle = (r.top + r.bottom) / 2;
  Ink ink;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const int cx = x - origin.x, cy = y - origin.y;
      if (cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
      const uint32_t c = px[size_t(cy) * w + cx];
      const uint32_t luma = (((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10;
      if (luma < 80) ++(y < middle ? ink.upper : ink.lower);
    }
  return ink;
}

TEST(DialogDrawing, ReplaySaveDialogShowsBothLinesOfEachNameButton) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  testing_support::TempDir dir;
  dir.ChangeInto();
  ASSERT_EQ(OpenReport("Report_Game.txt"), 1);
  std::filesystem::create_directories("user_data/rpl4");
  ClearDialogScripts();
  testing_support::ShownMainWindow shown("テスト");
  ASSERT_TRUE(shown.Ok());
  const HWND main = shown.Handle();
  Frame frame;
  frame.width = 640;
  frame.height = 480;
  frame.pixels.assign(640 * 480, 0x2040A0);
  shown.Presenter().Present(frame, false);
  PumpWindowEvents();

  RegisterReplaySaveDialogTemplate();
  g_SysIni.m_nEnglish = 0;
  g_PlayStage.m_strPath = "data\\stg4\\cave.stg4_988";
  SYSTEMTIME t;
  t.wYear = 2026, t.wMonth = 3, t.wDay = 7;
  SetFixedLocalTime(&t);
  int pass = 0;
  Ink cleared, notCleared, cancel;
  UseImGuiDialogs();
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>& px, int w, int h) {
    if (++pass == 3) {
      cleared = DarkPixels(dialog, IDC_REPLAY_SAVE_CLEARED, main, px, w, h);
      notCleared = DarkPixels(dialog, IDC_REPLAY_SAVE_NOT_CLEARED, main, px, w, h);
      cancel = DarkPixels(dialog, IDC_REPLAY_SAVE_CANCEL, main, px, w, h);
      ClickItem(dialog, IDC_REPLAY_SAVE_NOT_CLEARED);
    }
  });
  char name[260] = {};
  const int result = RunReplaySaveDialog(main, 0, name);
  SetDialogFrameProbe(nullptr);
  UseScriptedDialogs();
  SetFixedLocalTime(nullptr);
  g_PlayStage.m_strPath.clear();
  EXPECT_EQ(result, 1);
  EXPECT_NE(std::string(name).find("2026_0307_000000_cave.rpl4_988"), std::string::npos);
  // The question line and the file-name line, one in each half of the button.
  for (const Ink& ink : {cleared, notCleared}) {
    EXPECT_GT(ink.upper, 60);
    EXPECT_GT(ink.lower, 60);
  }
  EXPECT_GT(cancel.upper + cancel.lower, 20);  // "キャンセル" on one line
}

}  // namespace
