// The program's windows watched on an X server of the test's own. An
// OpenGL renderer made for a window made without OpenGL makes its X window
// anew and destroys the first: the watch follows the new one, the window is
// not gone, and what the layer set on the first is set on the new one (its
// title as a reader of WM_NAME decodes it, the window a modal one is
// transient for). Destroyed by another client, the window is gone, told
// before the next drawing into it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/video/sdl_presenter.h"
#include "platform/window/main_window.h"
#include "platform/window/window_system.h"
#include "platform/window/x11/window_watch.h"
#include "platform/window/x11/x11_window.h"
#include "support/managed_windows.h"
#include "support/other_client.h"
#include "support/own_x_server.h"
#include "support/taskbar.h"
#include "support/x_input.h"

// Last: its macros (None, Bool, Status) would rename what the headers above declare.
#include <X11/Xlib.h>

using namespace plat;

namespace {

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

unsigned long XWindowOf(SDL_Window* window) {
  X11Handles x;
  return GetX11Handles(window, &x) ? x.window : 0;
}

class WindowWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    // SDL's video of an earlier test may run on another server.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ::setenv("DISPLAY", server_.Display().c_str(), 1);
    ASSERT_TRUE(user_.Ok()) << "no connection to " << server_.Display();
    ASSERT_TRUE(OpenSdlVideo());
  }
  void TearDown() override {
    for (SDL_Window* w : {modal_, window_})
      if (w) DestroySdlWindow(w);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // The watch tells the window gone, within a bound.
  static bool WaitGone(SDL_Window* window) {
    for (const Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < 20000; SDL_Delay(5))
      if (WatchedWindowGone(window)) return true;
    return false;
  }
  std::string WmNameOf(unsigned long x) { return testing_support::WmNameAsRead(user_, {"", 0, 0, 0, 0, x}); }

  testing_support::OwnXServer server_{640, 480};
  testing_support::XInput user_{server_.Display()};
  testing_support::Taskbar taskbar_{server_.Display()};
  testing_support::OtherClient other_{server_.Display()};
  SDL_Window* window_ = nullptr;
  SDL_Window* modal_ = nullptr;
};

TEST_F(WindowWatch, AWindowSdlMakesAnewIsFollowedAndGivenWhatTheFirstHad) {
  window_ = CreateVideoWindow(u8"ゲームの窓", 320, 240, true);
  modal_ = CreateVideoWindow(u8"質問", 100, 50, true);
  ASSERT_TRUE(window_ && modal_);
  WatchWindow(window_);
  ASSERT_TRUE(MakeDialogWindow(modal_, window_));
  WatchWindow(modal_, true, window_);
  const unsigned long first = XWindowOf(window_);

  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Renderer* renderer = CreateWindowRenderer(window_);
  ASSERT_NE(renderer, nullptr);
  const unsigned long now = XWindowOf(window_);
  if (now == first) GTEST_SKIP() << "SDL made the renderer without a new X window";

  // The first X window is gone (the server has told the watch once a round
  // trip of another client's returns), the window is not.
  XSync(user_.Connection(), False);
  EXPECT_FALSE(WatchedWindowGone(window_));
  EXPECT_EQ(WmNameOf(now), Utf8(u8"ゲームの窓"));
  EXPECT_EQ(taskbar_.TransientFor(XWindowOf(modal_)), now);

  // Another client's end of the new one is the window's.
  ASSERT_TRUE(other_.Destroy(now)) << "the window was not there to destroy";
  EXPECT_TRUE(WaitGone(window_));
  EXPECT_FALSE(WatchedWindowGone(modal_));
  {
    const GoneWindowCalls calls(window_);
    SDL_DestroyRenderer(renderer);
  }
}

}  // namespace
