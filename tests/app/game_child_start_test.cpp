// A test's child that runs the program starts as the game's process starts
// (testing_support::ForkGameChildOfTest): a write the running program makes
// into a pipe whose reader has gone (as the window system's write to an X
// server the test has just ended) fails, and the program goes on to its
// orderly close, as the game does, instead of being ended by SIGPIPE.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "app/scene/scene.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "platform/core/messages.h"
#include "support/child_of_test.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

int g_closedPipe = -1;

// On its third frame the title writes into the pipe and says how the write
// went; on its fourth it presses Escape, which closes the program.
class cClosedPipeTitle : public cScene {
 public:
  void Run() override {
    if (++m_nFrames == 3) {
      const char byte = 'x';
      const bool failed = ::write(g_closedPipe, &byte, 1) < 0 && errno == EPIPE;
      testing_support::WriteAll("write.txt", failed ? "failed with EPIPE" : "did not fail with EPIPE");
    }
    if (m_nFrames == 4) plat::PostMessage(hMainWnd, plat::WM_KEYDOWN, 0x1B, 0);
  }
  int m_nFrames = 0;
};
cScene* MakeClosedPipeTitle(iStageLink**) { return new cClosedPipeTitle; }

TEST(GameChildOfTest, AWriteIntoAPipeWithoutReaderFailsAndTheProgramGoesOn) {
  testing_support::TempDir dir;
  dir.ChangeInto();
  builder::cProjectBuilder p;
  p.System().m_strTitle = "Closed Pipe";
  p.Write(fs::current_path(), "data");
  builder::WriteDemoMedia(fs::current_path());
  testing_support::WriteNoAskBootData();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  const pid_t child = testing_support::ForkGameChildOfTest();
  ASSERT_GE(child, 0);
  if (child == 0) {
    g_closedPipe = fds[1];
    testing_support::StartRecordingBoxes();
    SetSceneFactory(kSceneTitle, MakeClosedPipeTitle);
    ::_exit(testing_support::RunHeadless());
  }
  ::close(fds[1]);
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 3000 && !ended; ++i) {  // 60 s at most on a loaded machine
    ended = ::waitpid(child, &status, WNOHANG) == child;
    if (!ended) ::usleep(20000);
  }
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  ASSERT_TRUE(ended) << "the program did not close";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(testing_support::ReadAll("write.txt"), "failed with EPIPE");
}

}  // namespace
