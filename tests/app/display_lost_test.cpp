// The display going away under a running program (its X server ends): the
// window system's library would end the process through exit(), running the
// exit handlers and destructors under the live game thread. The program writes
// its report line, ends its threads, saves the player's files as a normal
// close does and ends at once instead, with its own exit code. The program
// runs in a child started as the game's process starts: its writes to the
// ended server's connection fail as the game's do (SIGPIPE ignored), where a
// child with SIGPIPE at its default action was now and then ended by it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/boot/boot_data.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/win_main.h"
#include "foundation/fatal.h"
#include "foundation/record_file.h"
#include "platform/audio/audio.h"
#include "platform/window/display_lost.h"
#include "project/player_settings.h"
#include "project/progress_globals.h"
#include "project/project_paths.h"
#include "support/child_of_test.h"
#include "support/own_x_server.h"
#include "support/temp_dir.h"
#include "support/wall_clock.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

// The title leaves at once for the options, where the game thread runs its
// frames, changes what the player's files hold and says so in a file, with
// how SIGPIPE stands in the program's process.
class cLeaveTitleScene : public cScene {
 public:
  void Run() override { g_SceneMgr.m_nScene = kSceneOption; }
};
class cRunningScene : public cScene {
 public:
  void Run() override {
    if (++m_nFrames != 3) return;
    g_FreeData.m_nLastRow = 7;
    g_ReplayInfo.m_nSortOrder = 2;
    struct sigaction pipe {};
    ::sigaction(SIGPIPE, nullptr, &pipe);
    std::ofstream("running") << (pipe.sa_handler == SIG_IGN ? "SIGPIPE ignored" : "SIGPIPE not ignored");
  }
  int m_nFrames = 0;
};
cScene* MakeLeaveTitle(iStageLink**) { return new cLeaveTitleScene; }
cScene* MakeRunning(iStageLink**) { return new cRunningScene; }

TEST(DisplayLost, SavesThePlayersFilesAndEndsWithoutExitHandlers) {
  testing_support::OwnXServer server(640, 480);
  if (server.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
  testing_support::TempDir dir;
  dir.ChangeInto();
  builder::cProjectBuilder p;
  p.Write(fs::current_path(), "data");
  builder::WriteDemoMedia(fs::current_path());
  testing_support::WriteAll("System.ini", "WindowMode=1\nExit\n");
  fs::create_directories("user_data");
  nDataVersion = DATA_VERSION;
  cBootData boot;
  boot.m_nDrawMode = 1;
  boot.m_bNoAsk = 1;
  ASSERT_EQ(boot.SaveFile(kBootDataFile), 1);

  const pid_t child = testing_support::ForkGameChildOfTest();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::atexit([] { std::ofstream("exit_handlers_ran") << "x"; });
    ::setenv("DISPLAY", server.Display().c_str(), 1);
    plat::AudioOpen(plat::AudioBackend::Null);
    SetSceneFactory(kSceneTitle, MakeLeaveTitle);
    SetSceneFactory(kSceneOption, MakeRunning);
    const char* args[] = {"game"};
    AppOptions options;
    options.installBoxes = false;
    std::exit(100 + AppMain(1, args, options));  // the program went on without its display
  }
  const bool running = testing_support::WaitUntil(30, [] { return fs::exists("running"); });
  server.Stop();
  int status = 0;
  const bool ended = testing_support::WaitForChildEnd(child, 30, &status);
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  ASSERT_TRUE(running) << "the program never ran its frames";
  EXPECT_EQ(testing_support::ReadAll("running"), "SIGPIPE ignored") << "the child did not start as the game starts";
  ASSERT_TRUE(ended) << "the program did not end without its display";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), plat::kDisplayLostExitCode);
  EXPECT_FALSE(fs::exists("exit_handlers_ran"));
  EXPECT_NE(testing_support::ReadAll("Report_Game.txt").find("ディスプレイとの接続が切れたため終了します"),
            std::string::npos);
  // Saved by the game's close, with what the game thread last set.
  cFreeData free;
  ASSERT_EQ(free.LoadFile(PathTable[PATH_FREE_DATA]), 1);
  EXPECT_EQ(free.m_nLastRow, 7);
  cReplayInfo replays;
  ASSERT_EQ(replays.LoadFile(PathTable[PATH_REPLAY_DATA]), 1);
  EXPECT_EQ(replays.m_nSortOrder, 2);
}

}  // namespace
