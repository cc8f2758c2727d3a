// The game window's normal place as the program keeps it at its close, on an
// X server of the test's own: a move the window's events have not told yet
// (a window manager tells a move it made after a later event, a close asked
// right after it) is the place kept, since the X server shows the window
// there. The window is read as the close comes to the game's procedure: the
// question itself reads nothing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>

#include "platform/window/main_window.h"
#include "support/own_x_server.h"
#include "support/shown_window.h"
#include "support/x_input.h"

using namespace plat;

namespace {

constexpr uint32_t kWaitMs = 20000;  // a window shown on a loaded machine, at most
constexpr char kTitle[] = "place kept";

// The game's procedure: the normal place it would keep at the close.
RECT g_keptAtClose{};
BOOL g_closeKept = 0;
LRESULT KeepingAtClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_CLOSE) return DefWindowProc(window, message, wParam, lParam);
  g_closeKept = GetNormalClientRect(window, &g_keptAtClose);
  return 0;
}

TEST(WindowNormalPlace, IsWhereTheServerShowsTheWindowThoughItsEventsLag) {
  // A screen the window fits as it is made (client 640 x 480 at 103,122):
  // on a smaller one the program moves it onto the screen a moment after its
  // show, and the place read before would be the one it leaves.
  testing_support::OwnXServer server(1024, 768);
  if (server.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
  ::setenv("DISPLAY", server.Display().c_str(), 1);
  testing_support::XInput user(server.Display());
  ASSERT_TRUE(user.Ok());
  testing_support::ShownMainWindow shown(kTitle, KeepingAtClose);
  ASSERT_TRUE(shown.Ok()) << "no game window";
  testing_support::XInput::Shown window{};
  bool found = false;
  for (const uint32_t start = SDL_GetTicks(); !found && SDL_GetTicks() - start < kWaitMs; SDL_Delay(5)) {
    PumpWindowEvents();
    found = user.FindShown(kTitle, &window);
  }
  ASSERT_TRUE(found) << "the game window was not shown";
  // The pass may still keep the window on the screen: its place read after it.
  PumpWindowEvents();
  ASSERT_TRUE(user.FindShown(kTitle, &window));
  RECT before{};
  ASSERT_TRUE(GetNormalClientRect(shown.Handle(), &before));
  ASSERT_EQ(before.left, window.x);
  ASSERT_EQ(before.top, window.y);

  // Moved by another program; the window's events are not read before the close.
  const int x = window.x + 37, y = window.y + 23;
  XMoveWindow(user.Connection(), window.id, x, y);
  XSync(user.Connection(), False);
  RECT asked{};
  ASSERT_TRUE(GetNormalClientRect(shown.Handle(), &asked));
  EXPECT_EQ(asked, before) << "a question read the server";
  SendMessage(shown.Handle(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(g_closeKept);
  const RECT kept = g_keptAtClose;
  EXPECT_EQ(kept.left, x);
  EXPECT_EQ(kept.top, y);
  EXPECT_EQ(kept.right - kept.left, before.right - before.left);
  EXPECT_EQ(kept.bottom - kept.top, before.bottom - before.top);
}

}  // namespace
