// Dialog 102 drawn in a real game window (under a display): its label and the
// name typed into it are read back from the window's pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// The bounding box of the dark pixels (text) in a rectangle of the host
// window's pixels; empty when there are none.
RECT DarkBox(const RECT& area, const std::vector<uint32_t>& px, int w, int h) {
  RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int y = std::max(0, int(area.top)); y < std::min(h, int(area.bottom)); ++y)
    for (int x = std::max(0, int(area.left)); x < std::min(w, int(area.right)); ++x) {
      const uint32_t c = px[size_t(y) * w + x];
      if ((((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10 >= 80) continue;
      box = {std::min(box.left, LONG(x)), std::min(box.top, LONG(y)), std::max(box.right, LONG(x + 1)),
             std::max(box.bottom, LONG(y + 1))};
    }
  return box.left > box.right ? RECT{} : box;
}

// A control's rectangle in the host window's pixels.
RECT InHost(HWND dialog, int id, HWND main) {
  RECT r{};
  GetWindowRect(GetDlgItem(dialog, id), &r);
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  return {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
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
  RECT labelText{}, edit{};
  UseImGuiDialogs();
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>& px, int w, int h) {
    ++pass;
    if (pass == 3) {
      label = DarkPixels(dialog, IDC_NAME_LABEL, main, px, w, h);
      // The label's text, from its left edge to the edit box beside it.
      const RECT labelRect = InHost(dialog, IDC_NAME_LABEL, main);
      edit = InHost(dialog, IDC_NAME_EDIT, main);
      labelText = DarkBox({labelRect.left, labelRect.top, edit.left, labelRect.bottom}, px, w, h);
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
  // On one line of the dialog font (13 pixels; the brackets reach a little
  // beyond it, two lines take over 20), its ten characters wide, and clear of
  // the edit box.
  EXPECT_LT(labelText.bottom - labelText.top, 20)
      << "the label is wrapped: " << labelText.left << "," << labelText.top << " to " << labelText.right << ","
      << labelText.bottom;
  EXPECT_GT(labelText.right - labelText.left, 90) << "the label is cut";
  EXPECT_LT(labelText.right, edit.left);
  EXPECT_GT(typedName, emptyName + 30);  // the name's glyphs
}

}  // namespace
