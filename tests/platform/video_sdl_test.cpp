// The SDL presenter in a real window (under Xvfb): a frame handed over by another
// thread is shown by this one at an integer scale, letterboxed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/video/sdl_presenter.h"

using namespace plat;

TEST(SdlPresenter, ShowsTheFrameHandedOverAtIntegerScale) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  SDL_Window* window = CreateVideoWindow(u8"test", 100, 50, false);
  ASSERT_NE(window, nullptr);
  {
    SdlPresenter presenter(window);
    ASSERT_TRUE(presenter.Ok());
    Frame f;
    f.width = 40, f.height = 20;
    f.pixels.assign(40 * 20, 0x00FF00);
    f.pixels[0] = 0xFF0000;
    std::thread game([&] { presenter.Present(f, true); });  // VSync: waits for the show
    while (!presenter.ShowPending()) std::this_thread::yield();
    game.join();
    Frame shown;
    ASSERT_TRUE(presenter.ReadBack(&shown));
    ASSERT_EQ(shown.width, 100);
    ASSERT_EQ(shown.height, 50);
    // Scale 2 (80x40) centred: offset (10, 5).
    EXPECT_EQ(shown.At(10, 5), 0xFF0000u);
    EXPECT_EQ(shown.At(11, 6), 0xFF0000u);
    EXPECT_EQ(shown.At(12, 5), 0x00FF00u);
    EXPECT_EQ(shown.At(89, 44), 0x00FF00u);
    EXPECT_EQ(shown.At(9, 5), 0u);   // letterbox
    EXPECT_EQ(shown.At(90, 25), 0u);
    EXPECT_FALSE(presenter.ShowPending());
  }
  DestroyVideoWindow(window);
}
