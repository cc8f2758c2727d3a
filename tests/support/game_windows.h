// Whole-program tests of the game in real windows on an X server of the
// test's own, driven by keys and the pointer through that server: the demo
// in the test's folder, and ways to wait for its windows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include <unistd.h>

#include "support/game_process.h"
#include "support/managed_windows.h"
#include "support/own_x_server.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "support/x_input.h"

namespace testing_support {

inline constexpr const char* kGameTitle = "Demo Quest";  // the game window's and the drawing-mode dialog's
// The second copy's question's window title, in UTF-8 as the window shows it
// (a test's narrow strings are the game's CP932).
inline const char* const kSecondCopyTitle = reinterpret_cast<const char*>(u8"二重起動");
inline constexpr double kGuard = 60;    // seconds: a start or a close on a loaded machine, at most
inline constexpr uint32_t kDialogFace = 0xF0F0F0;  // the drawn dialogs' and boxes' body

// Where the window shows the game's screen (640x480): the largest
// rectangle of its shape that fits the client area, centred (at a step's
// size, s x 640 by s x 480, the whole client area pixel for pixel).
struct PictureBox {
  int width = 0, height = 0, x = 0, y = 0;  // in this order: each from the ones before
  explicit PictureBox(const XInput::Shown& window)
      : width(std::min(window.width, window.height * 4 / 3)),
        height(width * 3 / 4),
        x((window.width - width) / 2),
        y((window.height - height) / 2) {}
  double Scale() const { return width / 640.0; }
  // The window's pixel (within the client area) of the game screen's.
  int X(int gameX) const { return x + int(gameX * Scale()); }
  int Y(int gameY) const { return y + int(gameY * Scale()); }
};

// The game's screen (640x480) as the window shows it, at the window's scale.
struct GameScreen {
  const std::vector<uint32_t>& px;
  const XInput::Shown& window;
  double Scale() const { return PictureBox(window).Scale(); }
  // The window's pixels in the game's rectangle that pass the test.
  int Count(int left, int top, int width, int height, bool (*pass)(uint32_t)) const {
    const PictureBox box(window);
    if (px.size() != size_t(window.width) * size_t(window.height)) return 0;
    int n = 0;
    for (int y = box.Y(top); y < box.Y(top + height); ++y)
      for (int x = box.X(left); x < box.X(left + width); ++x)
        n += pass(px[size_t(y) * size_t(window.width) + size_t(x)]);
    return n;
  }
};

// The side of a drawn Yes/No question its focused button is on, seen by
// that button's face (a focused button is drawn as a hovered one,
// 0x4296FA): -1 the left (Yes), 1 the right (No), 0 neither.
inline int FocusedSide(XInput& user, const XInput::Shown& box) {
  const std::vector<uint32_t> px = user.Grab(box);
  int left = 0, right = 0;
  for (size_t i = 0; i < px.size(); ++i)
    if (px[i] == 0x4296FA) ++(int(i % size_t(box.width)) < box.width / 2 ? left : right);
  if (left >= 100 && right == 0) return -1;
  return right >= 100 && left == 0 ? 1 : 0;
}

// The demo's cursors are yellow.
inline bool DemoYellow(uint32_t c) { return (c >> 16 & 255) >= 0xD0 && (c >> 8 & 255) >= 0xC0 && (c & 255) <= 0x90; }
// The demo's lists' screens are navy; its stages' upper sky is light blue.
inline bool DemoNavy(uint32_t c) { return c == 0x121A52; }
inline bool DemoSky(uint32_t c) { return c == 0xB5D4F8 || c == 0xA3CAF6; }
// The pixels of the game's screen (640x480) in the rectangle that pass the
// test, counted at the game's own size whatever the window's scale.
inline int CountInGame(XInput& user, const XInput::Shown& window, int left, int top, int width, int height,
                       bool (*pass)(uint32_t)) {
  const std::vector<uint32_t> px = user.Grab(window);
  const GameScreen screen{px, window};
  return int(screen.Count(left, top, width, height, pass) / (screen.Scale() * screen.Scale()));
}
// A list's screen (the challenge list, the free-play list) shows in the
// window: navy where the title shows its picture.
inline bool DemoListShown(XInput& user, const XInput::Shown& window) {
  return CountInGame(user, window, 400, 80, 100, 60, DemoNavy) >= 1500;
}
// A stage shows in the window (its sky at the screen's top right).
inline bool DemoStageShown(XInput& user, const XInput::Shown& window) {
  return CountInGame(user, window, 540, 40, 80, 40, DemoSky) >= 2000;
}

// The row of the demo title's menu its cursor is on: seven rows 32 pixels
// apart, the cursor a yellow arrow before the row chosen (at 192,240 of the
// game's screen for the first); -1 when none shows it. Only the cursor's
// places are read from the screen: a window partly off the screen shows them
// all the same.
inline int TitleMenuRow(XInput& user, const XInput::Shown& window) {
  const PictureBox box(window);
  const double s = box.Scale();
  for (int row = 0; row < 7; ++row) {
    const int top = box.Y(240 + 32 * row);
    const XInput::Shown place{"", window.x + box.X(192), window.y + top, box.X(224) - box.X(192), box.Y(272 + 32 * row) - top};
    const std::vector<uint32_t> px = user.Grab(place);
    if (std::count_if(px.begin(), px.end(), DemoYellow) >= 100 * s * s) return row;
  }
  return -1;
}

// Waits while the game runs until it has drawn frames into its window, each
// one seen to cover a dot seen there before it (XInput::PutDot; put again
// until seen, as a frame may cover it before the look): what a key sent
// before the call made the game do shows in the last of them (a key is
// read by one frame and drawn by it or the next; a frame drawn meanwhile
// may be one begun before: four give room).
inline bool WaitForDrawnFrames(GameProcess& game, XInput& user, const XInput::Shown& window, int frames = 4) {
  for (int i = 0; i < frames; ++i)
    if (!game.WaitFor(kGuard, [&] { return user.PutDot(window) && user.DotShown(window); }) ||
        !game.WaitFor(kGuard, [&] { return !user.DotShown(window); }))
      return false;
  return true;
}

// The pointer put into the window at x,y where the window is, once it holds
// still (XInput::PointInto), waited for while the game runs.
inline bool PointerInto(GameProcess& game, XInput& user, XInput::Shown* window, int x, int y) {
  return game.WaitFor(kGuard, [&] { return user.PointInto(window, x, y); });
}
// The pointer on a dialog's top band, clear of its controls.
inline bool PointerOnDialog(GameProcess& game, XInput& user, XInput::Shown* dialog) {
  return game.WaitFor(kGuard, [&] { return user.PointInto(dialog, dialog->width / 2, 4); });
}
// A click in the middle of the window where it is when the click comes
// (XInput::ClickIn), waited for while the game runs: the right button
// steps the game window's size, the left one does nothing there.
inline bool ClickInTheMiddle(GameProcess& game, XInput& user, XInput::Shown* window, int button = 1) {
  return game.WaitFor(kGuard, [&] { return user.ClickIn(window, window->width / 2, window->height / 2, button); });
}

// A key tapped once into a window that has the keys, what it does seen,
// then frames drawn after that (WaitForDrawnFrames): a next tap of the same
// key is a new press to the game. A tap read by the very next frame would be
// the same key held on, which a menu moves by only at its repeat.
inline bool TapAndSee(GameProcess& game, XInput& user, const XInput::Shown& window, const char* key,
                      const std::function<bool()>& done) {
  return user.Key(key) && game.WaitFor(kGuard, done) && WaitForDrawnFrames(game, user, window);
}

class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    ASSERT_TRUE(user_.Ok()) << "no XTest on " << server_.Display();
    dir_.ChangeInto();
    WriteDemoPlayFolder();  // asks for the drawing mode at every start
  }
  // Waits while the copy runs for a shown window of the game's title: the
  // game window itself (wide) or the drawing-mode dialog.
  bool WaitForGameWindow(GameProcess& copy, bool game, XInput::Shown* found = nullptr) {
    return copy.WaitFor(kGuard, [&] {
      for (const XInput::Shown& s : user_.ShownWindows())
        if (s.title == kGameTitle && (s.width >= kGameWidth) == game) {
          if (found) *found = s;
          return true;
        }
      return false;
    });
  }
  // Waits while the copy runs for a dialog or box in its own window to be
  // drawn (its body shows and holds still): it has started and takes keys. A
  // key sent before that may be taken as held from before the dialog. The
  // window is looked at where it is at each look (a manager may still move
  // it); `drawn`, when given, gets its place and size then.
  bool WaitForDrawnDialog(GameProcess& copy, const XInput::Shown& dialog, XInput::Shown* drawn = nullptr) {
    XInput::Shown now = dialog;
    const bool ok = copy.WaitFor(kGuard, [&] { return user_.Refresh(&now) && user_.DrawnAndStill(now, kDialogFace); });
    if (drawn) *drawn = now;
    return ok;
  }
  // The drawing-mode dialog answered with Return (Start), the pointer on it
  // (a bare server's keys go to the window under the pointer); true once
  // the game window shows.
  bool StartFromTheDrawingModeDialog(GameProcess& copy) {
    XInput::Shown dialog;
    if (!WaitForGameWindow(copy, false, &dialog) || !WaitForDrawnDialog(copy, dialog, &dialog) ||
        !PointerOnDialog(copy, user_, &dialog))
      return false;
    user_.Key("Return");
    return WaitForGameWindow(copy, true);
  }
  OwnXServer server_{1280, 1024};
  TempDir dir_;
  XInput user_{server_.Display()};
};

}  // namespace testing_support
