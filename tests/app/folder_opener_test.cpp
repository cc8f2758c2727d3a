// V in the replay list opens the replay folder in the file manager through
// xdg-open, run as its own program with the folder as its one argument. When
// xdg-open is not installed, or ends in failure, the player is told (the box,
// on a headless run's error output, and the report line), once, while the
// game plays on. The game ignores SIGPIPE; xdg-open gets it as the game was
// given it.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/game_program.h"
#include "support/temp_dir.h"
#include "support/text_parts.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::AsErrorOutput;
using testing_support::Count;
using testing_support::ReadAll;
using testing_support::WriteAll;

// From the title to the replay list (its fifth entry), then V; the list
// stays until the test ends the run.
constexpr const char* kScript = R"(wait scene title
press DOWN
press DOWN
press DOWN
press DOWN
press Z
wait scene replays
press V
wait frames 100000000
)";

constexpr const char* kNotOpened = "をファイルマネージャーで開けませんでした。";

TEST(FolderOpener, TheReplayListTellsWhenTheFolderCannotBeOpened) {
  testing_support::TempDir dir;
  dir.ChangeInto();
  testing_support::WriteDemoPlayFolder();
  testing_support::WriteNoAskBootData();
  WriteAll("user_data/rpl4/a.rpl4_988", "");  // a list of one entry
  WriteAll("steps.txt", kScript);
  fs::create_directories("nothing");
  // A stand-in for xdg-open that writes down its arguments and the signals it
  // was started with ignored (with shell built-ins only: PATH holds nothing
  // else), and fails.
  WriteAll("failing/xdg-open",
           "#!/bin/sh\n"
           "printf '%s\\n' \"$#\" \"$@\" > \"" +
               dir.str() +
               "/args.txt\"\n"
               "while read -r key value; do [ \"$key\" = SigIgn: ] && echo \"$value\"; done\\\n"
               "  < /proc/$$/status > \"" +
               dir.str() +
               "/ignored.txt\"\n"
               "exit 1\n");
  fs::permissions("failing/xdg-open", fs::perms::owner_all);
  const std::string failed = "xdg-open が終了コード 1 で失敗しました。";
  const struct {
    const char* name;
    const char* path;  // PATH
    std::string why;   // the cause told
    bool pipesIgnored;  // the game started with SIGPIPE ignored, else at its default action
  } cases[] = {
      {"xdg-open not installed", "nothing",
       "フォルダを開くプログラム xdg-open がありません（Debian では xdg-utils パッケージに入っています）。", false},
      {"xdg-open fails", "failing", failed, false},
      {"xdg-open fails, the game started with SIGPIPE ignored", "failing", failed, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("Report_Game.txt");
    fs::remove("ignored.txt");
    const std::string path = (dir.path() / c.path).string();
    testing_support::GameProcess game("", [&] {
      return testing_support::ExecGameProgram({"-headless", "-script", "steps.txt"}, {{"PATH", path}}, "errors.txt",
                                              c.pipesIgnored);
    });
    ASSERT_TRUE(game.Started());
    const bool told =
        game.WaitFor(120, [] { return ReadAll("Report_Game.txt").find(kNotOpened) != std::string::npos; });
    ::kill(game.Pid(), SIGTERM);
    ASSERT_TRUE(game.WaitForEnd(60));
    EXPECT_TRUE(told) << ReadAll("errors.txt");
    // The game played on until the close request: closed in order, its
    // script's last step left.
    EXPECT_EQ(game.ExitCode(), 3);
    const std::string folder = (dir.path() / "user_data" / "rpl4").string();
    const std::string box = "「" + folder + "」" + kNotOpened + "\n" + c.why;
    EXPECT_EQ(Count(ReadAll("errors.txt"), AsErrorOutput(box)), 1) << ReadAll("errors.txt");
    EXPECT_EQ(Count(ReadAll("Report_Game.txt"), kNotOpened), 1);
    if (c.why != failed) continue;
    // The stand-in got SIGPIPE as the game was given it.
    const std::string ignored = ReadAll("ignored.txt");
    ASSERT_FALSE(ignored.empty());
    EXPECT_EQ((std::stoull(ignored, nullptr, 16) >> (SIGPIPE - 1)) & 1, c.pipesIgnored ? 1u : 0u) << ignored;
  }
  // The stand-in was given the replay folder as its one argument.
  const std::string args = ReadAll("args.txt");
  ASSERT_EQ(args.rfind("1\n", 0), 0u) << args;
  ASSERT_EQ(args.back(), '\n');
  EXPECT_TRUE(fs::equivalent(args.substr(2, args.size() - 3), "user_data/rpl4")) << args;
}

}  // namespace
