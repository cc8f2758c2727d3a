// The game window uncovered, on an X server of the test's own without a
// window manager (nothing there keeps a covered window's pixels): the window
// thread's pass shows the last frame again though no new frame is handed
// over, and a dialog drawn over the frame comes back with it; a dialog below
// a box that has a window of its own comes back too, in its own window or in
// the game window (restored under a window manager). Read from the server's
// screen, where the player sees them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog/dialog_backend.h"
#include "platform/dialog/dialog_box.h"
#include "platform/window/main_window.h"
#include "support/framed_window.h"
#include "support/managed_windows.h"
#include "support/own_window_manager.h"
#include "support/own_x_server.h"
#include "support/shown_window.h"
#include "support/taskbar.h"
#include "support/x_error_trap.h"
#include "support/x_input.h"

using namespace plat;

namespace {

constexpr uint32_t kFrame = 0x2040A0, kCover = 0xFF0000, kDialogFace = 0xF0F0F0;
const char* const kTitle = "expose";
constexpr uint32_t kWaitMs = 20000;  // a redraw on a loaded machine, at most

class WindowExpose : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Server().Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    ::setenv("DISPLAY", Server().Display().c_str(), 1);
    ClearDialogScripts();
    shown_ = std::make_unique<testing_support::ShownMainWindow>(kTitle);
    user_ = std::make_unique<testing_support::XInput>(Server().Display());
    ASSERT_TRUE(shown_->Ok()) << "no game window";
    ASSERT_TRUE(user_->Ok()) << "no connection to " << Server().Display();
  }
  // One server for the process: SDL keeps its connection to it from one test to the next.
  static testing_support::OwnXServer& Server() {
    static testing_support::OwnXServer server(800, 600);
    return server;
  }
  // The game window shown on the server with a plain frame; false when it is not.
  bool ShowTheFrame() {
    shown_->ShowPlainFrame(kFrame);
    return PumpUntil([&] { return user_->FindShown(kTitle, &window_) && ShowsTheFrame(); });
  }
  // Window thread passes until done, for at most kWaitMs.
  template <class Done>
  static bool PumpUntil(Done&& done) {
    for (const uint32_t start = SDL_GetTicks(); SDL_GetTicks() - start < kWaitMs; SDL_Delay(5)) {
      PumpWindowEvents();
      if (done()) return true;
    }
    return false;
  }
  // The game window as the server shows it: every pixel the frame's colour.
  bool ShowsTheFrame() {
    const std::vector<uint32_t> px = user_->Grab(window_);
    return !px.empty() && size_t(std::count(px.begin(), px.end(), kFrame)) == px.size();
  }
  std::unique_ptr<testing_support::ShownMainWindow> shown_;
  std::unique_ptr<testing_support::XInput> user_;
  testing_support::XInput::Shown window_{};
};

TEST_F(WindowExpose, TheLastFrameIsShownAgainWithoutANewOne) {
  ASSERT_TRUE(ShowTheFrame()) << "the frame was not shown";
  ASSERT_TRUE(user_->CoverAndUncover(window_, kCover));
  EXPECT_TRUE(PumpUntil([&] { return ShowsTheFrame(); })) << "the uncovered window was not drawn again";
}

// The exit question over the frame: once drawn, covered and uncovered; the
// passes that follow show the frame and the box as before, and never the
// frame alone (the box gone for a moment).
TEST_F(WindowExpose, ADialogOverTheFrameComesBackWithIt) {
  ASSERT_TRUE(ShowTheFrame()) << "the frame was not shown";
  UseImGuiDialogs();
  std::vector<uint32_t> drawn, last;
  bool covered = false, back = false, frameAlone = false;
  const uint32_t start = SDL_GetTicks();
  uint32_t since = 0;
  auto count = [](const std::vector<uint32_t>& px, uint32_t colour) { return std::count(px.begin(), px.end(), colour); };
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>&, int, int) {
    // The probe comes before each pass's present: the screen shows what was
    // presented before (the pass before, or the window's own answer to the uncover).
    const std::vector<uint32_t> now = user_->Grab(window_);
    if (!covered) {
      if (SDL_GetTicks() - start > kWaitMs) {
        EndDialog(dialog, IDNO);
        return;
      }
      // Drawn: the frame and the box's face, the same in two passes.
      if (count(now, kFrame) > 10000 && count(now, kDialogFace) > 5000 && now == last) {
        drawn = now;
        covered = user_->CoverAndUncover(window_, kCover);
        since = SDL_GetTicks();
        if (!covered) EndDialog(dialog, IDNO);
      }
      last = now;
      return;
    }
    back = now == drawn;
    frameAlone = frameAlone || (!back && count(now, kCover) == 0);
    if (back || SDL_GetTicks() - since > kWaitMs) EndDialog(dialog, IDNO);
  });
  EXPECT_EQ(MessageBox(shown_->Handle(), "終了しますか？", "終了確認", MB_YESNO), IDNO);
  SetDialogFrameProbe(nullptr);
  UseScriptedDialogs();
  ASSERT_TRUE(covered) << "the question was not drawn, or not covered";
  EXPECT_TRUE(back) << "the uncovered window did not show the frame and the question again";
  EXPECT_FALSE(frameAlone) << "the uncovered window showed the frame without the question";
}

}  // namespace

namespace {

constexpr int kOpenTheBox = 100;  // the lower dialog's command that opens a box over it

INT_PTR LowerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return 1;
  if (message != WM_COMMAND || LOWORD(wParam) != kOpenTheBox) return 0;
  MessageBox(dialog, "上の箱です。", "上", MB_OK);
  EndDialog(dialog, IDOK);
  return 1;
}

// The window wholly on the server's screen (800x600), where a grab shows
// all of it: the game window is kept on the work area once the manager has
// framed it, and may be partly below the screen before.
bool WhollyOnScreen(const testing_support::XInput::Shown& w) {
  return w.x >= 0 && w.y >= 0 && w.x + w.width <= 800 && w.y + w.height <= 600;
}

// The desktop's close request (WM_DELETE_WINDOW) to the window, as its close
// box sends it; the server has it when this returns.
bool RequestCloseOf(testing_support::XInput& user, const testing_support::XInput::Shown& window) {
  Display* display = user.Connection();
  testing_support::TrappedXErrors trap(display);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window.id;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window.id, False, NoEventMask, &e);
  XSync(display, False);
  return trap.Count() == 0;
}

// A dialog that opens a box over itself on its command kOpenTheBox.
DLGTEMPLATE LowerDialogTemplate() {
  DLGTEMPLATE t;
  t.fontFace = "ＭＳ Ｐゴシック";
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  t.cx = 240;
  t.cy = 120;
  t.caption = "下";
  t.items = {{DlgItemKind::Static, 1000, "下のダイアログです。", 0, 10, 10, 200, 12}};
  return t;
}
const std::string kLowerTitle = reinterpret_cast<const char*>(u8"下"), kBoxTitle = reinterpret_cast<const char*>(u8"上");

// A grab of `area` shows the dialog face again wherever `drawn` (a grab of the
// same area before) showed it, and nothing of the cover, outside `over` (a
// window over it, with its frame).
bool FaceCameBack(const std::vector<uint32_t>& now, const std::vector<uint32_t>& drawn,
                  const testing_support::XInput::Shown& area, const testing_support::Box& over) {
  if (now.size() != drawn.size() || now.size() != size_t(area.width) * size_t(area.height)) return false;
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) {
      const int sx = area.x + x, sy = area.y + y;
      if (sx >= over.left && sx < over.right && sy >= over.top && sy < over.bottom) continue;
      const size_t i = size_t(y) * size_t(area.width) + size_t(x);
      if (now[i] == kCover || (drawn[i] == kDialogFace && now[i] != kDialogFace)) return false;
    }
  return true;
}

// Where the dialog face shows in a grab of the area (the box that holds it,
// in the area's pixels), for a failure's message.
std::string FaceBounds(const std::vector<uint32_t>& px, const testing_support::XInput::Shown& area) {
  testing_support::Box b{area.width, area.height, 0, 0};
  for (int y = 0; y < area.height && px.size() == size_t(area.width) * size_t(area.height); ++y)
    for (int x = 0; x < area.width; ++x)
      if (px[size_t(y) * size_t(area.width) + size_t(x)] == kDialogFace)
        b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1), std::max(b.bottom, y + 1)};
  return b.right > b.left ? b.Str() : "nowhere";
}

// A grab of a window at `from` as the window shows at `to` when what is
// drawn in it keeps its place on the screen (0 where nothing was grabbed).
std::vector<uint32_t> AsSeenFrom(const std::vector<uint32_t>& px, const testing_support::XInput::Shown& from,
                                 const testing_support::XInput::Shown& to) {
  std::vector<uint32_t> out(size_t(to.width) * size_t(to.height), 0);
  if (px.size() != size_t(from.width) * size_t(from.height)) return out;
  for (int y = 0; y < to.height; ++y)
    for (int x = 0; x < to.width; ++x) {
      const int fx = x + to.x - from.x, fy = y + to.y - from.y;
      if (fx >= 0 && fy >= 0 && fx < from.width && fy < from.height)
        out[size_t(y) * size_t(to.width) + size_t(x)] = px[size_t(fy) * size_t(from.width) + size_t(fx)];
    }
  return out;
}

// Where a window is on the screen now with the frame a window manager
// gives it (none without one), as the player sees it.
testing_support::Box WithItsFrame(testing_support::XInput& user, const testing_support::XInput::Shown& window) {
  const testing_support::Box client{window.x, window.y, window.x + window.width, window.y + window.height};
  return testing_support::Outer(client, testing_support::FrameAround(user.Connection(), window.id));
}

}  // namespace

// The game window hidden (as at the start): a dialog in a window of its own
// opens a box over it, in a window of its own too. The lower dialog's window,
// covered and uncovered while the box waits, shows the dialog again (its face
// where it was, nothing of the cover) beside the box; its close box does
// nothing meanwhile (it closed the game window).
TEST_F(WindowExpose, ALowerDialogInAWindowOfItsOwnComesBackUnderABox) {
  ShowWindow(shown_->Handle(), SW_HIDE);
  ASSERT_TRUE(PumpUntil([&] { return !user_->FindShown(kTitle); })) << "the game window stayed shown";
  UseImGuiDialogs();
  testing_support::XInput::Shown lower{}, box{};
  std::vector<uint32_t> drawn, last;
  bool opened = false, covered = false, back = false;
  uint32_t since = SDL_GetTicks();
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>&, int, int) {
    const bool late = SDL_GetTicks() - since > kWaitMs;
    if (!opened) {
      // The lower dialog drawn, the same in two passes: the box opens over it.
      const std::vector<uint32_t> now = user_->FindShown(kLowerTitle, &lower) ? user_->Grab(lower) : last;
      if (late) {
        EndDialog(dialog, IDCANCEL);
      } else if (!now.empty() && now == last && size_t(std::count(now.begin(), now.end(), kDialogFace)) * 2 > now.size()) {
        drawn = now;
        opened = true;
        since = SDL_GetTicks();
        PostMessage(dialog, WM_COMMAND, kOpenTheBox, 0);
      }
      last = now;
      return;
    }
    if (!covered) {
      // The box shown: the lower dialog's window covered and uncovered.
      if (user_->FindShown(kBoxTitle, &box)) {
        covered = RequestCloseOf(*user_, lower) && user_->CoverAndUncover(lower, kCover);
        since = SDL_GetTicks();
        if (!covered) EndDialog(dialog, IDOK);
      } else if (late) {
        EndDialog(dialog, IDOK);
      }
      return;
    }
    back = user_->Refresh(&box) && FaceCameBack(user_->Grab(lower), drawn, lower, WithItsFrame(*user_, box));
    if (back || late) EndDialog(dialog, IDOK);
  });
  const DLGTEMPLATE t = LowerDialogTemplate();
  DialogBoxIndirectParam(nullptr, &t, nullptr, LowerDialogProc, 0);
  SetDialogFrameProbe(nullptr);
  UseScriptedDialogs();
  ASSERT_TRUE(opened) << "the lower dialog was not drawn";
  ASSERT_TRUE(covered) << "the box was not shown, or the lower dialog not covered";
  EXPECT_TRUE(back) << "the uncovered lower dialog was not drawn again";
  EXPECT_TRUE(IsWindow(shown_->Handle())) << "the close of the lower dialog's window closed the game window";
}

// With a window manager: a dialog drawn in the game window, the game window
// iconified, and a box opened over the dialog (in a window of its own, as the
// game window is not seen; transient for the game window, which the manager
// restores with it). The game window restored from the taskbar while the box
// waits shows the frame with the dialog over it again, beside the box and its
// frame wherever the manager shows them. With the box moved away, the game
// window moved then (nothing of it uncovered, so nothing asks for a redraw)
// shows the dialog where the dialog stands on the screen: drawn again for
// the window's new place, as after a restore's animation, whose last
// uncover may come while the window is still on its way.
TEST_F(WindowExpose, ALowerDialogInTheGameWindowComesBackUnderABoxOfItsOwn) {
  testing_support::OwnWindowManager manager(Server().Display());
  if (!manager.Installed()) GTEST_SKIP() << manager.Why();
  ASSERT_TRUE(manager.Running()) << manager.Why();
  testing_support::XInput::Shown game{}, box{};
  shown_->ShowPlainFrame(kFrame);
  ASSERT_TRUE(PumpUntil([&] { return testing_support::FindManaged(*user_, kTitle, &game); }))
      << "the game window is not managed";
  UseImGuiDialogs();
  SDL_Window* window = GetMainSdlWindow();
  std::vector<uint32_t> drawn, last;
  bool opened = false, iconified = false, restored = false, back = false, found = false;
  bool boxMoveAsked = false, boxAway = false, moveAsked = false, followed = false;
  testing_support::XInput::Shown movedTo{};  // where the game window is asked to go
  testing_support::XInput::Shown seen{};  // where the restored game window was looked at last
  testing_support::Box boxFramed{};        // and the box with its frame
  testing_support::Taskbar taskbar(Server().Display());
  ASSERT_TRUE(taskbar.Ok());
  uint32_t since = SDL_GetTicks();
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>&, int, int) {
    const bool late = SDL_GetTicks() - since > kWaitMs;
    if (late) {
      EndDialog(dialog, IDCANCEL);
      return;
    }
    if (!opened) {
      // The dialog drawn over the frame, the same in two passes (read in
      // the window, wherever the manager and the window's placing move
      // it): the game window iconified, and once it is, the box opened.
      if (!iconified) {
        const bool whole = testing_support::FindManaged(*user_, kTitle, &game) && WhollyOnScreen(game);
        const std::vector<uint32_t> now = whole ? user_->Grab(game) : std::vector<uint32_t>{};
        if (!now.empty() && now == last && std::count(now.begin(), now.end(), kDialogFace) > 5000 &&
            std::count(now.begin(), now.end(), kFrame) > 10000) {
          drawn = now;
          iconified = true;
          SDL_MinimizeWindow(window);
        }
        last = now;
      } else if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) {
        opened = true;
        since = SDL_GetTicks();
        PostMessage(dialog, WM_COMMAND, kOpenTheBox, 0);
      }
      return;
    }
    if (!restored) {
      if (testing_support::FindManaged(*user_, kBoxTitle, &box)) {
        restored = taskbar.Restore(game.id);
        since = SDL_GetTicks();
        if (!restored) EndDialog(dialog, IDCANCEL);
      }
      return;
    }
    // Both looked at where they are now: the manager may place the box
    // again as it restores the game window.
    testing_support::XInput::Shown now{};
    found = testing_support::FindManaged(*user_, kTitle, &now) && testing_support::FindManaged(*user_, kBoxTitle, &box);
    if (!found || !WhollyOnScreen(now)) return;
    seen = now;
    boxFramed = WithItsFrame(*user_, box);
    last = user_->Grab(seen);
    if (!back) {
      back = FaceCameBack(last, drawn, seen, boxFramed);
      // Back: the box moved to the left, off the game window (the manager
      // may keep a part of it on the screen), so that nothing of the game
      // window is uncovered as it moves.
      if (back) {
        boxMoveAsked = testing_support::MoveThroughManager(user_->Connection(), box.id, -600, 0);
        since = SDL_GetTicks();
      }
    } else if (!boxAway) {
      const testing_support::Box g = WithItsFrame(*user_, seen);
      const bool apart = boxFramed.right <= g.left || g.right <= boxFramed.left || boxFramed.bottom <= g.top ||
                         g.bottom <= boxFramed.top;
      boxAway = apart && FaceCameBack(last, drawn, seen, boxFramed);
      // Then the game window moved up and left as the player drags it, wholly
      // on the screen still.
      if (boxAway) {
        movedTo = seen;
        movedTo.x -= 40;
        movedTo.y -= 30;
        moveAsked = testing_support::MoveThroughManager(user_->Connection(), seen.id, movedTo.x, movedTo.y);
        since = SDL_GetTicks();
      }
    } else if (seen.x == movedTo.x && seen.y == movedTo.y) {
      followed = FaceCameBack(last, AsSeenFrom(drawn, game, seen), seen, boxFramed);
    }
    if (back && !boxMoveAsked) EndDialog(dialog, IDCANCEL);
    if (boxAway && !moveAsked) EndDialog(dialog, IDCANCEL);
    if (followed) EndDialog(dialog, IDOK);
  });
  const DLGTEMPLATE t = LowerDialogTemplate();
  DialogBoxIndirectParam(nullptr, &t, shown_->Handle(), LowerDialogProc, 0);
  SetDialogFrameProbe(nullptr);
  UseScriptedDialogs();
  ASSERT_TRUE(iconified) << "the dialog was not drawn over the frame";
  ASSERT_TRUE(opened) << "the game window was not iconified";
  ASSERT_TRUE(restored) << "the box was not shown in a window of its own, or the game window not restored";
  ASSERT_TRUE(back) << "the restored game window did not show the dialog over the frame again: "
                    << (found ? "" : "not shown; ") << "seen at " << seen.x << "," << seen.y << " " << seen.width << "x"
                    << seen.height << " (" << game.x << "," << game.y << " " << game.width << "x" << game.height
                    << " before), the box with its frame at " << boxFramed.Str() << "; dialog face "
                    << std::count(last.begin(), last.end(), kDialogFace) << " at " << FaceBounds(last, seen) << " of "
                    << std::count(drawn.begin(), drawn.end(), kDialogFace) << " at " << FaceBounds(drawn, seen)
                    << ", cover " << std::count(last.begin(), last.end(), kCover) << ", frame "
                    << std::count(last.begin(), last.end(), kFrame);
  ASSERT_TRUE(boxMoveAsked) << "the box's move was not asked of the manager";
  ASSERT_TRUE(boxAway) << "the box did not go off the game window, or the game window was not drawn again where "
                       << "it was: the box with its frame at " << boxFramed.Str() << "; dialog face at "
                       << FaceBounds(last, seen);
  ASSERT_TRUE(moveAsked) << "the game window's move was not asked of the manager";
  EXPECT_TRUE(followed) << "the moved game window did not show the dialog where it stands: seen at " << seen.x << ","
                        << seen.y << " (asked " << movedTo.x << "," << movedTo.y << "); dialog face at "
                        << FaceBounds(last, seen) << ", expected at "
                        << FaceBounds(AsSeenFrom(drawn, game, seen), seen);
}
