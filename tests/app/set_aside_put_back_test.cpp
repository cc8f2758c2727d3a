// A save the player asks for over a refused Option.dat (leaving the options
// screen), in the game program, on a file system that refuses every rename
// once the refused file has its set-aside name (the file system shim
// preloaded: as a file system turned read-only right then). The new file
// cannot take the name, and the old one must get it back: a copy under the
// aside name (no hard links) is removed and Option.dat is as it was; a folder
// renamed away cannot be renamed back, and the player is told where it is, in
// a box and in the report. And without hard links, the copy of the refused
// file removed by another program the moment before it takes its aside name:
// the save fails and says that the old file could not be kept, and
// Option.dat keeps its bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/file_system_shim.h"
#include "app/options_script.h"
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

const char kFailed[] = "user_data/Option.dat の保存に失敗しました。";

struct Case {
  const char* what;
  bool folder;   // a folder in Option.dat's place, else damaged bytes
  bool noLinks;  // link() refused too
  const char* told;  // what the report and box say of the old file after kFailed
};

TEST(SetAsideRenamesRefused, TheOldFileGetsItsNameBackOrThePlayerIsToldWhereItIs) {
  const std::string damaged = "\xDC\x03";  // no whole version
  const Case cases[] = {
      {"damaged bytes, no hard links", false, true, "以前のファイルはそのまま残っています。"},
      {"a folder", true, false, "以前のファイルは user_data/Option.dat.damaged に名前を変えて残っています。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    dir.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::WriteNoAskBootData();
    WriteAll("script.txt", testing_support::kOptionsAndOutScript);
    if (c.folder)
      WriteAll("user_data/Option.dat/kept.txt", "the player's");
    else
      WriteAll("user_data/Option.dat", damaged);
    std::vector<std::pair<std::string, std::string>> switches{{"FILE_SHIM_RENAMES_REFUSED_AFTER", "Option.dat.damaged"}};
    if (c.noLinks) switches.emplace_back("FILE_SHIM_NO_LINKS", "1");

    const auto run = testing_support::RunGameProgram({"-headless", "-script", "script.txt"},
                                                     testing_support::FileSystemShim(switches));
    const std::string report = ReadAll("Report_Game.txt");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const std::string told = std::string(kFailed) + c.told;
    EXPECT_EQ(Count(report, told), 1) << report;
    if (c.folder) {
      EXPECT_EQ(Count(run.errors, AsErrorOutput(told)), 1) << run.errors;
      EXPECT_FALSE(fs::exists(fs::symlink_status("user_data/Option.dat")));
      EXPECT_EQ(ReadAll("user_data/Option.dat.damaged/kept.txt"), "the player's");
    } else {
      EXPECT_EQ(ReadAll("user_data/Option.dat"), damaged);
      EXPECT_FALSE(fs::exists(fs::symlink_status("user_data/Option.dat.damaged")));
    }
  }
}

TEST(SetAsideRenamesRefused, ACopyRemovedBeforeItsRenameFailsTheSaveAndTheOldFileStays) {
  const std::string damaged = "\xDC\x03";  // no whole version
  testing_support::TempDir dir;
  dir.ChangeInto();
  testing_support::WriteDemoPlayFolder();
  testing_support::WriteNoAskBootData();
  WriteAll("script.txt", testing_support::kOptionsAndOutScript);
  WriteAll("user_data/Option.dat", damaged);

  const auto run = testing_support::RunGameProgram(
      {"-headless", "-script", "script.txt"},
      testing_support::FileSystemShim(
          {{"FILE_SHIM_NO_LINKS", "1"}, {"FILE_SHIM_GONE_BEFORE_RENAME_TO", "Option.dat.damaged"}}));
  const std::string report = ReadAll("Report_Game.txt");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  // The player is told what failed, in the box and the report: not the
  // folder, which took the other saves.
  const std::string told = std::string(kFailed) +
                           "以前のファイルを別の名前で残せなかったため、新しいファイルは保存していません。"
                           "以前のファイルはそのまま残っています。";
  EXPECT_EQ(Count(report, told), 1) << report;
  EXPECT_EQ(Count(run.errors, AsErrorOutput(told)), 1) << run.errors;
  EXPECT_EQ(Count(run.errors, AsErrorOutput("に書き込めないため")), 0) << run.errors;
  EXPECT_EQ(Count(report, "に書き込めないため"), 0) << report;
  EXPECT_EQ(ReadAll("user_data/Option.dat"), damaged);
  for (const auto& entry : fs::directory_iterator("user_data")) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find(".saving-"), std::string::npos) << name;
    EXPECT_EQ(name.find("Option.dat.damaged"), std::string::npos) << name;
  }
}

}  // namespace
