// The dialog layer's popup menu: choosing with the mouse and the keys, choosing
// nothing, and where it opens; under a display, a click beside the drawn menu.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/dialog/popup_menu.h"
#include "platform/input/keyboard.h"
#include "platform/input/sdl_keys.h"
#include "platform/video/sdl_presenter.h"
#include "platform/window/main_window.h"
#include "support/shown_window.h"
#include "support/test_backends.h"

// Last: its macros (None, Bool, Status) would rename what the headers above declare.
#include <X11/Xlib.h>

using namespace plat;

namespace {

const char* const kItems[] = {"100% (640*480)", "200% (1280*960)", "300% (1920*1440)"};
constexpr uint32_t kFace = 0xF0F0F0;  // the drawn menu's body

class PopupMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseTestBackends();  // the virtual desktop: no SDL video left by a test before
    ClearDialogScripts();
    TakeUnansweredDialogs();
    SetVirtualDesktop(1920, 1080, RECT{0, 0, 1920, 1040});
  }
  void TearDown() override { EXPECT_EQ(TakeUnansweredDialogs(), 0); }
};

TEST_F(PopupMenu, ChoosesAnItemOrNothing) {
  struct Case {
    const char* what;
    std::function<void(HWND)> act;
    int want;
  } cases[] = {
      {"a click on the second item", [](HWND d) { ClickItem(d, kPopupFirstItemId + 1); }, 2},
      {"Down then Return", [](HWND d) {
         PressKey(d, VK_DOWN);
         PressKey(d, VK_RETURN);
       }, 2},
      {"Up from the first wraps to the last", [](HWND d) {
         PressKey(d, VK_UP);
         PressKey(d, VK_RETURN);
       }, 3},
      {"Down past the last wraps to the first", [](HWND d) {
         for (int i = 0; i < 3; ++i) PressKey(d, VK_DOWN);
         PressKey(d, VK_RETURN);
       }, 1},
      {"Escape", [](HWND d) { PressKey(d, VK_ESCAPE); }, 0},
      {"the close request", [](HWND d) { CloseDialog(d); }, 0},
      {"a click beside the menu", [](HWND d) { ClickOutsideDialog(d); }, 0},
  };
  for (const Case& c : cases) {
    int texts = 0;
    PushDialogScript([&](HWND d, int pass) {
      if (pass != 0) return;
      texts = ItemText(d, kPopupFirstItemId) == kItems[0] && ItemText(d, kPopupFirstItemId + 2) == kItems[2];
      c.act(d);
    });
    EXPECT_EQ(ShowPopupMenu(nullptr, kItems, 3, nullptr), c.want) << c.what;
    EXPECT_TRUE(texts) << c.what;
  }
  EXPECT_EQ(ShowPopupMenu(nullptr, kItems, 0, nullptr), 0);  // nothing to offer: no menu
}

// The menu opens with the item asked for as its choice (the window's current
// size), the keys going on from there; the first for an item it has not.
TEST_F(PopupMenu, OpensOnTheItemAskedFor) {
  struct Case {
    int focused;
    int key;  // pressed before Return (0: none)
    int want;
  } cases[] = {{2, 0, 2}, {3, 0, 3}, {3, VK_DOWN, 1}, {2, VK_UP, 1}, {0, 0, 1}, {4, 0, 1}, {-98, 0, 1}};
  for (const Case& c : cases) {
    PushDialogScript([&](HWND d, int pass) {
      if (pass != 0) return;
      if (c.key) PressKey(d, c.key);
      PressKey(d, VK_RETURN);
    });
    EXPECT_EQ(ShowPopupMenu(nullptr, kItems, 3, nullptr, c.focused), c.want) << c.focused << " " << c.key;
  }
}

TEST_F(PopupMenu, OpensAtThePointInsideTheWorkArea) {
  struct Case {
    POINT at;
    bool given;
    bool clampRight;
  } cases[] = {{{300, 200}, true, false}, {{1910, 1030}, true, true}, {{0, 0}, false, false}};
  for (const Case& c : cases) {
    RECT r{};
    PushDialogScript([&](HWND d, int) {
      GetWindowRect(d, &r);
      PressKey(d, VK_ESCAPE);
    });
    ShowPopupMenu(nullptr, kItems, 3, c.given ? &c.at : nullptr);
    const int w = r.right - r.left, h = r.bottom - r.top;
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    if (!c.given) {
      EXPECT_EQ(r.left, (1920 - w) / 2);  // the middle of the work area
      EXPECT_EQ(r.top, (1040 - h) / 2);
    } else if (c.clampRight) {
      EXPECT_EQ(r.right, 1920);
      EXPECT_EQ(r.bottom, 1040);
    } else {
      EXPECT_EQ(r.left, 300);
      EXPECT_EQ(r.top, 200);
    }
  }
}

// The menu takes every key: one still held as it closes (the Return that
// chose, an arrow) is not the game's until let go and pressed anew, and the
// Space of Alt+Space is no click on the focused item.
TEST_F(PopupMenu, KeysHeldAsItClosesStayFromTheGame) {
  ReleaseAllKeys();
  bool spaceChose = false;
  PushDialogScript([&](HWND d, int pass) {
    if (pass != 0) return;
    SDL_KeyboardEvent altSpace{};
    altSpace.type = SDL_KEYDOWN;
    altSpace.state = SDL_PRESSED;
    altSpace.keysym = {SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LALT, 0};
    if (OnSdlKeyEvent(altSpace) == VK_SPACE) DialogKeyEvent(d, VK_SPACE, true);  // as the drawn menu feeds it
    spaceChose = DialogHasEnded(d);
    DialogKeyEvent(d, VK_DOWN, true);
    DialogKeyEvent(d, VK_RETURN, true);
  });
  EXPECT_EQ(ShowPopupMenu(nullptr, kItems, 3, nullptr), 2);
  EXPECT_FALSE(spaceChose);
  BeginKeyFrame();
  for (int vk : {VK_DOWN, VK_RETURN, VK_SPACE}) {
    EXPECT_FALSE(KeyDownForFrame(vk)) << vk;
    EXPECT_FALSE(GetAsyncKeyState(vk) & 0x8000) << vk;
  }
  SetKeyDown(VK_RETURN, false);
  SetKeyDown(VK_RETURN, true);
  EXPECT_TRUE(GetAsyncKeyState(VK_RETURN) & 0x8000);
  ReleaseAllKeys();
}

// Under a display: the menu drawn over a shown game window.
class PopupMenuDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ClearDialogScripts();
    shown_ = std::make_unique<testing_support::ShownMainWindow>();
    ASSERT_TRUE(shown_->Ok());
    main = shown_->Handle();
    UseImGuiDialogs();
  }
  void TearDown() override {
    SetDialogFrameProbe(nullptr);
    UseScriptedDialogs();
  }
  // The menu of the first count items, its corner 100 pixels into the game
  // window's client area.
  int Show(int count = 3) {
    POINT at{0, 0};
    ClientToScreen(main, &at);
    at.x += 100;
    at.y += 100;
    return ShowPopupMenu(main, kItems, count, &at);
  }
  std::unique_ptr<testing_support::ShownMainWindow> shown_;
  HWND main = nullptr;
};

// A click beside the menu closes it with 0, a click on an item chooses it.
TEST_F(PopupMenuDrawing, ClickBesideClosesClickOnItemChooses) {
  // Clicks at a point of the game window's client area, a few passes after the menu is drawn.
  bool timedOut = false;
  auto click = [&](auto&& where) {
    int passes = 0;
    const Uint32 start = SDL_GetTicks();
    SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>&, int, int) {
      if (++passes == 4) {
        POINT p = where(dialog);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
          SDL_Event e{};
          e.type = type;
          e.button.windowID = SDL_GetWindowID(GetMainSdlWindow());
          e.button.button = SDL_BUTTON_LEFT;
          e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
          e.button.x = p.x;
          e.button.y = p.y;
          SDL_PushEvent(&e);
        }
      }
      if (SDL_GetTicks() - start > 20000) {  // never reached when the click works
        timedOut = true;
        EndDialog(dialog, -1);
      }
    });
    const int r = Show();
    SetDialogFrameProbe(nullptr);
    return r;
  };
  auto itemCentre = [&](HWND dialog, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT c{0, 0};
    ClientToScreen(main, &c);
    return POINT{(r.left + r.right) / 2 - c.x, (r.top + r.bottom) / 2 - c.y};
  };
  EXPECT_EQ(click([](HWND) { return POINT{600, 440}; }), 0);
  EXPECT_EQ(click([&](HWND dialog) { return itemCentre(dialog, kPopupFirstItemId + 1); }), 2);
  EXPECT_FALSE(timedOut);
}

// Under a display: the menu at the pointer opens where the pointer is now,
// also when another program moved it (a remote desktop, a test's XTest or a
// warp), which SDL's own reading of the whole screen does not follow.
TEST_F(PopupMenuDrawing, OpensWhereAnotherProgramMovedThePointer) {
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  auto warp = [&](int dx, int dy) {
    XWarpPointer(x, None, DefaultRootWindow(x), 0, 0, 0, 0, origin.x + dx, origin.y + dy);
    XSync(x, False);
  };
  warp(150, 120);
  POINT before{};
  ASSERT_TRUE(GetCursorPos(&before));
  EXPECT_EQ(before.x, origin.x + 150);
  EXPECT_EQ(before.y, origin.y + 120);
  warp(260, 170);
  XCloseDisplay(x);
  RECT r{};
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>&, int, int) {
    GetWindowRect(dialog, &r);
    EndDialog(dialog, 0);
  });
  ShowPopupMenuAtCursor(main, kItems, 3);
  EXPECT_EQ(r.left, origin.x + 260);
  EXPECT_EQ(r.top, origin.y + 170);
}

// Under a display: a menu of one item ends with it, with no empty row below
// it (the drawn window as small as the dialog, below ImGui's least size).
TEST_F(PopupMenuDrawing, OneItemHasNoRowBelowIt) {
  int below = -1;
  int passes = 0;
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>& px, int w, int h) {
    if (++passes < 4) return;
    POINT c{0, 0};
    ClientToScreen(main, &c);
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, kPopupFirstItemId), &r);
    // The menu's face in the rows under the item, where the game's frame is.
    below = 0;
    for (int y = std::max(0, int(r.bottom - c.y)); y < std::min(h, int(r.bottom - c.y) + 12); ++y)
      for (int x = std::max(0, int(r.left - c.x)); x < std::min(w, int(r.right - c.x)); ++x)
        below += px[size_t(y) * size_t(w) + size_t(x)] == kFace;
    EndDialog(dialog, 0);
  });
  Show(1);
  EXPECT_EQ(below, 0);
}

// Under a display: the drawn items are tall enough for their text, whose
// glyphs are not cut off at the items' padding.
TEST_F(PopupMenuDrawing, ItemsAreTallEnoughForTheirText) {
  std::vector<int> inkRows;
  int passes = 0;
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>& px, int w, int h) {
    if (++passes < 4) return;
    POINT c{0, 0};
    ClientToScreen(main, &c);
    auto luma = [](uint32_t p) { return int(((p >> 16) & 255) * 3 + ((p >> 8) & 255) * 6 + (p & 255)) / 10; };
    for (int i = 0; i < 3; ++i) {
      RECT r{};
      GetWindowRect(GetDlgItem(dialog, kPopupFirstItemId + i), &r);
      const int x0 = std::max(0, int(r.left - c.x)), x1 = std::min(w, int(r.right - c.x));
      const int y0 = std::max(0, int(r.top - c.y)), y1 = std::min(h, int(r.bottom - c.y));
      // Ink: far darker than the item's face, taken in its middle left of the text.
      const int face = luma(px[size_t((y0 + y1) / 2) * size_t(w) + size_t(x0 + 2)]);
      int rows = 0;
      for (int y = y0; y < y1; ++y) {
        bool ink = false;
        for (int x = x0; x < x1 && !ink; ++x) ink = luma(px[size_t(y) * size_t(w) + size_t(x)]) < face - 80;
        rows += ink;
      }
      inkRows.push_back(rows);
    }
    EndDialog(dialog, 0);
  });
  Show();
  ASSERT_EQ(inkRows.size(), 3u);
  // The tallest text's rows of ink (its brackets) come near the font's height.
  EXPECT_GE(*std::max_element(inkRows.begin(), inkRows.end()), kDialogFontPixels - 1)
      << inkRows[0] << " " << inkRows[1] << " " << inkRows[2];
}

}  // namespace
