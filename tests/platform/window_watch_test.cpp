// The program's windows watched on an X server of the test's own. An
// OpenGL renderer made for a window made without OpenGL makes its X window
// anew and destroys the first: the watch follows the new one, the window is
// not gone, and what the layer set on the first is set on the new one (its
// title as a reader of WM_NAME decodes it, the window a modal one is
// transient for), whether the layer tells the watch after the renderer is
// made or the watch learns it from the first one's end. Destroyed by another
// client, the window is gone, told before the next drawing into it; an error
// about a watched window that went is an expected one, reported nowhere,
// and the end of one window's watch leaves the others' as they were.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/video/sdl_presenter.h"
#include "platform/window/display_lost.h"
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

// SDL's connection, which the window's X window was made on.
Display* SdlDisplayOf(SDL_Window* window) {
  X11Handles x;
  return GetX11Handles(window, &x) ? x.display : nullptr;
}

// What the process's X error handler writes to the report.
std::vector<std::string> g_reported;
void Report(const char* line) { g_reported.push_back(line); }

class WindowWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    // SDL's video of an earlier test may run on another server.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ::setenv("DISPLAY", server_.Display().c_str(), 1);
    ASSERT_TRUE(user_.Ok()) << "no connection to " << server_.Display();
    ASSERT_TRUE(OpenSdlVideo());
    g_reported.clear();
    SetXErrorReport(Report);
  }
  void TearDown() override {
    for (SDL_Window* w : {modal_, window_})
      if (w) DestroySdlWindow(w);
    for (SDL_Window* w : more_)
      if (w) DestroySdlWindow(w);
    SetXErrorReport(nullptr);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // The window and a modal one for it, both watched.
  void MakeWindowAndModal() {
    window_ = CreateVideoWindow(u8"ゲームの窓", 320, 240, true);
    modal_ = CreateVideoWindow(u8"質問", 100, 50, true);
    ASSERT_TRUE(window_ && modal_);
    WatchWindow(window_);
    ASSERT_TRUE(MakeDialogWindow(modal_, window_));
    WatchWindow(modal_, true, window_);
  }
  // Once the server has done SDL's requests and the watch has taken in what
  // it told of them (the first X window's end): the window is not gone, and
  // its X window now has what the layer set on the first.
  void ExpectFollowedTo(unsigned long now) {
    XSync(SdlDisplayOf(window_), False);
    SyncWindowWatch();
    EXPECT_FALSE(WatchedWindowGone(window_));
    EXPECT_EQ(WmNameOf(now), Utf8(u8"ゲームの窓"));
    EXPECT_EQ(taskbar_.TransientFor(XWindowOf(modal_)), now);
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
  std::vector<SDL_Window*> more_;
};

TEST_F(WindowWatch, AWindowSdlMakesAnewIsFollowedAndGivenWhatTheFirstHad) {
  ASSERT_NO_FATAL_FAILURE(MakeWindowAndModal());
  const unsigned long first = XWindowOf(window_);

  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Renderer* renderer = CreateWindowRenderer(window_);
  ASSERT_NE(renderer, nullptr);
  const unsigned long now = XWindowOf(window_);
  if (now == first) GTEST_SKIP() << "SDL made the renderer without a new X window";

  ExpectFollowedTo(now);

  // Another client's end of the new one is the window's.
  ASSERT_TRUE(other_.Destroy(now)) << "the window was not there to destroy";
  EXPECT_TRUE(WaitGone(window_));
  EXPECT_FALSE(WatchedWindowGone(modal_));
  // The renderer's end asks about the window that went: expected errors.
  SDL_DestroyRenderer(renderer);
  XSync(SdlDisplayOf(window_), False);
  EXPECT_TRUE(g_reported.empty()) << g_reported.front();
}

// SDL makes the window anew behind the layer's back (a renderer made with
// SDL's own call): the watch learns it from the first X window's end, and
// follows the new one as it would have been told.
TEST_F(WindowWatch, TheEndOfTheFirstXWindowLeadsTheWatchToTheNewOne) {
  ASSERT_NO_FATAL_FAILURE(MakeWindowAndModal());
  const unsigned long first = XWindowOf(window_);

  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, 0);
  ASSERT_NE(renderer, nullptr);
  const unsigned long now = XWindowOf(window_);
  if (now == first) GTEST_SKIP() << "SDL made the renderer without a new X window";
  // Nothing told the watch yet: the modal one is transient for the first.
  EXPECT_NE(taskbar_.TransientFor(XWindowOf(modal_)), now);

  ExpectFollowedTo(now);
  ASSERT_TRUE(other_.Destroy(now)) << "the window was not there to destroy";
  EXPECT_TRUE(WaitGone(window_));
  SDL_DestroyRenderer(renderer);
}

// Three windows watched, the middle one's watch ended as the layer destroys
// it: the middle one, which the layer destroyed, is no longer one whose
// errors are expected, and the last one, destroyed later by another client,
// still is.
TEST_F(WindowWatch, TheEndOfOneWatchLeavesTheOthersAlone) {
  for (const char8_t* title : {u8"A", u8"B", u8"C"}) {
    more_.push_back(CreateVideoWindow(title, 100, 50, true));
    ASSERT_NE(more_.back(), nullptr);
    WatchWindow(more_.back());
  }
  Display* sdl = SdlDisplayOf(more_[0]);
  const unsigned long b = XWindowOf(more_[1]), c = XWindowOf(more_[2]);
  DestroySdlWindow(more_[1]);
  more_[1] = nullptr;

  XMapWindow(sdl, b);
  XSync(sdl, False);
  ASSERT_EQ(g_reported.size(), 1u) << "an error about a window no longer watched was not reported";
  EXPECT_NE(g_reported[0].find("BadWindow"), std::string::npos) << g_reported[0];

  g_reported.clear();
  ASSERT_TRUE(other_.Destroy(c)) << "the window was not there to destroy";
  EXPECT_TRUE(WaitGone(more_[2]));
  XMapWindow(sdl, c);
  XSync(sdl, False);
  EXPECT_TRUE(g_reported.empty()) << "an error about a watched window that went was reported: " << g_reported.front();
}

}  // namespace
