// The main window's stored place across starts, in real windows on an X server
// of its own (large enough for a window at twice the size away from its edges):
// a window at scale 2 comes back where it was closed, with its size, start after
// start; a stored place off the work area is pulled back onto it. On a screen
// just as wide as the window at twice the size, that window stays wholly on it.
// On a desktop of two monitors a place on the second comes back and is kept
// there; one where no monitor shows (the gap of an L) comes wholly onto the
// nearest; a step too large for the monitor its place is on comes at the
// largest that fits that monitor, there.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/boot/boot_data.h"
#include "app/main_wnd/wnd_placement.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/win_main.h"
#include "foundation/fatal.h"
#include "foundation/record_file.h"
#include "platform/audio/audio.h"
#include "platform/core/messages.h"
#include "platform/window/main_window.h"
#include "support/child_of_test.h"
#include "support/own_x_server.h"
#include "support/temp_dir.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kScreenW = 2560, kScreenH = 1600;

// A title that notes where the SDL window is once it has settled, then closes.
class cPlaceProbeScene : public cScene {
 public:
  void Run() override {
    if (++m_nFrames != 20) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_Window* window = plat::GetMainSdlWindow();
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    std::ofstream("shown.txt") << x << ' ' << y << ' ' << w << ' ' << h;
    plat::PostMessage(hMainWnd, plat::WM_CLOSE, 0, 0);
  }
  int m_nFrames = 0;
};
cScene* MakeProbe(iStageLink**) { return new cPlaceProbeScene; }

struct Place {
  int x, y, w, h;
};

class WindowPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Server().Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    dir_.ChangeInto();
    builder::cProjectBuilder p;
    p.Write(fs::current_path(), "data");
    builder::WriteDemoMedia(fs::current_path());
    testing_support::WriteAll("System.ini", "Direct3D=1\nWindowMode=1\nBpp=0\nVSync=1\nShowFps=0\nExit\n");
    fs::create_directories("user_data");
    nDataVersion = DATA_VERSION;
    cBootData boot;
    boot.m_nDrawMode = 1;
    boot.m_bNoAsk = 1;
    ASSERT_EQ(boot.SaveFile(kBootDataFile), 1);
  }

  void Store(Place p) {
    cWndPlacement place;
    place.m_nX = p.x, place.m_nY = p.y, place.m_nWidth = p.w, place.m_nHeight = p.h;
    ASSERT_EQ(place.SaveFile(kWindowDatPath), 1);
  }
  // One start of the program in a process of its own on the test's X server;
  // the place it stored at its close and where the SDL window was shown.
  bool StartOnce(Place* stored, Place* shown) {
    fs::remove("shown.txt");
    const pid_t child = testing_support::ForkGameChildOfTest();
    if (child == 0) {
      ::setenv("DISPLAY", Server().Display().c_str(), 1);
      plat::AudioOpen(plat::AudioBackend::Null);
      SetSceneFactory(kSceneTitle, MakeProbe);
      const char* args[] = {"game"};
      AppOptions options;
      options.installBoxes = false;
      ::_exit(AppMain(1, args, options));
    }
    int status = 0;
    if (!testing_support::WaitForChildEnd(child, 30, &status)) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return false;
    }
    cWndPlacement place;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !place.LoadFile(kWindowDatPath)) return false;
    *stored = {place.m_nX, place.m_nY, place.m_nWidth, place.m_nHeight};
    std::ifstream in("shown.txt");
    return bool(in >> shown->x >> shown->y >> shown->w >> shown->h);
  }

  // Started by the first test that needs it.
  virtual testing_support::OwnXServer& Server() {
    static testing_support::OwnXServer server(kScreenW, kScreenH);
    return server;
  }
  testing_support::TempDir dir_;
};

TEST_F(WindowPlaceTest, PlaceAndWholeScaleSurviveRestartsAndStayOnTheWorkArea) {
  Store({300, 200, 1280, 960});
  Place stored{}, shown{}, firstShown{};
  for (int start = 0; start < 2; ++start) {
    ASSERT_TRUE(StartOnce(&stored, &shown)) << "start " << start;
    EXPECT_EQ(stored.x, 300) << "start " << start;
    EXPECT_EQ(stored.y, 200) << "start " << start;
    EXPECT_EQ(stored.w, 1280) << "start " << start;
    EXPECT_EQ(stored.h, 960) << "start " << start;
    EXPECT_EQ(shown.w, 1280);
    EXPECT_EQ(shown.h, 960);
    if (start == 0) firstShown = shown;
    EXPECT_EQ(shown.x, firstShown.x);  // the real window did not move either
    EXPECT_EQ(shown.y, firstShown.y);
  }
  const int frameLeft = firstShown.x - 300, frameTop = firstShown.y - 200;
  EXPECT_GE(frameLeft, 0);
  EXPECT_GE(frameTop, 0);

  // Stored near the far corner: the whole window is pulled back onto the screen
  // at the same size.
  Store({2400, 1500, 1280, 960});
  ASSERT_TRUE(StartOnce(&stored, &shown));
  EXPECT_EQ(stored.w, 1280);
  EXPECT_EQ(stored.h, 960);
  EXPECT_EQ(shown.w, 1280);
  EXPECT_EQ(shown.h, 960);
  EXPECT_LE(shown.x + shown.w, kScreenW);
  EXPECT_LE(shown.y + shown.h, kScreenH);
  EXPECT_GE(shown.x + shown.w, kScreenW - 16);  // only as far as needed
  EXPECT_GE(shown.y + shown.h, kScreenH - 16);
  EXPECT_EQ(shown.x - stored.x, frameLeft);
  EXPECT_EQ(shown.y - stored.y, frameTop);
}

// A screen as wide as the window at twice the size, as a player's 1280x1024.
class WindowPlaceNarrowScreenTest : public WindowPlaceTest {
 protected:
  testing_support::OwnXServer& Server() override {
    static testing_support::OwnXServer server(1280, 1024);
    return server;
  }
};

TEST_F(WindowPlaceNarrowScreenTest, TwiceTheSizeStaysWhollyOnTheScreenStartAfterStart) {
  auto onScreen = [](Place p) { return p.x >= 0 && p.y >= 0 && p.x + p.w <= 1280 && p.y + p.h <= 1024; };
  // The first start has no Window.dat (a fresh folder): the largest scale,
  // centred; then the place that start closed at, and one stored off the far corner.
  Place stored{}, shown{};
  for (int start = 0; start < 3; ++start) {
    if (start == 2) Store({1100, 900, 1280, 960});
    ASSERT_TRUE(StartOnce(&stored, &shown)) << "start " << start;
    EXPECT_EQ(shown.w, 1280) << "start " << start;
    EXPECT_EQ(shown.h, 960) << "start " << start;
    EXPECT_TRUE(onScreen(shown)) << "start " << start << ": shown at " << shown.x << ", " << shown.y;
    EXPECT_EQ(stored.w, 1280);
    EXPECT_EQ(stored.h, 960);
  }
}

// Two monitors joined into one desktop, each its own screen of the X server
// (Xinerama), without a window manager.
class WindowPlaceOnMonitorsTest : public WindowPlaceTest {
 protected:
  testing_support::OwnXServer& Server() override {
    static testing_support::OwnXServer server({{1280, 1024}, {1280, 1024}});
    return server;
  }
};

TEST_F(WindowPlaceOnMonitorsTest, APlaceOnTheSecondMonitorComesBackAndIsKept) {
  // At 100%, then at 200% as wide as the monitor, against its left edge.
  for (const Place at : {Place{1600, 300, 640, 480}, Place{1280, 30, 1280, 960}}) {
    Store(at);
    Place stored{}, shown{};
    ASSERT_TRUE(StartOnce(&stored, &shown)) << at.x << ',' << at.y;
    EXPECT_EQ(shown.x, at.x);
    EXPECT_EQ(shown.y, at.y);
    EXPECT_EQ(shown.w, at.w);
    EXPECT_EQ(stored.x, at.x);
    EXPECT_EQ(stored.y, at.y);
    EXPECT_EQ(stored.w, at.w);
  }
}

// A 1280x1024 monitor and an 800x600 one right of it: no monitor shows below
// the second.
class WindowPlaceOnAnLShapedDesktopTest : public WindowPlaceTest {
 protected:
  testing_support::OwnXServer& Server() override {
    static testing_support::OwnXServer server({{1280, 1024}, {800, 600}});
    return server;
  }
};

TEST_F(WindowPlaceOnAnLShapedDesktopTest, APlaceInTheGapComesWhollyOntoTheNearestMonitor) {
  // Nearer the second monitor (201 px below it, 221 px right of the first).
  Store({1500, 800, 640, 480});
  Place stored{}, shown{};
  ASSERT_TRUE(StartOnce(&stored, &shown));
  EXPECT_EQ(shown.w, 640);
  // Wholly on the second monitor, moved only as far as needed.
  EXPECT_EQ(shown.x, 1280 + 800 - 640);
  EXPECT_EQ(shown.y, 600 - 480);
  EXPECT_EQ(stored.x, shown.x);
  EXPECT_EQ(stored.y, shown.y);
}

// Kept at 200% on the 800x600 monitor: 100%, at the place kept where the
// window is whole on that monitor there, else moved onto it as little as
// needed.
TEST_F(WindowPlaceOnAnLShapedDesktopTest, AStepLargerThanItsMonitorComesAtTheLargestThatFitsThere) {
  const struct {
    Place kept, shown;
  } cases[] = {
      {{1400, 50, 1280, 960}, {1400, 50, 640, 480}},
      {{1900, 300, 1280, 960}, {1280 + 800 - 640, 600 - 480, 640, 480}},
  };
  for (const auto& c : cases) {
    Store(c.kept);
    Place stored{}, shown{};
    ASSERT_TRUE(StartOnce(&stored, &shown)) << c.kept.x << ',' << c.kept.y;
    EXPECT_EQ(shown.x, c.shown.x) << c.kept.x << ',' << c.kept.y;
    EXPECT_EQ(shown.y, c.shown.y) << c.kept.x << ',' << c.kept.y;
    EXPECT_EQ(shown.w, c.shown.w) << c.kept.x << ',' << c.kept.y;
    EXPECT_EQ(shown.h, c.shown.h) << c.kept.x << ',' << c.kept.y;
    EXPECT_EQ(stored.x, shown.x);
    EXPECT_EQ(stored.y, shown.y);
    EXPECT_EQ(stored.w, 640);
  }
}

}  // namespace
