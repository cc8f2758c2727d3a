// The game program run headless as a build pipeline runs it: the command
// line's digest goes where it names (outside the project folder too), a
// script's files (its digests and shots) stay inside it, and nothing is
// written through a link; a report in the place of a link is made a plain
// file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/game_program.h"
#include "support/own_x_server.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::RunGameProgram;
using testing_support::WriteAll;

class CommandLinePaths : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.ChangeInto();
    fs::create_directory("game");
    fs::current_path("game");
    testing_support::WriteDemoPlayFolder();
    testing_support::WriteNoAskBootData();
    WriteAll(mine_, "mine\n");
  }
  // Back in the folder the test started from (TempDir goes back from it).
  void TearDown() override { fs::current_path(root_.path()); }

  // A stage played headless for a few frames, with the switches given; a
  // digest has a line for every frame of the stage.
  static testing_support::GameProgramResult Play(std::vector<std::string> args) {
    args.insert(args.begin(), {"-headless", "-stage", "data\\stg4\\Stage1.stg4", "-frames", "40", "-digest-text"});
    return RunGameProgram(args);
  }
  static bool HasPlayLines(const fs::path& digest) { return ReadAll(digest).find(" heroes=1 ") != std::string::npos; }

  testing_support::TempDir root_;                        // holds the project folder "game"
  const fs::path mine_ = root_.path() / "mine.txt";      // a file of the person's own, outside
};

TEST_F(CommandLinePaths, CommandLineDigestGoesWhereItNamesOutsideTheFolderToo) {
  const fs::path absolute = root_.path() / "out" / "digest.txt";
  fs::create_directories(absolute.parent_path());
  WriteAll(absolute, "an older digest, replaced\n");
  for (const std::string& where : {absolute.string(), std::string("..\\out\\relative.txt")}) {
    SCOPED_TRACE(where);
    const auto result = Play({"-digest", where});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
  }
  EXPECT_TRUE(HasPlayLines(absolute)) << ReadAll(absolute);
  EXPECT_EQ(ReadAll(absolute).find("older"), std::string::npos);
  EXPECT_TRUE(HasPlayLines(root_.path() / "out" / "relative.txt"));
}

TEST_F(CommandLinePaths, CommandLineDigestIsNeverWrittenThroughALink) {
  for (bool symbolic : {true, false}) {
    SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
    fs::remove("digest.txt");
    if (symbolic)
      fs::create_symlink(mine_, "digest.txt");
    else
      fs::create_hard_link(mine_, "digest.txt");
    const auto result = Play({"-digest", "digest.txt"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.errors.find("the digest digest.txt cannot be written: it is a link, never written through"),
              std::string::npos)
        << result.errors;
    EXPECT_EQ(ReadAll(mine_), "mine\n");
  }
}

// A script's file outside the project folder (up out of it, or through a
// folder linked out of it) fails its step and is not written. Each step is a
// test of its own.
struct OutsideStep {
  const char* step;
  const char* written;  // where it would land, in the folder above the project's
};

class CommandLinePathsOutside : public CommandLinePaths, public ::testing::WithParamInterface<OutsideStep> {};

TEST_P(CommandLinePathsOutside, ScriptFilesStayInsideTheProjectFolder) {
  fs::create_directory_symlink(root_.path(), "linked_out");
  WriteAll("steps.txt", std::string("wait frames 5\n") + GetParam().step + "\n");
  const auto result = Play({"-script", "steps.txt"});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_NE(result.errors.find("it lies outside the project folder, where a script writes nothing"), std::string::npos)
      << result.errors;
  EXPECT_FALSE(fs::exists(root_.path() / GetParam().written));
}

INSTANTIATE_TEST_SUITE_P(Steps, CommandLinePathsOutside,
                         ::testing::Values(OutsideStep{"digest ..\\script_digest.txt", "script_digest.txt"},
                                           OutsideStep{"digest linked_out\\script_digest.txt", "script_digest.txt"},
                                           OutsideStep{"shot ..\\shot.bmp", "shot.bmp"},
                                           OutsideStep{"shot linked_out\\shot.bmp", "shot.bmp"}));

// An absolute path inside the folder is inside.
TEST_F(CommandLinePaths, ScriptFilesStayInsideTheProjectFolder) {
  WriteAll("steps.txt", "digest " + (fs::current_path() / "inside.txt").string() + "\nwait frames 20\n");
  const auto inside = Play({"-script", "steps.txt"});
  EXPECT_EQ(inside.exitCode, 0) << inside.errors;
  EXPECT_TRUE(HasPlayLines("inside.txt"));
}

// A script's digest and shot (a window run's shot: its window file too) are
// never written through a link in their place, symbolic, dangling or hard:
// the step fails naming the file as a link, and what it links to is left as
// it was (a dangling link's target is not made). One test for each step, so
// that each ends in good time on a loaded machine.
struct LinkedStep {
  const char* step;
  const char* link;  // the file in the link's place
  bool window;
};

class CommandLinePathsLinked : public CommandLinePaths, public ::testing::WithParamInterface<LinkedStep> {};

TEST_P(CommandLinePathsLinked, ScriptFilesAreNeverWrittenThroughALink) {
  const LinkedStep& s = GetParam();
  std::unique_ptr<testing_support::OwnXServer> server;
  if (s.window) {
    server = std::make_unique<testing_support::OwnXServer>(640, 480);
    ASSERT_FALSE(server->Display().empty()) << "no X server of its own (Xvfb)";
  }
  const fs::path nowhere = root_.path() / "nowhere.bmp";
  enum class Link { Symbolic, Dangling, Hard };
  for (Link kind : {Link::Symbolic, Link::Dangling, Link::Hard}) {
    static const char* const kKinds[] = {" a symbolic link", " a dangling link", " a hard link"};
    SCOPED_TRACE(std::string(s.step) + (s.window ? " in a window, " : ", ") + s.link + kKinds[int(kind)]);
    for (const char* file : {"d.txt", "s.bmp", "w.bmp", "w.window.bmp"}) fs::remove(file);
    if (kind == Link::Symbolic) fs::create_symlink(mine_, s.link);
    if (kind == Link::Dangling) fs::create_symlink(nowhere, s.link);
    if (kind == Link::Hard) fs::create_hard_link(mine_, s.link);
    WriteAll("steps.txt", std::string("wait frames 5\n") + s.step + "\nwait frames 5\n");
    std::vector<std::string> args = {"-stage", "data\\stg4\\Stage1.stg4", "-frames", "40", "-script", "steps.txt"};
    if (!s.window) args.insert(args.begin(), "-headless");
    const auto result = RunGameProgram(args, {{"DISPLAY", server ? server->Display() : ""}});
    EXPECT_EQ(result.exitCode, 3) << result.errors;
    const std::string what = std::string(s.step).rfind("digest", 0) == 0 ? "the digest" : "the frame";
    EXPECT_NE(result.errors.find(what + " cannot be written to " + s.link + ": it is a link, never written through"),
              std::string::npos)
        << result.errors;
    EXPECT_EQ(ReadAll(mine_), "mine\n");
    EXPECT_FALSE(fs::exists(nowhere));
    EXPECT_TRUE(kind == Link::Hard ? fs::hard_link_count(s.link) == 2 : fs::is_symlink(s.link));
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, CommandLinePathsLinked,
                         ::testing::Values(LinkedStep{"digest d.txt", "d.txt", false},
                                           LinkedStep{"shot s.bmp", "s.bmp", false},
                                           LinkedStep{"shot w.bmp", "w.bmp", true},
                                           LinkedStep{"shot w.bmp", "w.window.bmp", true}));

// A report in the place of a link is made a plain file of its own: the start
// goes on and the linked file keeps its bytes.
TEST_F(CommandLinePaths, ReportInPlaceOfALinkIsMadeAPlainFile) {
  fs::create_symlink(mine_, "Report_Game.txt");
  const auto result = Play({});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("Report_Game.txt")));
  EXPECT_EQ(ReadAll("Report_Game.txt").rfind("App : ver 988\r\n", 0), 0u);
  EXPECT_EQ(ReadAll(mine_), "mine\n");
}

}  // namespace
