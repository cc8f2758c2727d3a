// Dialog 102 drawn in a real game window (under a display): its label and the
// name typed into it are read back from the window's pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/scene/scene_mgr.h"
#include "frontend/name_dlg.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/video/presenter.h"
#include "platform/video/sdl_presenter.h"
#include "platform/window/main_window.h"
#include "project/progress_globals.h"
#include "resources/name_dialog.h"
#include "support/shown_window.h"

using namespace plat;

namespace {

// Dark pixels (text) inside a control, in the host window's pixels.
int DarkPixels(HWND dialog, int id, HWND main, const std::vector<uint32_t>& px, int w, int h) {
  RECT r{};
  GetWindowRect(GetDlgItem(dialog, id), &r);
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  int n = 0;
  for (int y = r.top - origin.y; y < r.bottom - origin.y; ++y)
    for (int x = r.left - origin.x; x < r.right - origin.x; ++x) {
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      const uint32_t c = px[size_t(y) * w + x];
      const uint32_t luma = (((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10;
      n += luma < 80;
    }
  return n;
}

TEST(DialogDrawing, NameDialogShowsItsLabelAndTheTypedName) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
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

  RegisterNameDialogTemplate();
  g_SceneMgr.m_nGameMode = 5;
  g_OptionData.m_strRankName = "";
  int pass = 0, label = -1, emptyName = -1, typedName = -1;
  UseImGuiDialogs();
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>& px, int w, int h) {
    ++pass;
    if (pass == 3) {
      label = DarkPixels(dialog, IDC_NAME_LABEL, main, px, w, h);
      emptyName = DarkPixels(dialog, IDC_NAME_EDIT, main, px, w, h);
      // Typed as the player types: text input to the drawn edit box.
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      SDL_strlcpy(e.text.text, "WMW", sizeof e.text.text);
      SDL_PushEvent(&e);
    }
    if (pass == 8) {
      typedName = DarkPixels(dialog, IDC_NAME_EDIT, main, px, w, h);
      ClickItem(dialog, IDC_NAME_OK);
    }
  });
  const int result = RunNameDialog(main);
  SetDialogFrameProbe(nullptr);
  UseScriptedDialogs();
  g_SceneMgr = {};
  EXPECT_EQ(result, 1);
  EXPECT_EQ(g_OptionData.m_strRankName, "WMW");
  EXPECT_GT(label, 40);                  // "登録名(3文字まで)"
  EXPECT_GT(typedName, emptyName + 30);  // the name's glyphs
}

}  // namespace
