// The whole game, end to end, on the bundled demo: two runs of the program in
// one fresh play folder, each through the entry `game -headless -script` uses,
// with the scripts kept in tests/data/story (run1.txt, run2.txt; see their
// heads). Run 1 plays a new story from the title through the first stage's
// clear, a replay and a ranking saved through their dialogs and two story
// slots; run 2 continues from the second slot, whose world map looks as run 1
// left it, and plays run 1's replay back from the replay list, frame for frame
// as it was played. Two more runs (whole.txt, whole2.txt) play the whole
// story to its end as a first-time player does and continue it from its slot;
// one (retry.txt) loses a stage again and again in a story of limited lives;
// two (autosave.txt, autosave2.txt) switch automatic saving off and on and
// continue the story.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless/headless_run.h"
#include "app/scene/scene_mgr.h"
#include "frontend/front_services.h"
#include "objects/world/object_services.h"
#include "stage/headless_play.h"
#include "stage/stage_services.h"
#include "support/digest_text.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Lines;
using testing_support::ReadAll;
using testing_support::StatesWithLives;

// A little-endian reader of a file's bytes; reading past the end fails the
// reader and answers zeros.
struct ByteReader {
  std::string bytes;
  size_t at = 0;
  bool failed = false;
  int32_t Int() {
    if (at + 4 > bytes.size()) {
      failed = true;
      return 0;
    }
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(bytes[at + size_t(i)]);
    at += 4;
    return int32_t(v);
  }
  std::string Text(int32_t size) {
    if (size < 0 || at + size_t(size) > bytes.size()) {
      failed = true;
      return {};
    }
    std::string s = bytes.substr(at, size_t(size));
    at += size_t(size);
    return s;
  }
};

// The first entry of the first table of a stage's ranking file: the data
// version, the set's empty block and string lists and its table count; the
// table's one block (its order), no strings and its entry count; the entry's
// two blocks (used, value) and one string (its length with the zero, the
// name and the zero).
struct FirstPlace {
  int32_t version = 0, tables = 0, order = 0, entries = 0, used = 0, value = 0;
  std::string name;
  bool read = false;
};
FirstPlace ReadFirstPlace(const fs::path& file) {
  ByteReader r{ReadAll(file)};
  FirstPlace p;
  p.version = r.Int();
  const int32_t setBlocks = r.Int(), setStrings = r.Int();
  p.tables = r.Int();
  const int32_t tableBlocks = r.Int();
  p.order = r.Int();
  const int32_t tableStrings = r.Int();
  p.entries = r.Int();
  const int32_t entryBlocks = r.Int();
  p.used = r.Int();
  p.value = r.Int();
  const int32_t entryStrings = r.Int(), size = r.Int();
  const std::string name = r.Text(size);
  p.name = name.empty() ? name : name.substr(0, name.size() - 1);
  p.read = !r.failed && setBlocks == 0 && setStrings == 0 && tableBlocks == 1 && tableStrings == 0 &&
           entryBlocks == 2 && entryStrings == 1 && !name.empty() && name.back() == '\0';
  return p;
}

// A 24-bit bottom-up BMP's pixels, top row first, three bytes each.
struct Picture {
  int width = 0, height = 0;
  std::string pixels;
};
Picture ReadPicture(const fs::path& file) {
  ByteReader r{ReadAll(file)};
  Picture p;
  if (r.bytes.size() < 54 || r.bytes.compare(0, 2, "BM") != 0) return p;
  r.at = 10;
  const int32_t offset = r.Int();
  r.at = 18;
  const int32_t width = r.Int(), height = r.Int();
  const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
  if (width <= 0 || height <= 0 || size_t(offset) + stride * size_t(height) > r.bytes.size()) return p;
  p.width = width;
  p.height = height;
  for (int y = height - 1; y >= 0; --y)
    p.pixels += r.bytes.substr(size_t(offset) + stride * size_t(y), size_t(width) * 3);
  return p;
}

struct Rect {
  int x, y, w, h;
};
// The pixels that differ between two frames of one size, those inside the
// rectangle left out; -1 when the sizes differ or a frame is missing.
long DifferingPixels(const Picture& a, const Picture& b, Rect out) {
  if (a.width == 0 || a.width != b.width || a.height != b.height) return -1;
  long differ = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (x >= out.x && x < out.x + out.w && y >= out.y && y < out.y + out.h) continue;
      const size_t at = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
      if (a.pixels.compare(at, 3, b.pixels, at, 3) != 0) ++differ;
    }
  return differ;
}

// The world map keeps its hero nine cells from the left and seven from the
// top of the screen, in a cell of 32 x 32; its animation starts afresh with
// each run, so the cell is left out of the comparison.
constexpr Rect kMapHeroCell = {9 * 32, 7 * 32, 32, 32};

// The demo's first stage as designed: holding Right walks the hero over the
// five coins on the ground between the walker and the flag, 10 points each;
// nothing else on that way scores.
constexpr int kStage1ClearScore = 5 * 10;

// A line of the report that tells of a fault: the game's own messages end
// with a full-width exclamation mark, the run's with their English words.
bool TellsOfAFault(const std::string& line) {
  for (const char* word : {"！", "失敗", "エラー", "failed", "cannot", "error", "Error"})
    if (line.find(word) != std::string::npos) return true;
  return false;
}

// The hero's hit points and dead flag on each frame of a text digest (the
// first hp= and dead= after heroes=); lines of other forms are passed over.
struct HeroFrame {
  int hp, dead;
};
std::vector<HeroFrame> HeroFrames(const std::string& digest) {
  std::vector<HeroFrame> out;
  for (const std::string& line : Lines(digest)) {
    const size_t heroes = line.find(" heroes=");
    if (heroes == std::string::npos) continue;
    const size_t hp = line.find(" hp=", heroes), dead = line.find(" dead=", heroes);
    if (hp == std::string::npos || dead == std::string::npos) continue;
    out.push_back({std::atoi(line.c_str() + hp + 4), std::atoi(line.c_str() + dead + 6)});
  }
  return out;
}

// A map cell on the screen (the map's hero stands on cell (9, 7)), and the
// pixels that differ inside a rectangle.
constexpr Rect ScreenCell(int column, int row) { return {column * 32, row * 32, 32, 32}; }
long DifferingPixelsInside(const Picture& a, const Picture& b, Rect in) {
  return DifferingPixels(a, b, {0, 0, 0, 0}) - DifferingPixels(a, b, in);
}

class StoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::TurnOffFrameRateText();
    for (const char* script : {"run1.txt", "run2.txt", "whole.txt", "whole2.txt", "retry.txt", "autosave.txt",
                               "autosave2.txt"})
      fs::copy_file(fs::path(GAME_TEST_DATA) / "story" / script, script);
  }
  void TearDown() override {
    ResetForAnotherRun();
    testing_support::UseTestBackends();
  }
  // One run of the program as `game -headless -script <script>` starts it.
  static int Run(const char* script, bool digestText = false) {
    ResetForAnotherRun();
    InstallObjectServices();
    InstallStageServices();
    InstallFrontEndServices();
    const char* args[] = {"game", "-headless", "-script", script, "-digest-text"};
    HeadlessRun run;
    std::string error;
    const int count = digestText ? 5 : 4;
    EXPECT_TRUE(ParseHeadlessRun(count, args, run, error)) << error;
    return RunHeadlessGame(run);
  }
  static std::vector<fs::path> Replays() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator("user_data/rpl4")) out.push_back(e.path());
    return out;
  }
  static void ExpectCleanReport(const char* run) {
    for (const std::string& line : Lines(ReadAll("Report_Game.txt")))
      EXPECT_FALSE(TellsOfAFault(line)) << run << ": " << line;
  }
  testing_support::TempDir dir_;
};

TEST_F(StoryTest, AStoryPlayedSavedAndRegisteredIsContinuedAndReplayedFrameForFrame) {
  ASSERT_EQ(Run("run1.txt"), 0);
  EXPECT_EQ(g_SceneMgr.m_nGameMode, 6);  // the run ended by the title's last entry
  ExpectCleanReport("run 1");
  EXPECT_TRUE(fs::is_regular_file("user_data/story/Story01.dat"));  // the automatic save after the clear
  EXPECT_TRUE(fs::is_regular_file("user_data/story/Story02.dat"));  // saved from the world-map menu
  EXPECT_TRUE(fs::is_regular_file("user_data/Free.dat"));
  EXPECT_TRUE(fs::is_regular_file("user_data/Replay.dat"));

  const FirstPlace first = ReadFirstPlace("user_data/story/Stage1.rkg");
  ASSERT_TRUE(first.read);
  EXPECT_EQ(first.version, 988);
  EXPECT_EQ(first.tables, 5);
  EXPECT_EQ(first.order, 1);  // the score table: greater first
  EXPECT_EQ(first.entries, 20);
  EXPECT_EQ(first.used, 1);
  EXPECT_EQ(first.name, "ABC");
  EXPECT_EQ(first.value, kStage1ClearScore);

  // F1's dialog saved the play under the cleared name, and only that file.
  const std::vector<fs::path> replays = Replays();
  ASSERT_EQ(replays.size(), 1u);
  const std::string name = replays[0].filename().string();
  EXPECT_NE(name.find("_Stage1_CLEAR_.rpl4_988"), std::string::npos) << name;
  const fs::perms perms = fs::status(replays[0]).permissions();
  EXPECT_EQ(perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write), fs::perms::none);

  const std::vector<std::string> played = Lines(ReadAll("story1.txt"));
  ASSERT_GT(played.size(), 300u);  // the walk to the flag

  // Run 2, a new start: the player's files are written again at its shut-down.
  fs::remove("user_data/Free.dat");
  fs::remove("user_data/Replay.dat");
  ASSERT_EQ(Run("run2.txt"), 0);
  ExpectCleanReport("run 2");
  EXPECT_TRUE(fs::is_regular_file("user_data/Free.dat"));
  EXPECT_TRUE(fs::is_regular_file("user_data/Replay.dat"));
  EXPECT_EQ(Replays().size(), 1u);  // playback saves nothing

  const std::vector<std::string> replayed = Lines(ReadAll("story2.txt"));
  for (size_t i = 0; i < std::min(played.size(), replayed.size()); ++i)
    ASSERT_EQ(replayed[i], played[i]) << "line " << i;
  EXPECT_EQ(replayed.size(), played.size());

  // The continued story's map as run 1 left it, with and without its panel.
  const Picture map1 = ReadPicture("map.bmp"), map2 = ReadPicture("map2.bmp");
  const Picture panel1 = ReadPicture("panel.bmp"), panel2 = ReadPicture("panel2.bmp");
  ASSERT_EQ(map1.width, 640);
  ASSERT_EQ(map1.height, 480);
  EXPECT_EQ(DifferingPixels(map1, map2, kMapHeroCell), 0);
  EXPECT_EQ(DifferingPixels(panel1, panel2, kMapHeroCell), 0);
  EXPECT_GT(DifferingPixels(map1, panel1, kMapHeroCell), 10000);  // the panel is on
  const Picture title = ReadPicture("title.bmp");
  EXPECT_GT(DifferingPixels(title, map1, {0, 0, 0, 0}), 10000);
}

// The whole story as a first-time player plays it (whole.txt): the first
// stage walked by holding Right after waiting a few seconds, unhurt; the
// second and third played through with jumps on the way, the hero never
// lost; the last stage's flag tells that the story is complete and its clear
// goes back to the map, which shows the last stage cleared and the end sign
// at the path's end, and saves the story: continued from its slot
// (whole2.txt), the map is the one the clear left.
TEST_F(StoryTest, TheWholeStoryIsPlayedToItsEndAndKeptInItsSlot) {
  ASSERT_EQ(Run("whole.txt", true), 0);
  EXPECT_EQ(g_SceneMgr.m_nGameMode, 6);
  ExpectCleanReport("whole story");

  struct Stage {
    const char* digest;
    bool unhurt;
  } const kStages[] = {{"stage1.txt", true}, {"stage2.txt", false}, {"stage3.txt", false}};
  for (const Stage& stage : kStages) {
    SCOPED_TRACE(stage.digest);
    const std::vector<HeroFrame> frames = HeroFrames(ReadAll(stage.digest));
    ASSERT_GT(frames.size(), 300u);
    for (size_t i = 0; i < frames.size(); ++i) {
      ASSERT_EQ(frames[i].dead, 0) << "frame " << i;
      if (stage.unhurt) { ASSERT_EQ(frames[i].hp, 3) << "frame " << i; }
    }
  }

  // Beside the last stage before and after its clear, the same view: its
  // icon turns to the cleared one and the end sign appears two cells on; the
  // rest of the map is unchanged (the hero's own cell aside).
  const Picture before = ReadPicture("before.bmp"), after = ReadPicture("after.bmp");
  ASSERT_EQ(before.width, 640);
  const int heroColumn = 14;  // the map's hero stands one cell before the last stage
  const long lastStage = DifferingPixelsInside(before, after, ScreenCell(10, 7));
  const long endSign = DifferingPixelsInside(before, after, ScreenCell(9 + builder::kStoryEndColumn - heroColumn, 7));
  const long hero = DifferingPixelsInside(before, after, kMapHeroCell);
  EXPECT_GT(lastStage, 200);
  EXPECT_GT(endSign, 200);
  EXPECT_EQ(DifferingPixels(before, after, {0, 0, 0, 0}), lastStage + endSign + hero);

  ASSERT_EQ(Run("whole2.txt"), 0);
  ExpectCleanReport("continued story");
  EXPECT_EQ(DifferingPixels(ReadPicture("cleared.bmp"), ReadPicture("continued.bmp"), kMapHeroCell), 0);
}

// A story of 3 lives whose every stage starts with the 3 anew (the hero in
// play and 2 in reserve), lost on its second stage four times (retry.txt):
// each death takes one life, once, however long the retry menu stands;
// Down and Z on the menu go back to the map, Z alone retries on the lives
// the death left, and the death with none left is game over, whose Z goes
// to the title.
TEST_F(StoryTest, TheRetryMenuGoesToTheMapOrRetriesOnTheLivesTheDeathLeft) {
  builder::DemoOptions options;
  options.storyLives = 3;
  options.carryLives = false;
  testing_support::WriteDemoPlayFolderWith(options);
  testing_support::TurnOffFrameRateText();
  ASSERT_EQ(Run("retry.txt", true), 0);
  EXPECT_EQ(g_SceneMgr.m_nGameMode, 6);  // out by the title's last entry
  ExpectCleanReport("retry");
  const std::vector<std::string> expected = {
      "ready 2", "main 2", "retry 1", "end 1",  "left 1", "fadein 2", "ready 2", "main 2", "retry 1",
      "ready 1", "main 1", "retry 0", "ready 0", "main 0", "gameover 0", "end 0", "left 0"};
  EXPECT_EQ(StatesWithLives(ReadAll("retry_digest.txt")), expected);
}

// The head of a story slot as this version stores it: the data version, the
// count of its blocks (40 of four bytes), then the blocks in their order;
// block 15 is the total of the best scores, 31 the slot, 32 the
// automatic-saving switch.
struct SlotHead {
  int32_t version = 0, blocks = 0, total = 0, slot = 0, autoSave = 0;
  bool read = false;
};
SlotHead ReadSlotHead(const std::string& bytes) {
  ByteReader r{bytes};
  SlotHead h;
  h.version = r.Int();
  h.blocks = r.Int();
  std::vector<int32_t> block;
  for (int i = 0; i < 40; ++i) block.push_back(r.Int());
  h.total = block[15];
  h.slot = block[31];
  h.autoSave = block[32];
  h.read = !r.failed;
  return h;
}

// A slot's stage scores holding the first stage alone: the list's count, then
// the record's four blocks (three variation values and the best score) and
// its two strings (the stage file's path without its extension, and with the
// variation's suffix, here none), each its length with the zero, the text
// and the zero.
std::string StageScoreBytes(int32_t best) {
  std::string bytes;
  auto put = [&bytes](int32_t v) {
    for (int i = 0; i < 4; ++i) bytes += char(uint32_t(v) >> (8 * i) & 0xff);
  };
  put(1);
  put(4);
  put(0);
  put(0);
  put(0);
  put(best);
  put(2);
  for (int i = 0; i < 2; ++i) {
    put(18);
    bytes += std::string("data\\stg4\\Stage1.\0", 18);
  }
  return bytes;
}

// Automatic saving switched OFF, then ON from the world-map menu of a new
// story (autosave.txt): ON writes the slot with the switch on, so the story
// continued from it saves the first stage's clear on the way back to the map.
// A new start (autosave2.txt) finds the clear in the slot: the map as the
// clear left it, and the menu's question with its cursor on ON as the new
// story had it.
TEST_F(StoryTest, AutomaticSavingSwitchedOffAndOnAgainSavesTheNextClear) {
  ASSERT_EQ(Run("autosave.txt"), 0);
  ExpectCleanReport("off and on");
  const std::string slot = ReadAll("user_data/story/Story01.dat");
  const SlotHead head = ReadSlotHead(slot);
  ASSERT_TRUE(head.read);
  EXPECT_EQ(head.version, 988);
  EXPECT_EQ(head.blocks, 40);
  EXPECT_EQ(head.slot, 0);
  EXPECT_EQ(head.autoSave, 1);
  EXPECT_EQ(head.total, kStage1ClearScore);
  EXPECT_NE(slot.find(StageScoreBytes(kStage1ClearScore)), std::string::npos);

  ASSERT_EQ(Run("autosave2.txt"), 0);
  ExpectCleanReport("continued");
  EXPECT_EQ(DifferingPixels(ReadPicture("cleared.bmp"), ReadPicture("continued.bmp"), kMapHeroCell), 0);
  const Picture onNew = ReadPicture("switch_new.bmp"), onContinued = ReadPicture("switch_continued.bmp");
  ASSERT_EQ(onNew.width, 640);
  EXPECT_EQ(DifferingPixels(onNew, onContinued, {0, 0, 0, 0}), 0);
}

}  // namespace
