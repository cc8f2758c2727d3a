// Full screen as a player meets it ("WindowMode" 0), on an X server of
// 1280x1024: on both back ends at every depth each takes (8 bits with
// DirectDraw alone) under openbox and on a bare server, and on both at
// their own depth under every other window manager of the tests' tables.
// The built game, started as a player starts it, covers the screen, as the
// server shows it: its client area is the whole screen, in the manager's
// full-screen state (_NET_WM_STATE_FULLSCREEN) where the manager takes that,
// and no other window (a panel, a bar, a pager) is stacked over it. Its
// picture is the largest 4:3 rectangle, 1280x960 at 0,32, black above and
// below; the mouse cursor is hidden over it; the title takes keys and the
// challenge stage plays; the close (Escape, which closes at once in full
// screen, or SIGTERM) ends it in order, and Window.dat stays as it was (full
// screen neither reads nor writes it). A dialog opened over the game (the
// replay-save dialog after the first stage's clear, the run walked there by
// a script) is drawn over its last frame in the full-screen window, shows
// the cursor while it is up and takes the player's Escape. Under a manager
// that answers every request with another size the game asks for the
// screen a few times and leaves the window as the manager gives it: at the
// screen's corner, the picture filling it.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/bmp_fixture.h"
#include "support/demo_scripts.h"
#include "support/desktop_game.h"
#include "support/game_process.h"
#include "support/game_program.h"
#include "support/game_windows.h"
#include "support/managed_windows.h"
#include "support/own_x_server.h"
#include "support/refusing_manager.h"
#include "support/temp_dir.h"
#include "support/wall_clock.h"
#include "support/whole_program.h"
#include "support/windows_over.h"
#include "support/x_cursor.h"
#include "support/x_error_trap.h"
#include "support/x_input.h"

// Last: its macros (None, Bool, Status) would rename what the headers above declare.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;

using testing_support::CursorNow;
using testing_support::CursorSeen;
using testing_support::GameProcess;
using testing_support::kGameTitle;
using testing_support::kGameWidth;
using testing_support::kGuard;
using testing_support::XInput;

using testing_support::Desktop;
using testing_support::WindowManagerKind;
enum class Close { kEscape, kSigterm };
struct Row {
  Desktop desktop;
  const char* direct3D;  // System.ini's "Direct3D"
  const char* bpp;       // and "Bpp" (0: the project's own depth)
  int bits;              // the depth the game takes
  Close close;
};
constexpr Desktop kOpenbox = Desktop::Under(WindowManagerKind::kOpenbox);
constexpr Desktop kBare = Desktop::Bare();
// Every depth under openbox and on a bare server; each back end at its own
// depth under the other managers.
std::vector<Row> Rows() {
  std::vector<Row> rows = {
      {kOpenbox, "1", "0", 32, Close::kEscape},   {kOpenbox, "1", "16", 16, Close::kSigterm},
      {kOpenbox, "0", "0", 8, Close::kSigterm},   {kOpenbox, "0", "16", 16, Close::kEscape},
      {kOpenbox, "0", "32", 32, Close::kSigterm}, {kBare, "1", "0", 32, Close::kSigterm},
      {kBare, "1", "16", 16, Close::kEscape},     {kBare, "0", "0", 8, Close::kEscape},
      {kBare, "0", "16", 16, Close::kSigterm},    {kBare, "0", "32", 32, Close::kEscape},
  };
  for (WindowManagerKind kind :
       {WindowManagerKind::kFluxbox, WindowManagerKind::kAwesome, WindowManagerKind::kIcewm, WindowManagerKind::kTwm,
        WindowManagerKind::kFvwm3, WindowManagerKind::kPekwm, WindowManagerKind::kBspwm, WindowManagerKind::kMatchbox,
        WindowManagerKind::kSpectrwm}) {
    // Each way of closing on each back end, from one manager to the next.
    const bool escape = rows.size() / 2 % 2 == 0;
    rows.push_back({Desktop::Under(kind), "1", "0", 32, escape ? Close::kEscape : Close::kSigterm});
    rows.push_back({Desktop::Under(kind), "0", "0", 8, escape ? Close::kSigterm : Close::kEscape});
  }
  return rows;
}
// The dialog's rows: each back end at its default depth.
const Row kDialogRows[] = {
    {kOpenbox, "1", "0", 32, Close::kEscape},
    {kOpenbox, "0", "0", 8, Close::kEscape},
    {kBare, "1", "0", 32, Close::kEscape},
    {kBare, "0", "0", 8, Close::kEscape},
};
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  const Row& r = info.param;
  return r.desktop.Name() + "_" + (r.direct3D[0] == '1' ? "D3D" : "DD") + std::to_string(r.bits) +
         (r.close == Close::kEscape ? "_Escape" : "_SIGTERM");
}

// Colours the demo shows, near enough at 16 bits too (a channel kept in 5
// or 6 bits is off by a few).
bool Near(uint32_t c, uint32_t want) {
  for (int shift : {0, 8, 16})
    if (std::abs(int(c >> shift & 0xFF) - int(want >> shift & 0xFF)) > 12) return false;
  return true;
}
bool Navy(uint32_t c) { return Near(c, 0x121A52); }                      // the lists' screens
bool Sky(uint32_t c) { return Near(c, 0xB5D4F8) || Near(c, 0xA3CAF6); }  // the stages' upper sky
bool Black(uint32_t c) { return c == 0; }
bool NotBlack(uint32_t c) { return c != 0; }
bool DialogFace(uint32_t c) { return c == testing_support::kDialogFace; }

class FullScreenGame : public testing_support::DesktopGame<Row> {
 protected:
  void SetUp() override {
    DesktopGame::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::SetSystemIniValues({{"Direct3D", row_.direct3D}, {"WindowMode", "0"}, {"Bpp", row_.bpp}});
    // A place of an earlier run in a window: full screen leaves it alone.
    testing_support::WriteWindowDat(200, 150, 640, 480);
    windowDat_ = testing_support::ReadAll("user_data/Window.dat");
  }

  // The atom is among the window's property's (_NET_SUPPORTED, _NET_WM_STATE).
  bool Lists(unsigned long window, const char* property, const char* atom) {
    testing_support::TrappedXErrors trap(user_.Connection());
    const Atom wanted = XInternAtom(user_.Connection(), atom, False);
    const std::vector<unsigned long> atoms =
        testing_support::WindowItems(user_.Connection(), window, property, XA_ATOM);
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
  }
  // The game window covers the whole screen, as the server shows it: its
  // client area is the screen, in the manager's full-screen state where the
  // manager takes that, and nothing is stacked over it. What was seen
  // last, for the message.
  bool CoversTheScreen() {
    seen_ = "no game window";
    if (!FindGame(&window_)) return false;
    seen_ = std::to_string(window_.width) + "x" + std::to_string(window_.height) + " at " + std::to_string(window_.x) +
            "," + std::to_string(window_.y);
    if (window_.x != 0 || window_.y != 0 || window_.width != kScreenW || window_.height != kScreenH) return false;
    const unsigned long root = DefaultRootWindow(user_.Connection());
    if (!row_.desktop.bare && Lists(root, "_NET_SUPPORTED", "_NET_WM_STATE_FULLSCREEN") &&
        !Lists(window_.id, "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN")) {
      seen_ += ", not in the manager's full-screen state";
      return false;
    }
    const std::vector<XInput::Shown> over =
        testing_support::WindowsOver(user_.Connection(), window_.id, {"", 0, 0, kScreenW, kScreenH});
    for (const XInput::Shown& w : over)
      seen_ += ", under a window of " + std::to_string(w.width) + "x" + std::to_string(w.height) + " at " +
               std::to_string(w.x) + "," + std::to_string(w.y);
    return over.empty();
  }
  bool HasTheKeys() {
    return row_.desktop.bare ? user_.FocusedTitle() == kGameTitle : taskbar_.Focused() == window_.id;
  }
  // The window's pixels that pass in a band of its rows.
  int CountInRows(int top, int bottom, bool (*pass)(uint32_t)) {
    const std::vector<uint32_t> px = user_.Grab(window_);
    if (px.size() != size_t(kScreenW) * kScreenH) return -1;
    return int(std::count_if(px.begin() + ptrdiff_t(top) * kScreenW, px.begin() + ptrdiff_t(bottom) * kScreenW, pass));
  }
  // A key tapped once, and what it does seen. The game has drawn frames
  // since the last key took effect first: a tap that fell into the frame
  // right after it would be read as the same key held (a held direction
  // moves again only after its repeat delay).
  bool KeyDoes(GameProcess& game, const char* key, const std::function<bool()>& done) {
    return testing_support::WaitForDrawnFrames(game, user_, window_, 2) && user_.Key(key) && game.WaitFor(kGuard, done);
  }
  bool CursorIs(GameProcess& game, CursorSeen seen) {
    return game.WaitFor(kGuard, [&] { return CursorNow(user_.Connection()) == seen; });
  }
  // The window covers the screen with the picture 1280x960 at 0,32 on
  // black, the title drawn, the keys on the game and the cursor hidden over it.
  void ExpectTheTitleFullScreen(GameProcess& game) {
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return CoversTheScreen(); }))
        << "the game window does not cover the screen: " << seen_;
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return TitleRow() == 0; })) << "the title did not show";
    EXPECT_EQ(CountInRows(0, 32, NotBlack), 0) << "the band above the picture";
    EXPECT_EQ(CountInRows(992, kScreenH, NotBlack), 0) << "the band below it";
    EXPECT_EQ(CountInRows(32, 33, Black), 0) << "the picture's first row";
    EXPECT_EQ(CountInRows(991, 992, Black), 0) << "its last row";
    ASSERT_TRUE(user_.MoveTo(kScreenW / 2, kScreenH / 2));
    EXPECT_TRUE(CursorIs(game, CursorSeen::kHidden)) << "the cursor shows over the game";
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return HasTheKeys(); })) << "the game window never had the keys";
  }
  void ExpectTheReportedMode() {
    const std::string report = testing_support::ReadAll("Report_Game.txt");
    EXPECT_NE(report.find("Mode : Fullscreen"), std::string::npos);
    EXPECT_NE(report.find("Bpp : " + std::to_string(row_.bits) + "\r\n"), std::string::npos);
  }
  void ExpectNoXError(const std::string& errors) {
    for (const std::string& file : {std::string("Report_Game.txt"), errors}) {
      const std::string said = testing_support::ReadAll(file);
      EXPECT_EQ(said.find("X Error"), std::string::npos) << file << " tells an X error:\n" << said;
    }
  }

  std::string windowDat_;
  std::string seen_;
};

TEST_P(FullScreenGame, CoversTheScreenPlaysAndClosesInOrder) {
  const std::string errors = dir_.str() + "/errors.txt";
  GameProcess game(server_.Display(), [errors] { return testing_support::ExecGameProgram({}, {}, errors); });
  ASSERT_NO_FATAL_FAILURE(ExpectTheTitleFullScreen(game));
  ExpectTheReportedMode();

  // Down twice to the challenge entry, into its list and its stage.
  for (int row : {1, 2}) ASSERT_TRUE(KeyDoes(game, "Down", [&] { return TitleRow() == row; })) << "row " << row;
  ASSERT_TRUE(KeyDoes(game, "z", [&] { return TitleRow() < 0 && CountInGame(400, 80, 100, 60, Navy) >= 1500; }))
      << "the challenge list did not show";
  ASSERT_TRUE(KeyDoes(game, "z", [&] { return CountInGame(540, 40, 80, 40, Sky) >= 2000; }))
      << "the stage did not show";
  ASSERT_TRUE(testing_support::WaitForDrawnFrames(game, user_, window_)) << "the stage stands still";
  EXPECT_EQ(CountInRows(0, 32, NotBlack), 0);
  EXPECT_TRUE(CoversTheScreen()) << "full screen no longer: " << seen_;

  if (row_.close == Close::kEscape)
    ASSERT_TRUE(user_.Key("Escape"));
  else
    ::kill(game.Pid(), SIGTERM);
  ASSERT_TRUE(game.WaitForEnd(kGuard)) << "the close left the game running";
  EXPECT_EQ(game.ExitCode(), 0) << testing_support::ReadAll(errors);
  EXPECT_FALSE(fs::exists("Game.lock"));
  EXPECT_TRUE(fs::exists("user_data/Replay.dat"));  // the player's files saved by the close
  EXPECT_EQ(testing_support::ReadAll("user_data/Window.dat"), windowDat_);
  ExpectNoXError(errors);
}

INSTANTIATE_TEST_SUITE_P(Rows, FullScreenGame, ::testing::ValuesIn(Rows()), RowName);

// The replay-save dialog after the first stage's clear, opened by the
// script's F1 and left to the player; the run goes on for 1800 frames after
// it (half a minute of play, longer on a slow machine) and ends in order.
// Each shot also writes the window as it shows (FILE.window.bmp).
class FullScreenDialog : public FullScreenGame {};

int RunWalkedToTheDialog() {
  testing_support::WriteAll("script.txt", std::string("wait scene title\nwait frames 1\n") +
                                              testing_support::kNewStoryIntoTheFirstStage +
                                              testing_support::kFirstStageToItsClear +
                                              "press F1 1\nwait dialog 105\nshot dialog.bmp\n"
                                              "wait frames 30\nshot after.bmp\nwait frames 1800\n");
  return testing_support::RunScript("script.txt", true, 20000);
}

int FaceIn(const char* shot) {
  const testing_support::BmpPixels px = testing_support::ReadBmp24(shot);
  return int(std::count_if(px.rgb.begin(), px.rgb.end(), DialogFace));
}

TEST_P(FullScreenDialog, IsDrawnOverTheGameWithTheCursorAndTakesKeys) {
  GameProcess game(server_.Display(), RunWalkedToTheDialog);
  ASSERT_TRUE(game.Started());
  ASSERT_TRUE(game.WaitFor(120, [] { return fs::exists("dialog.window.bmp"); })) << "the dialog did not open";
  ASSERT_TRUE(CoversTheScreen());
  // The dialog's face in the window's picture, the game's last frame around it.
  EXPECT_GT(FaceIn("dialog.window.bmp"), 8000);
  EXPECT_GT(CountInGame(0, 0, 640, 480, Sky), 20000);
  EXPECT_EQ(CountInRows(0, 32, NotBlack), 0);
  ASSERT_TRUE(user_.MoveTo(kScreenW / 2, kScreenH / 2));
  EXPECT_TRUE(CursorIs(game, CursorSeen::kShown)) << "no cursor over the dialog";

  ASSERT_TRUE(game.WaitFor(kGuard, [&] { return HasTheKeys(); })) << "the game window never had the keys";
  ASSERT_TRUE(user_.Key("Escape", 60));
  ASSERT_TRUE(game.WaitFor(kGuard, [] { return fs::exists("after.window.bmp"); })) << "Escape left the dialog open";
  EXPECT_EQ(FaceIn("after.window.bmp"), 0);
  EXPECT_TRUE(CursorIs(game, CursorSeen::kHidden)) << "the cursor stays over the game";
  ASSERT_TRUE(game.WaitForEnd(kGuard)) << "the run did not end";
  EXPECT_EQ(game.ExitCode(), 0);
  EXPECT_EQ(testing_support::ReadAll("user_data/Window.dat"), windowDat_);
}

INSTANTIATE_TEST_SUITE_P(Rows, FullScreenDialog, ::testing::ValuesIn(kDialogRows), RowName);

// Under a manager that answers every move and size asked with another size
// (three quarters of the one asked, support/refusing_manager.h) the window
// cannot cover the screen. The game asks for the screen's place and size a
// few times, then leaves the window as the manager gives it: at the
// screen's corner, at three quarters of the screen's size, the title's
// picture filling it (the largest 4:3 rectangle on black); it asks nothing
// more (it does not shrink the window step by step), and it ends in order.
class FullScreenAnsweredWithAnotherSize : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    ASSERT_TRUE(manager_.Running()) << "another client holds the root's redirection";
    ASSERT_TRUE(user_.Ok());
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::SetSystemIniValues({{"Direct3D", GetParam()}, {"WindowMode", "0"}, {"Bpp", "0"}});
  }
  static constexpr int kScreenW = 1280, kScreenH = 1024;
  testing_support::OwnXServer server_{kScreenW, kScreenH};
  testing_support::RefusingManager manager_{server_.Display(),
                                            testing_support::RefusingManager::Refuses::kAnswersWithAnotherSize};
  testing_support::TempDir dir_;
  XInput user_{server_.Display()};
};

TEST_P(FullScreenAnsweredWithAnotherSize, StaysAtTheScreensCornerAsTheManagerGivesIt) {
  const std::string errors = dir_.str() + "/errors.txt";
  GameProcess game(server_.Display(), [errors] { return testing_support::ExecGameProgram({}, {}, errors); });
  XInput::Shown window{};
  const auto there = [&] {
    return user_.FindShown(kGameTitle, &window) && window.x == 0 && window.y == 0 && window.width == kScreenW * 3 / 4 &&
           window.height == kScreenH * 3 / 4 && testing_support::TitleMenuRow(user_, window) == 0;
  };
  ASSERT_TRUE(game.WaitFor(kGuard, there))
      << "the window is " << window.width << "x" << window.height << " at " << window.x << "," << window.y;
  // A few requests, then none: the sizes asked for stay as they are for two
  // seconds at last, the screen's size the last one.
  std::vector<std::pair<int, int>> sizes = manager_.SizeRequests();
  double quietSince = testing_support::WallSeconds();
  ASSERT_TRUE(game.WaitFor(kGuard,
                           [&] {
                             if (manager_.SizeRequests() != sizes) {
                               sizes = manager_.SizeRequests();
                               quietSince = testing_support::WallSeconds();
                             }
                             return testing_support::WallSeconds() - quietSince >= 2;
                           }))
      << "the game asks for sizes still: " << sizes.size() << " so far";
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back(), std::make_pair(kScreenW, kScreenH));
  EXPECT_LE(sizes.size(), 12u);
  ASSERT_TRUE(game.WaitFor(kGuard, there))
      << "the window is " << window.width << "x" << window.height << " at " << window.x << "," << window.y;
  // The picture, 960x720 in the window of 960x768: black above and below it.
  const std::vector<uint32_t> px = user_.Grab(window);
  ASSERT_EQ(px.size(), size_t(window.width) * size_t(window.height));
  const testing_support::PictureBox box(window);
  EXPECT_EQ(box.y, 24);
  const auto row = [&](int y, bool (*pass)(uint32_t)) {
    return std::count_if(px.begin() + ptrdiff_t(y) * window.width, px.begin() + ptrdiff_t(y + 1) * window.width, pass);
  };
  EXPECT_EQ(row(box.y - 1, NotBlack), 0) << "above the picture";
  EXPECT_EQ(row(box.y + box.height, NotBlack), 0) << "below it";
  EXPECT_EQ(row(box.y, Black), 0) << "the picture's first row";
  ::kill(game.Pid(), SIGTERM);
  ASSERT_TRUE(game.WaitForEnd(kGuard));
  EXPECT_EQ(game.ExitCode(), 0) << testing_support::ReadAll(errors);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, FullScreenAnsweredWithAnotherSize, ::testing::Values("1", "0"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param[0] == '1' ? "D3D" : "DD");
                         });

}  // namespace
