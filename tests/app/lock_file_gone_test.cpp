// The real game program, headless, started a second time in the folder of a
// running first copy whose Game.lock was taken away meanwhile (removed, a link
// or a folder in its place, the folder reached through a link): the second
// copy still finds the first and asks (headless answers no, so it leaves with
// code 1), the first plays on and closes in order, and the file the link
// named keeps its bytes.
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "support/game_program.h"
#include "support/temp_dir.h"
#include "support/text_parts.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;

constexpr const char* kQuestion = "既に起動しています。";

// Waits (at most a minute) until the copy has taken the lock: Game.lock names it.
bool WaitForLockNote(testing_support::GameProgram& copy) {
  const std::string note = std::to_string(copy.Pid()) + "\n";
  for (const std::time_t end = std::time(nullptr) + 60; std::time(nullptr) < end && copy.Running();
       ::usleep(20000))
    if (ReadAll("Game.lock") == note) return true;
  return false;
}

TEST(LockFileGone, SecondCopyStillFindsTheFirstAndAsks) {
  testing_support::TempDir root;
  root.ChangeInto();
  const fs::path game = root.path() / "game", linked = root.path() / "linked", mine = root.path() / "mine.txt";
  fs::create_directory(game);
  fs::create_directory_symlink(game, linked);
  testing_support::WriteAll(mine, "mine\n");
  fs::current_path(game);
  testing_support::WriteDemoPlayFolder();
  testing_support::WriteNoAskBootData();

  testing_support::GameProgram first({"-headless", "-frames", "100000000"}, (root.path() / "first.txt").string());
  ASSERT_TRUE(WaitForLockNote(first)) << "the first copy did not start";

  const struct {
    const char* name;
    std::function<void()> takeAway;
    fs::path where;  // the folder the second copy is started in
  } cases[] = {
      {"removed", [] { fs::remove("Game.lock"); }, game},
      {"a link in its place", [&] { fs::create_symlink(mine, "Game.lock"); }, game},
      {"a folder in its place", [] { fs::create_directory("Game.lock"); }, game},
      {"removed, the folder reached through a link", [] { fs::remove("Game.lock"); }, linked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("Game.lock");
    c.takeAway();
    fs::current_path(c.where);
    const auto second = testing_support::RunGameProgram({"-headless", "-frames", "30"});
    fs::current_path(game);
    EXPECT_EQ(second.exitCode, 1) << second.errors;
    EXPECT_NE(second.errors.find(testing_support::AsErrorOutput(kQuestion)), std::string::npos) << second.errors;
    ASSERT_TRUE(first.Running()) << "the second copy closed the first";
  }
  EXPECT_EQ(ReadAll(mine), "mine\n");

  ::kill(first.Pid(), SIGTERM);
  const auto end = first.Wait(60);
  EXPECT_EQ(end.exitCode, 0) << end.errors;
}

}  // namespace
