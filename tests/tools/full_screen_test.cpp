// Full screen as a player meets it ("WindowMode" 0), on both back ends at
// every depth each takes (8 bits with DirectDraw alone), under openbox and
// on a bare X server of 1280x1024. The built game, started as a player
// starts it, covers the screen: under the manager by its full-screen state
// (_NET_WM_STATE_FULLSCREEN), without one by covering it itself at 0,0. Its
// picture is the largest 4:3 rectangle, 1280x960 at 0,32, black above and
// below; the mouse cursor is hidden over it; the title takes keys and the
// challenge stage plays; the close (Escape, which closes at once in full
// screen, or SIGTERM) ends it in order, and Window.dat stays as it was (full
// screen neither reads nor writes it). A dialog opened over the game (the
// replay-save dialog after the first stage's clear, the run walked there by
// a script) is drawn over its last frame in the full-screen window, shows
// the cursor while it is up and takes the player's Escape.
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
#include "support/whole_program.h"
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
enum class Close { kEscape, kSigterm };
struct Row {
  Desktop desktop;
  const char* direct3D;  // System.ini's "Direct3D"
  const char* bpp;       // and "Bpp" (0: the project's own depth)
  int bits;              // the depth the game takes
  Close close;
};
const Row kRows[] = {
    {Desktop::kOpenbox, "1", "0", 32, Close::kEscape}, {Desktop::kOpenbox, "1", "16", 16, Close::kSigterm},
    {Desktop::kOpenbox, "0", "0", 8, Close::kSigterm}, {Desktop::kOpenbox, "0", "16", 16, Close::kEscape},
    {Desktop::kOpenbox, "0", "32", 32, Close::kSigterm}, {Desktop::kBare, "1", "0", 32, Close::kSigterm},
    {Desktop::kBare, "1", "16", 16, Close::kEscape},     {Desktop::kBare, "0", "0", 8, Close::kEscape},
    {Desktop::kBare, "0", "16", 16, Close::kSigterm},    {Desktop::kBare, "0", "32", 32, Close::kEscape},
};
// The dialog's rows: each back end at its default depth.
const Row kDialogRows[] = {
    {Desktop::kOpenbox, "1", "0", 32, Close::kEscape},
    {Desktop::kOpenbox, "0", "0", 8, Close::kEscape},
    {Desktop::kBare, "1", "0", 32, Close::kEscape},
    {Desktop::kBare, "0", "0", 8, Close::kEscape},
};
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  const Row& r = info.param;
  return std::string(r.desktop == Desktop::kOpenbox ? "Openbox_" : "Bare_") + (r.direct3D[0] == '1' ? "D3D" : "DD") +
         std::to_string(r.bits) + (r.close == Close::kEscape ? "_Escape" : "_SIGTERM");
}

// Colours the demo shows, near enough at 16 bits too (a channel kept in 5
// or 6 bits is off by a few).
bool Near(uint32_t c, uint32_t want) {
  for (int shift : {0, 8, 16})
    if (std::abs(int(c >> shift & 0xFF) - int(want >> shift & 0xFF)) > 12) return false;
  return true;
}
bool Navy(uint32_t c) { return Near(c, 0x121A52); }                   // the lists' screens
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

  // The window manager holds the window in its full-screen state.
  bool ManagerShowsItFullScreen(unsigned long window) {
    testing_support::TrappedXErrors trap(user_.Connection());
    const Atom full = XInternAtom(user_.Connection(), "_NET_WM_STATE_FULLSCREEN", False);
    const std::vector<unsigned long> state =
        testing_support::WindowItems(user_.Connection(), window, "_NET_WM_STATE", XA_ATOM);
    return std::find(state.begin(), state.end(), full) != state.end();
  }
  // The game window covers the whole screen, as the desktop has it shown.
  bool CoversTheScreen() {
    if (!FindGame(&window_)) return false;
    if (window_.x != 0 || window_.y != 0 || window_.width != kScreenW || window_.height != kScreenH) return false;
    return row_.desktop == Desktop::kBare || ManagerShowsItFullScreen(window_.id);
  }
  bool HasTheKeys() {
    return row_.desktop == Desktop::kBare ? user_.FocusedTitle() == kGameTitle : taskbar_.Focused() == window_.id;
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
    return testing_support::WaitForDrawnFrames(game, user_, window_, 2) && user_.Key(key) &&
           game.WaitFor(kGuard, done);
  }
  bool CursorIs(GameProcess& game, CursorSeen seen) {
    return game.WaitFor(kGuard, [&] { return CursorNow(user_.Connection()) == seen; });
  }
  // The window covers the screen with the picture 1280x960 at 0,32 on
  // black, the title drawn, the keys on the game and the cursor hidden over it.
  void ExpectTheTitleFullScreen(GameProcess& game) {
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return CoversTheScreen(); }))
        << "the game window does not cover the screen: " << window_.width << "x" << window_.height << " at "
        << window_.x << "," << window_.y;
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

INSTANTIATE_TEST_SUITE_P(Rows, FullScreenGame, ::testing::ValuesIn(kRows), RowName);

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

}  // namespace
