// The game window destroyed by another program (any client of the X server
// may destroy any window; this one keeps its connection open), under openbox
// and on a bare X server, at the title and in a stage (where the close box
// would ask the quit question). The built game started as a player starts
// it notices and closes by itself in order, as on the system's close
// request: no question, exit code 0, its lock file gone, the player's files
// saved, and the window's place (unknown) not saved. SIGTERM sent right after
// the window went ends it so too. A wait of SDL's for a notice of the window
// that never comes would hold the program for good; an X error handler
// other than the program's would end it at the first request about the
// window refused (exit code 1).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "support/game_process.h"
#include "support/game_program.h"
#include "support/game_windows.h"
#include "support/other_client.h"
#include "support/own_window_manager.h"
#include "support/own_x_server.h"
#include "support/taskbar.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "support/x_input.h"

namespace {

namespace fs = std::filesystem;

using testing_support::GameProcess;
using testing_support::kGameTitle;
using testing_support::kGameWidth;
using testing_support::kGuard;
using testing_support::XInput;

// A close in order on a loaded machine, at most (the game's own close takes
// well under a second).
constexpr double kCloseBound = 15;

enum class Desktop { kOpenbox, kBare };
enum class Where { kTitle, kStage };
struct Row {
  Desktop desktop;
  Where where;
  bool sigterm;  // SIGTERM right after the window went
};
const Row kRows[] = {
    {Desktop::kOpenbox, Where::kTitle, false}, {Desktop::kOpenbox, Where::kStage, false},
    {Desktop::kBare, Where::kTitle, false},    {Desktop::kBare, Where::kStage, false},
    {Desktop::kOpenbox, Where::kTitle, true},  {Desktop::kOpenbox, Where::kStage, true},
};
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return std::string(info.param.desktop == Desktop::kOpenbox ? "Openbox" : "Bare") +
         (info.param.where == Where::kTitle ? "_AtTheTitle" : "_InAStage") + (info.param.sigterm ? "_ThenSIGTERM" : "");
}

class WindowDestroyedFromOutside : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    if (row_.desktop == Desktop::kOpenbox) {
      manager_ = std::make_unique<testing_support::OwnWindowManager>(server_.Display());
      if (!manager_->Installed()) GTEST_SKIP() << manager_->Why();
      ASSERT_TRUE(manager_->Running()) << manager_->Why();
    }
    ASSERT_TRUE(user_.Ok()) << "no XTest on " << server_.Display();
    ASSERT_TRUE(taskbar_.Ok());
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    // Direct3D chosen in System.ini: no drawing-mode question.
    testing_support::SetSystemIniValues({{"Direct3D", "1"}, {"WindowMode", "1"}});
  }

  // The game window shown (framed by the manager, if any): its client area.
  bool FindGame(XInput::Shown* window) {
    if (row_.desktop == Desktop::kBare) return user_.FindShown(kGameTitle, window) && window->width >= kGameWidth;
    testing_support::Taskbar::Client c;
    if (!taskbar_.Find(kGameTitle, &c) || !c.viewable || c.area.width < kGameWidth) return false;
    *window = c.area;
    return true;
  }
  // The row of the title's menu its cursor is on (-1 for none), where the
  // game window is now.
  int TitleRow() {
    user_.PlaceNow(&window_);
    return testing_support::TitleMenuRow(user_, window_);
  }
  // The title's menu shown, with the keys (the manager's activation; on a
  // bare server the window took them as it was shown).
  void StartToTheTitle(GameProcess& game) {
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return FindGame(&window_) && TitleRow() == 0; }))
        << "the title did not show";
    if (row_.desktop == Desktop::kOpenbox) {
      ASSERT_TRUE(taskbar_.Activate(window_.id));
    }
    const auto keysHere = [&] {
      return row_.desktop == Desktop::kOpenbox ? taskbar_.Focused() == window_.id
                                               : testing_support::KeyboardFocus(user_.Connection()) == window_.id;
    };
    ASSERT_TRUE(game.WaitFor(kGuard, keysHere)) << "the game window did not get the keys";
  }
  // From the title down to the challenge list and into its stage.
  void EnterTheChallengeStage(GameProcess& game) {
    for (int row : {1, 2})
      ASSERT_TRUE(testing_support::TapAndSee(game, user_, window_, "Down", [&] { return TitleRow() == row; }))
          << "the title took no Down";
    user_.Key("z");
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return TitleRow() < 0 && testing_support::DemoListShown(user_, window_); }))
        << "the challenge list did not show";
    user_.Key("z");
    ASSERT_TRUE(game.WaitFor(kGuard, [&] { return user_.PlaceNow(&window_) && testing_support::DemoStageShown(user_, window_); }))
        << "the stage did not show";
  }


  const Row row_ = GetParam();
  testing_support::OwnXServer server_{1280, 1024};
  std::unique_ptr<testing_support::OwnWindowManager> manager_;
  testing_support::TempDir dir_;
  XInput user_{server_.Display()};
  testing_support::Taskbar taskbar_{server_.Display()};
  XInput::Shown window_;
  // Another program, which destroys the window and keeps its connection.
  testing_support::OtherClient other_{server_.Display()};
};

TEST_P(WindowDestroyedFromOutside, TheGameClosesInOrderByItself) {
  for (const char* file : {"user_data/Replay.dat", "user_data/Free.dat", "user_data/Window.dat"})
    ASSERT_FALSE(fs::exists(file)) << file << " is there before the start";
  const std::string errors = dir_.str() + "/errors.txt";
  GameProcess game(server_.Display(), [errors] { return testing_support::ExecGameProgram({}, {}, errors); });
  ASSERT_NO_FATAL_FAILURE(StartToTheTitle(game));
  if (row_.where == Where::kStage) {
    ASSERT_NO_FATAL_FAILURE(EnterTheChallengeStage(game));
  }

  ASSERT_TRUE(other_.Destroy(window_.id)) << "the window was not there to destroy";
  if (row_.sigterm) ::kill(game.Pid(), SIGTERM);
  // The close under way within the bound: it saves the player's files. The
  // end of a sanitized process (its leak check) takes longer on a loaded machine.
  EXPECT_TRUE(game.WaitFor(kCloseBound, [] { return fs::exists("user_data/Replay.dat"); }))
      << "the game did not close without its window";
  ASSERT_TRUE(game.WaitForEnd(kGuard)) << "the game did not end without its window";
  EXPECT_EQ(game.ExitCode(), 0) << testing_support::ReadAll(errors);
  EXPECT_FALSE(fs::exists("Game.lock"));
  // Saved by the close (the folder had none before), but for the window's place.
  EXPECT_TRUE(fs::exists("user_data/Replay.dat"));
  EXPECT_TRUE(fs::exists("user_data/Free.dat"));
  EXPECT_FALSE(fs::exists("user_data/Window.dat")) << "the place of a window that has gone was saved";
  if (!row_.sigterm) {
    EXPECT_NE(testing_support::ReadAll("Report_Game.txt").find("ウインドウが他のプログラムに破棄されたため終了します"),
              std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowDestroyedFromOutside, ::testing::ValuesIn(kRows), RowName);

}  // namespace
