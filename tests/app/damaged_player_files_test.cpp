// Damaged player files in whole runs of the game program (headless, from a
// key script, in the demo's play folder): each kind of player file, damaged
// as a disk or a person damages it, is driven through the action that reads
// it and then would save it. The run ends in order (exit 0, no fatal close);
// the refused file is told once (a box, on the error output, where the player
// loses something of theirs; a report line always); and it is kept as it was,
// unless the player asked for the save: then the old one lies next to it as
// "<name>.damaged" (".newer" for a newer one) and the new one is written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/options_script.h"
#include "support/game_program.h"
#include "support/temp_dir.h"
#include "support/text_parts.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::AsErrorOutput;
using testing_support::Count;
using testing_support::kOptionsAndOutScript;
using testing_support::ReadAll;
using testing_support::RunGameProgram;
using testing_support::WriteAll;

std::string I32(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  return {char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
}

// The scripts: each reads its files and then makes the save that would write
// them, and ends by the title's exit.
const char kQuit[] =
    "wait scene title\n"
    "press UP\n"
    "press Z\n";
// The free-play list, then the replay list, whose first replay is chosen;
// the close saves Free.dat and Replay.dat.
const char kLists[] =
    "wait scene title\n"
    "press DOWN\n"
    "press DOWN\n"
    "press DOWN\n"
    "press Z\n"
    "wait scene free\n"
    "press X\n"
    "wait scene title\n"
    "press DOWN\n"
    "press Z\n"
    "wait scene replays\n"
    "press Z\n"
    "wait frames 10\n"
    "press X\n"
    "wait scene title\n";
// The replay list, whose first replay is chosen twice; then back to the title.
const char kReplayChosenTwice[] =
    "wait scene title\n"
    "press DOWN\n"
    "press DOWN\n"
    "press DOWN\n"
    "press DOWN\n"
    "press Z\n"
    "wait scene replays\n"
    "press Z\n"
    "wait frames 10\n"
    "press Z\n"
    "wait frames 10\n"
    "press X\n"
    "wait scene title\n";
// The challenge list and its ranking panel, the stage played to its clear
// (which saves Challenge.dat) and registered (F3, which saves c01.rkg).
const char kChallenge[] =
    "wait scene title\n"
    "press DOWN\n"
    "press DOWN\n"
    "press Z\n"
    "wait scene challenge\n"
    "press C\n"
    "wait frames 5\n"
    "press C\n"
    "press Z\n"
    "wait scene stage 900\n"
    "wait state 2\n"
    "hold RIGHT\n"
    "wait state 4 3000\n"
    "release RIGHT\n"
    "wait frames 60\n"
    "press F3\n"
    "wait dialog 102\n"
    "type 1003 ABC\n"
    "click 1000\n"
    "wait ranking\n"
    "press Z\n"
    "press Z\n"
    "wait scene challenge 900\n"
    "press X\n"
    "wait scene title\n"
    "press UP\n"
    "press Z\n";
// Slot 1 chosen to continue, and for a new story (both refused); a new story
// in slot 2, then saved into slot 1 from the world-map menu.
const char kSlots[] =
    "wait scene title\n"
    "press DOWN\n"
    "press Z\n"
    "wait frames 10\n"
    "press Z\n"
    "wait frames 10\n"
    "press X\n"
    "wait frames 10\n"
    "press UP\n"
    "press Z\n"
    "wait frames 10\n"
    "press Z\n"
    "wait frames 10\n"
    "press DOWN\n"
    "press Z\n"
    "wait scene map 900\n"
    "press X\n"
    "wait scene mapmenu\n"
    "press Z\n"
    "wait frames 10\n"
    "press UP\n"
    "press Z\n"
    "wait frames 10\n"
    "press UP\n"
    "press Z\n"
    "wait frames 10\n"
    "press X\n"
    "wait frames 10\n"
    "press UP\n"
    "press Z\n"
    "wait frames 10\n"
    "press UP\n"
    "press Z\n"
    "wait scene title\n"
    "press UP\n"
    "press Z\n";
// The story's first stage: its ranking read on the map and at the stage,
// registered at the clear (F3), the panel shown again on the map (C).
const std::string kStory = std::string(GAME_TEST_DATA) + "/story/run1.txt";

enum class Damage {
  CutHalf,        // cut in its middle
  CutToVersion,   // nothing after its version
  CutLastByte,    // inside its last count or value
  CutFourShort,   // four bytes short (a key configuration without its switch)
  SurplusBlocks,  // its first record's block count 3 higher
  OldSurplus,     // the same in a file of version 900
  SurplusName,    // a ranking's first line stores a second name (two flipped bits)
  Empty,
  Folder,
  Pipe,
  LinkToZero,  // a symbolic link to /dev/zero
  Newer,       // version 989
  StageFile,   // another kind of record file in its place: a stage file
  NoWidth,     // a replay's stage 0 blocks wide (bytes 8 to 11)
  TallStage,   // a replay's stage 65,551 blocks high, not 15 (byte 22 of its height at 20 to 23)
};

// What the tell says after the file's name.
const char* Why(Damage d) {
  switch (d) {
    case Damage::Folder:
    case Damage::Pipe:
    case Damage::LinkToZero: return " はふつうのファイルではないため、読み込めません。";
    case Damage::Newer: return " は新しいバージョンのプログラムで保存されたファイルです。";
    default: return " が壊れています。";
  }
}

// The damaged file's bytes (for the kinds that are plain files).
std::string Damaged(Damage d, const std::string& whole) {
  std::string bytes = whole;
  switch (d) {
    case Damage::CutHalf: return whole.substr(0, whole.size() / 2);
    case Damage::CutToVersion: return whole.substr(0, 4);
    case Damage::CutLastByte: return whole.substr(0, whole.size() - 1);
    case Damage::CutFourShort: return whole.substr(0, whole.size() - 4);
    case Damage::SurplusBlocks: bytes[4] = char(bytes[4] + 3); return bytes;
    case Damage::OldSurplus: return I32(900) + Damaged(Damage::SurplusBlocks, whole).substr(4);
    case Damage::SurplusName:
      // Set, table and first line: the line's string count at byte 44 (1).
      EXPECT_EQ(bytes.at(44), 1);
      bytes[44] = 2;
      return bytes;
    case Damage::Newer: return I32(989) + whole.substr(4);
    case Damage::StageFile: return ReadAll("data/stg4/Stage1.stg4");
    case Damage::NoWidth: bytes.replace(8, 4, I32(0)); return bytes;
    case Damage::TallStage:
      EXPECT_EQ(bytes.substr(20, 4), I32(15));
      bytes[22] = char(bytes[22] + 1);
      return bytes;
    default: return "";
  }
}

void Place(const std::string& path, Damage d, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  fs::remove_all(path);
  if (d == Damage::Folder) {
    fs::create_directories(fs::path(path) / "inside");
  } else if (d == Damage::Pipe) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  } else if (d == Damage::LinkToZero) {
    fs::create_symlink("/dev/zero", path);
  } else {
    WriteAll(path, bytes);
  }
}

// True when what lies at path is the damaged file as it was placed.
bool StillPlaced(const std::string& path, Damage d, const std::string& bytes) {
  const fs::file_status link = fs::symlink_status(path);
  switch (d) {
    case Damage::Folder: return fs::is_directory(link) && fs::exists(fs::path(path) / "inside");
    case Damage::Pipe: return fs::is_fifo(link);
    case Damage::LinkToZero: return fs::is_symlink(link) && fs::read_symlink(path) == "/dev/zero";
    default: return fs::is_regular_file(link) && ReadAll(path) == bytes;
  }
}

// The player's files as a clean play leaves them, written once for every case.
std::map<std::string, std::string> g_pristine;

class DamagedPlayerFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testing_support::TempDir dir;
    dir.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::WriteNoAskBootData();
    for (const std::string& script : {std::string(kChallenge), std::string(kOptionsAndOutScript), ReadAll(kStory)}) {
      WriteAll("script.txt", script);
      const auto run = RunGameProgram({"-headless", "-script", "script.txt"});
      ASSERT_EQ(run.exitCode, 0) << run.errors;
    }
    for (const auto& entry : fs::recursive_directory_iterator("user_data"))
      if (entry.is_regular_file()) g_pristine[entry.path().string()] = ReadAll(entry.path());
    // The key configuration is only ever the player's own: arrows and the
    // letters, switched on.
    std::string keys;
    for (int code : {37, 39, 38, 40, int('Z'), int('X'), int('C'), int('V'), int('A'), int('S'), int('D'), int('F')})
      keys += I32(8) + std::string{char(code), 0, 0, 0};
    g_pristine["user_data/KeyConfig.dat"] = keys + I32(12) + I32(1) + I32(1);
    // Nor is the window's place ever a headless run's: at 200%, at (300, 200).
    g_pristine["user_data/Window.dat"] =
        I32(988) + I32(5) + I32(300) + I32(200) + I32(1280) + I32(960) + I32(0) + I32(0);
  }
  void SetUp() override { root_.ChangeInto(); }
  void TearDown() override { fs::current_path(root_.path()); }

  struct Case {
    const char* path;  // the player's file, as the report names it
    Damage damage;
    const char* script;       // a script, or the story's file (kStory)
    bool box;                 // told in a box as well as the report
    bool setAside;            // the script's save is the player's own: the file is set aside and written anew
    std::string bytes = {};   // the damaged bytes when not made from the pristine file
    bool readerGone = false;  // the error output goes into a pipe whose reader has gone: the box is lost
    int boxes = 1;            // the boxes told (the player's choices of the file)
  };

  // One start of the game in a fresh play folder holding the damaged file.
  static void Check(const Case& c) {
    SCOPED_TRACE(std::string(c.path) + " damage " + std::to_string(int(c.damage)));
    fs::remove_all("play");
    fs::create_directory("play");
    fs::current_path("play");
    testing_support::WriteDemoPlayFolder();
    testing_support::WriteNoAskBootData();
    const std::string bytes = c.bytes.empty() ? Damaged(c.damage, g_pristine.at(c.path)) : c.bytes;
    Place(c.path, c.damage, bytes);
    if (c.script == kStory)
      fs::copy_file(kStory, "script.txt");
    else
      WriteAll("script.txt", c.script);

    const std::vector<std::string> args = {"-headless", "-script", "script.txt"};
    const auto run = c.readerGone ? testing_support::RunGameProgramIntoClosedPipe(args) : RunGameProgram(args);
    const std::string report = ReadAll("Report_Game.txt");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(Count(report, "err V["), 0);
    const std::string told = std::string(c.path) + Why(c.damage);
    EXPECT_EQ(Count(run.errors, AsErrorOutput(told)), c.box && !c.readerGone ? c.boxes : 0) << run.errors;
    EXPECT_EQ(Count(report, told), 1) << report;

    const std::string aside = std::string(c.path) + (c.damage == Damage::Newer ? ".newer" : ".damaged");
    if (c.setAside) {
      EXPECT_TRUE(StillPlaced(aside, c.damage, bytes)) << aside;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.path)));
      EXPECT_EQ(ReadAll(c.path).substr(0, 4), I32(988));
      EXPECT_EQ(Count(report, std::string(c.path) + " を " + aside + " に名前を変えて残し、新しく保存します。"), 1);
    } else {
      EXPECT_TRUE(StillPlaced(c.path, c.damage, bytes));
      EXPECT_FALSE(fs::exists(fs::symlink_status(aside))) << aside;
    }
    fs::current_path("..");
  }
  testing_support::TempDir root_;
};

TEST_F(DamagedPlayerFiles, OptionsAreKeptUntilThePlayerLeavesTheOptionsScreen) {
  for (Damage d : {Damage::SurplusBlocks, Damage::Pipe, Damage::Newer, Damage::StageFile})
    Check({"user_data/Option.dat", d, kOptionsAndOutScript, true, true});

  // Cut before its ranking name, with every value changed: nothing of what
  // was read is taken, and the options screen saves the defaults.
  const std::string cut = I32(988) + I32(8) + I32(0) + I32(5) + I32(3) + I32(2) + I32(1) + I32(2) + I32(1) + I32(4);
  Check({"user_data/Option.dat", Damage::CutLastByte, kOptionsAndOutScript, true, true, cut});
  const std::string defaults = I32(988) + I32(8) + I32(1) + I32(0) + I32(7) + I32(7) + I32(0) + I32(0) + I32(0) +
                               I32(21) + I32(1) + I32(4) + "aaa" + std::string(1, '\0');
  EXPECT_EQ(ReadAll("play/user_data/Option.dat"), defaults);
}

// `game -headless -script ... 2>&1 | true`: the box goes to an error output
// whose reader has gone. The text is lost, and nothing else: the script runs
// to its end (the options screen left, which sets the file aside and saves
// anew), the report tells, the run ends in order.
TEST_F(DamagedPlayerFiles, TheErrorOutputsReaderGoneLosesOnlyTheText) {
  Check({"user_data/Option.dat", Damage::SurplusBlocks, kOptionsAndOutScript, true, true, {}, true});
}

TEST_F(DamagedPlayerFiles, KeysBootAndWindowSettingsAreKept) {
  for (Damage d : {Damage::CutFourShort, Damage::Folder, Damage::LinkToZero, Damage::Empty})
    Check({"user_data/KeyConfig.dat", d, kQuit, true, false});
  for (Damage d : {Damage::CutHalf, Damage::SurplusBlocks, Damage::StageFile})
    Check({"user_data/Boot.dat", d, kQuit, false, false});
  // Boot.dat's bytes in Window.dat's place: two blocks for Window.dat's five.
  Check({"user_data/Window.dat", Damage::StageFile, kQuit, false, false, g_pristine.at("user_data/Boot.dat")});
  for (Damage d : {Damage::CutLastByte, Damage::SurplusBlocks, Damage::OldSurplus})
    Check({"user_data/Window.dat", d, kQuit, false, false});
}

TEST_F(DamagedPlayerFiles, ListPositionsAndReplaysAreKeptAndPlayGoesOn) {
  for (Damage d : {Damage::CutToVersion, Damage::SurplusBlocks}) Check({"user_data/Free.dat", d, kLists, false, false});
  for (Damage d : {Damage::OldSurplus, Damage::StageFile}) Check({"user_data/Replay.dat", d, kLists, false, false});
  // The replay the story's play saved, chosen first in the replay list.
  std::string replay;
  for (const auto& [path, bytes] : g_pristine)
    if (path.find("/rpl4/") != std::string::npos) replay = path;
  ASSERT_FALSE(replay.empty());
  // A stage of no width closed the game; one 65,551 blocks high took
  // gigabytes for its map: both are refused before play, the list stays and
  // the close saves the lists' positions.
  for (Damage d : {Damage::CutHalf, Damage::SurplusBlocks, Damage::StageFile, Damage::NoWidth, Damage::TallStage}) {
    Check({replay.c_str(), d, kLists, true, false});
    EXPECT_TRUE(fs::is_regular_file("play/user_data/Replay.dat"));
  }
}

// Chosen a second time, a refused replay is answered by its box again (the
// key never looks dead); the report keeps its one line.
TEST_F(DamagedPlayerFiles, ARefusedReplayChosenAgainShowsItsBoxAgain) {
  std::string replay;
  for (const auto& [path, bytes] : g_pristine)
    if (path.find("/rpl4/") != std::string::npos) replay = path;
  ASSERT_FALSE(replay.empty());
  for (Damage d : {Damage::CutHalf, Damage::Newer, Damage::Folder})
    Check({replay.c_str(), d, kReplayChosenTwice, true, false, {}, false, 2});
}

TEST_F(DamagedPlayerFiles, ChallengeProgressIsKeptAndItsRankingSetAsideAtARegistration) {
  for (Damage d : {Damage::CutLastByte, Damage::SurplusBlocks, Damage::Newer})
    Check({"user_data/challenge/Challenge.dat", d, kChallenge, true, false});
  for (Damage d : {Damage::SurplusBlocks, Damage::Pipe})
    Check({"user_data/challenge/c01.rkg", d, kChallenge, true, true});
}

TEST_F(DamagedPlayerFiles, TheStoryRankingIsSetAsideAtARegistration) {
  for (Damage d : {Damage::SurplusName, Damage::CutHalf, Damage::Folder, Damage::LinkToZero, Damage::Newer})
    Check({"user_data/story/Stage1.rkg", d, kStory.c_str(), true, true});
}

TEST_F(DamagedPlayerFiles, AStorySlotIsSetAsideWhenThePlayerSavesIntoIt) {
  for (Damage d : {Damage::CutHalf, Damage::SurplusBlocks, Damage::Empty})
    Check({"user_data/story/Story01.dat", d, kSlots, true, true});
}

// A slot that reads whole but goes on in a stage the game lacks: the first
// slot's stage-by-number flag (bytes 28 to 31, after the version, the block
// count and five members) given a stray high byte, so that it names
// data\stg4\Stage1-1.stg4, which the demo does not have. Continued, it is
// refused and told once (the box names the slot and the stage), and kept as
// it was; the player stays in the list and takes the second slot, or leaves
// the list and starts a new story in the third.
TEST_F(DamagedPlayerFiles, ASlotGoingOnInAStageTheGameLacksIsRefusedAndKept) {
  const char kContinue[] =
      "wait scene title\n"
      "press DOWN\n"
      "press Z\n"
      "wait frames 10\n"
      "press Z\n"
      "wait frames 10\n"
      "press Z\n"
      "wait frames 10\n"
      "press DOWN\n"
      "press Z\n"
      "wait scene map 900\n";
  const char kNewStory[] =
      "wait scene title\n"
      "press DOWN\n"
      "press Z\n"
      "wait frames 10\n"
      "press Z\n"
      "wait frames 10\n"
      "press X\n"
      "wait frames 10\n"
      "press UP\n"
      "press Z\n"
      "wait frames 10\n"
      "press Z\n"
      "wait frames 10\n"
      "press DOWN\n"
      "press DOWN\n"
      "press Z\n"
      "wait scene map 900\n";
  const std::string slot = "user_data/story/Story01.dat";
  std::string bytes = g_pristine.at(slot);
  ASSERT_EQ(bytes.substr(0, 8), I32(988) + I32(40));
  ASSERT_EQ(bytes.substr(28, 4), I32(0));  // saved on the map
  bytes[31] = 4;
  const std::string told = slot +
                           " の続きのステージファイル data/stg4/Stage1-1.stg4 がありません。\n"
                           "このスロットのストーリーは続けられません。\n"
                           "このスロットに保存するときは、このファイルを " +
                           slot +
                           ".damaged に名前を変えて（その名前が使われていれば番号を付けて）残してから保存します。\n"
                           "直すには、このファイルを削除するか名前を変えて下さい。";
  std::string toldInReport = told;
  for (size_t at = toldInReport.find('\n'); at != std::string::npos; at = toldInReport.find('\n', at + 2))
    toldInReport.replace(at, 1, "\r\n");
  for (const char* script : {kContinue, kNewStory}) {
    SCOPED_TRACE(script);
    fs::remove_all("play");
    fs::create_directory("play");
    fs::current_path("play");
    testing_support::WriteDemoPlayFolder();
    testing_support::WriteNoAskBootData();
    WriteAll(slot, bytes);
    WriteAll("user_data/story/Story02.dat", g_pristine.at("user_data/story/Story02.dat"));
    WriteAll("script.txt", script);

    const auto run = RunGameProgram({"-headless", "-script", "script.txt"});
    const std::string report = ReadAll("Report_Game.txt");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(Count(run.errors, AsErrorOutput(told)), 1) << run.errors;
    EXPECT_EQ(Count(report, toldInReport), 1) << report;
    for (const std::string never : {"メモリ不足", "が読み込めません"})
      EXPECT_EQ(Count(run.errors, AsErrorOutput(never)) + Count(report, never), 0) << never;
    EXPECT_EQ(ReadAll(slot), bytes);
    EXPECT_FALSE(fs::exists(fs::symlink_status(slot + ".damaged")));
    fs::current_path("..");
  }
}

}  // namespace
