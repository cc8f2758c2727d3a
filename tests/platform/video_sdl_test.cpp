// The SDL presenter in a real window (under Xvfb): a frame handed over by another
// thread is shown by this one, twice its size where the window takes that
// exactly on one side, black on the other.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/video/sdl_presenter.h"

using namespace plat;

TEST(SdlPresenter, ShowsTheFrameHandedOverAtIntegerScale) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  SDL_Window* window = CreateVideoWindow(u8"test", 100, 40, false);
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
    ASSERT_EQ(shown.height, 40);
    // Scale 2 (80x40) centred: offset (10, 0).
    EXPECT_EQ(shown.At(10, 0), 0xFF0000u);
    EXPECT_EQ(shown.At(11, 1), 0xFF0000u);
    EXPECT_EQ(shown.At(12, 0), 0x00FF00u);
    EXPECT_EQ(shown.At(89, 39), 0x00FF00u);
    EXPECT_EQ(shown.At(9, 0), 0u);  // black beside the picture
    EXPECT_EQ(shown.At(90, 20), 0u);
    EXPECT_FALSE(presenter.ShowPending());
  }
  DestroyVideoWindow(window);
}

// The software renderer cannot wait for the display's vertical sync (nor can
// anything on a virtual X server, which reports no refresh rate): the presenter
// says so, and the caller paces frames itself.
TEST(SdlPresenter, ASoftwareRendererCannotWaitForTheDisplay) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  SDL_Window* window = CreateVideoWindow(u8"test", 64, 48, false);
  ASSERT_NE(window, nullptr);
  {
    SdlPresenter presenter(window);
    ASSERT_TRUE(presenter.Ok());
    EXPECT_EQ(presenter.VSyncRate(), 0);
  }
  DestroyVideoWindow(window);
}

namespace {

std::string RendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "";
}

bool OpenGlMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("/libGL") != std::string::npos || line.find("/libEGL") != std::string::npos) return true;
  return false;
}

}  // namespace

// The game draws its frames itself: by default the window is drawn by SDL's
// software renderer, and no OpenGL driver (with its shader compiler, tens of
// megabytes) is loaded, not even behind the window's surface.
TEST(SdlPresenter, DrawsInSoftwareWithoutOpenGlByDefault) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  unsetenv("SDL_RENDER_DRIVER");
  SDL_Window* window = CreateVideoWindow(u8"test", 64, 48, false);
  ASSERT_NE(window, nullptr);
  {
    SdlPresenter presenter(window);
    ASSERT_TRUE(presenter.Ok());
    EXPECT_EQ(RendererName(presenter.Renderer()), "software");
    Frame f;
    f.width = 32, f.height = 24;
    f.pixels.assign(32 * 24, 0x123456);
    presenter.Present(f, true);  // the showing thread itself: shown at once
    Frame shown;
    ASSERT_TRUE(presenter.ReadBack(&shown));
    EXPECT_EQ(shown.At(32, 24), 0x123456u);
    EXPECT_FALSE(OpenGlMapped());
  }
  DestroyVideoWindow(window);
}

// A player who wants the GPU names its driver in the environment.
TEST(SdlPresenter, RenderDriverFromTheEnvironmentIsUsed) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  setenv("SDL_RENDER_DRIVER", "opengl", 1);
  SDL_Window* window = CreateVideoWindow(u8"test", 64, 48, false);
  ASSERT_NE(window, nullptr);
  SDL_Renderer* renderer = CreateWindowRenderer(window);
  const std::string name = RendererName(renderer);
  if (renderer) SDL_DestroyRenderer(renderer);
  DestroyVideoWindow(window);
  unsetenv("SDL_RENDER_DRIVER");
  if (name == "software") GTEST_SKIP() << "no OpenGL on this display";
  EXPECT_EQ(name, "opengl");
}

// A name SDL has no renderer of falls back to the software renderer, as no
// name does (SDL itself would take the first renderer it has, OpenGL); the
// presenter names the renderer it has.
TEST(SdlPresenter, AnUnknownRenderDriverFallsBackToTheSoftwareRenderer) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  setenv("SDL_RENDER_DRIVER", "no-such-renderer", 1);
  SDL_Window* window = CreateVideoWindow(u8"test", 64, 48, false);
  ASSERT_NE(window, nullptr);
  {
    SdlPresenter presenter(window);
    ASSERT_TRUE(presenter.Ok());
    EXPECT_EQ(RendererName(presenter.Renderer()), "software");
    EXPECT_EQ(presenter.RendererName(), "software");
    EXPECT_FALSE(OpenGlMapped());
  }
  DestroyVideoWindow(window);
  unsetenv("SDL_RENDER_DRIVER");
}
