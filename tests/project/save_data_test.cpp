#include "project/save_data.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "database/layout_bytes.h"
#include "platform/files/file_faults.h"
#include "progress_bytes.h"
#include "project/progress_globals.h"
#include "project/global_records.h"
#include "project/progress_rules.h"
#include "project/stage_globals.h"
#include "support/temp_dir.h"

using namespace progress_bytes;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

namespace {

// The int32 members of the progress record by the first version storing them.
const std::vector<Member> kLayout = {
    {"carried", 0},     {"mapX", 0},        {"mapY", 0},         {"afterClear", 0}, {"lap", 0},
    {"byNumber", 915},  {"var1", 758},      {"var2", 758},       {"var3", 758},     {"clearFlag", 0},
    {"stageNo", 0},     {"startLives", 0},  {"lives", 0},        {"score", 0},      {"totalScore", 0},
    {"total", 0},       {"result1", 0},     {"result2", 0},      {"result3", 182},  {"result4", 182},
    {"chStart", 0},     {"nextNo", 915},    {"bgm", 0},          {"bgmLoop", 166},  {"facing", 194},
    {"backToMap", 190}, {"prevX", 191},     {"prevY", 191},      {"open", 0},       {"markLives", 915},
    {"markScore", 915}, {"slot", 0},        {"slotActive", 169}, {"showRank", 0},   {"rankTable", 0},
    {"nextPos", 678},   {"nextX", 678},     {"nextY", 678},      {"nextDir", 679},  {"nextOpt", 944},
};

std::vector<std::string> Strings(int version) {
  std::vector<std::string> s = {"data\\stg4\\w1."};
  if (version >= 724) s.push_back("data\\stg4\\w1.");
  if (version >= 915) s.push_back("");
  s.push_back("xyz");
  return s;
}

std::string IntList(const std::vector<int32_t>& v) {
  std::string s = I32(static_cast<int32_t>(v.size()));
  for (int32_t x : v) s += I32(x);
  return s;
}

// A progress file: body, save time, the lists as the version stores them
// (no carry-over, stage scores or challenges).
std::string SaveFile(int version, const std::map<std::string, int32_t>& values,
                     const std::vector<int32_t>& carried, const std::vector<int32_t>& flags,
                     const std::vector<int32_t>& vars, const std::vector<int32_t>& marks = {}) {
  std::string s = I32(version) + Body(Blocks(kLayout, version, values), Strings(version));
  s += std::string("\xE8\x07\x03\x00\x02\x00\x0F\x00\x0A\x00\x1E\x00\x00\x00\x00\x00", 16);
  if (version > 500) s += IntList(carried);
  s += I32s({0, 0, 0});
  s += IntList(flags) + IntList(vars);
  if (version > 914) s += IntList(marks);
  return s;
}

// Rules a test can set by field.
struct TestRules : iProgressRules {
  int challenges = 3;
  bool unlimited = false;
  int lives = 4;
  uint32_t carry = 0;        // bit k: item k carried
  uint32_t drop = 0;         // bit k: item k dropped after a miss
  uint32_t rankTables = 0;   // bit t: table t enabled
  bool retryVars = false;
  int ChallengeStages() const override { return challenges; }
  int StartLives(int) const override { return lives; }
  bool UnlimitedLives(int) const override { return unlimited; }
  bool CarryItem(int k) const override { return carry >> k & 1; }
  bool DropAfterMiss(int k) const override { return drop >> k & 1; }
  bool RankTable(int, int t) const override { return rankTables >> t & 1; }
  bool RetryRestoresVars(int mode) const override { return retryVars && mode == PLAY_FREE; }
};

class SaveDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgressRules(&rules);
    g_WorldMap.SetDefault();
  }
  void TearDown() override { SetProgressRules(nullptr); }
  TestRules rules;
};

}  // namespace

TEST_F(SaveDataTest, ResetProgressGivesTheResetSizes) {
  cSaveData save;
  save.m_vCarriedItems.assign(30, 1);
  save.m_vStageScores.resize(2);
  save.m_nLives = 9;
  save.ResetProgress(4);
  EXPECT_EQ(save.m_vCarriedItems, cVector<int32_t>(25, 0));
  EXPECT_EQ(save.m_vCarryOver.Count(), 1);
  EXPECT_EQ(save.m_vClearFlags.Count(), 1000);
  EXPECT_EQ(save.m_vClearFlags[0], 1);
  EXPECT_EQ(save.m_vClearFlags[1], 0);
  EXPECT_EQ(save.m_vVars.Count(), 1001);
  EXPECT_TRUE(save.m_vStageScores.empty());
  EXPECT_EQ(save.m_vChallenges.Count(), 4);
  EXPECT_EQ(save.m_nOpenChallenges, 1);
  EXPECT_EQ(save.m_nSlot, -1);
  EXPECT_EQ(save.m_nLives, 0);
  EXPECT_EQ(save.m_strRankName, "aaa");
  save.ResetProgress(0);
  EXPECT_TRUE(save.m_vChallenges.empty());
}

TEST_F(SaveDataTest, CurrentVersionLoadsEveryMember) {
  std::map<std::string, int32_t> values;
  for (size_t i = 0; i < kLayout.size(); i++) values[kLayout[i].name] = static_cast<int32_t>(i + 1);
  values["mapX"] = 4;
  values["mapY"] = 5;
  values["prevX"] = 6;  // cells on the map, which loading keeps
  values["prevY"] = 3;
  values["open"] = 2;
  std::vector<int32_t> flags(1000, 0), vars(1001, 7), marks(1001, 8);
  flags[999] = 1;
  cSaveData save;
  layout_bytes::LoadFromBytes(save, SaveFile(988, values, std::vector<int32_t>(25, 1), flags, vars, marks));
  EXPECT_EQ(save.m_nAfterClear, 4);
  EXPECT_EQ(save.m_nOldEntry, 0);
  EXPECT_EQ(save.m_nVariation3, 9);
  EXPECT_EQ(save.m_nResult4, 20);
  EXPECT_EQ(save.m_nNextStageNo, 22);
  EXPECT_EQ(save.m_nMarkScore, 31);
  EXPECT_EQ(save.m_nNextDir, 39);
  EXPECT_EQ(save.m_bNextOption, 40);
  EXPECT_EQ(save.m_strRankName, "xyz");
  EXPECT_EQ(save.m_SaveTime.wYear, 2024);
  EXPECT_EQ(save.m_SaveTime.wMinute, 30);
  EXPECT_EQ(save.m_vClearFlags[999], 1);
  EXPECT_EQ(save.m_vMarkVars.Count(), 1001);
  EXPECT_EQ(save.m_vChallenges.Count(), 3);
  // The record saves to the bytes it was read from (all lists at full size).
  save.m_vCarryOver.clear();
  save.m_vChallenges.clear();
  rules.challenges = 0;
  save.m_nOpenChallenges = 0;
  values["open"] = 0;
  EXPECT_EQ(layout_bytes::SaveToBytes(save),
            SaveFile(988, values, std::vector<int32_t>(25, 1), flags, vars, marks));
}

TEST_F(SaveDataTest, OlderVersionsAreConverted) {
  // Version 500: no carried items stored, 1000 variables, no clear flag 0.
  std::vector<int32_t> flags(1000, 0), vars(1000, 3);
  cSaveData old;
  old.m_vMarkVars.clear();
  layout_bytes::LoadFromBytes(old, SaveFile(500, {{"afterClear", 2}, {"lives", 3}}, {}, flags, vars));
  EXPECT_EQ(old.m_vCarriedItems, cVector<int32_t>(25, 1));
  EXPECT_EQ(old.m_vVars.Count(), 1000);  // files before 754 hold exactly 1,000 variables
  EXPECT_EQ(old.m_vVars[999], 3);
  EXPECT_EQ(old.m_vMarkVars.Count(), 1000);
  // Play keeps them at 1,000: a carried status, a mark and a retry.
  old.StoreCarryOver(0, cCharaDef(), 1, 2, 0, 0, 0, 30, 3, 1);
  old.MarkStageStart();
  old.RestoreStageStart(1, PLAY_STORY);
  EXPECT_EQ(old.m_vVars.Count(), 1000);
  EXPECT_EQ(old.m_vClearFlags[0], 1);
  EXPECT_EQ(old.m_nAfterClear, 0);
  EXPECT_EQ(old.m_nOldEntry, 2);
  EXPECT_EQ(old.m_nLives, 3);
  EXPECT_EQ(old.m_strStage, "data\\stg4\\w1.");
  EXPECT_EQ(old.m_strStageName, "");  // stored from 724 on
  EXPECT_EQ(old.m_strRankName, "xyz");

  struct Case {
    int version;
    int32_t bgmLoop, slotActive, facing, flag0, vars;
  } cases[] = {{165, 1, 0, 0, 1, 1000}, {168, 0, 0, 0, 1, 1000}, {753, 0, 1, 2, 1, 1000},
               {754, 0, 1, 2, 1, 1001}, {800, 0, 1, 2, 1, 1001}, {915, 0, 1, 2, 0, 1001}};
  for (const Case& c : cases) {
    cSaveData save;
    save.m_nMapFacing = 3;
    layout_bytes::LoadFromBytes(save, SaveFile(c.version, {{"slotActive", 1}, {"facing", 2}, {"afterClear", 1}},
                                               std::vector<int32_t>(25, 0), flags, {5}));
    EXPECT_EQ(save.m_bBgmLoopNow, c.bgmLoop) << c.version;
    EXPECT_EQ(save.m_bSlotActive, c.slotActive) << c.version;
    EXPECT_EQ(save.m_nMapFacing, c.facing) << c.version;
    EXPECT_EQ(save.m_vClearFlags[0], c.flag0) << c.version;
    EXPECT_EQ(save.m_nAfterClear, 0) << c.version;  // files up to 915 keep the old value
    EXPECT_EQ(save.m_nOldEntry, 1) << c.version;
    // Before 754 exactly 1,000; later a short (damaged) list is padded.
    EXPECT_EQ(save.m_vVars.Count(), c.vars) << c.version;
    EXPECT_EQ(save.m_vVars[0], 5) << c.version;
  }
}

TEST_F(SaveDataTest, CountsBeyondTheFileAreRefused) {
  // A 200 KB slot whose carry-over count claims 5,000 heroes: 40 bytes each
  // cannot hold a carried status with its character definition.
  std::string head = SaveFile(988, {}, std::vector<int32_t>(25, 0), {}, {});
  const size_t lists = head.size() - 4 * 6;  // the three record counts and three empty int lists
  std::string bytes = head.substr(0, lists) + I32(5000) + std::string(200000, '\0');
  TempDir dir;
  WriteAll(dir.path() / "Story01.dat", bytes);
  cSaveData save;
  EXPECT_EQ(save.LoadFile((dir.path() / "Story01.dat").string()), 0);
  EXPECT_EQ(save.m_vCarryOver.Count(), 1);  // the reset size
  // An int list whose count fits one byte per value but not four.
  bytes = head.substr(0, lists) + I32s({0, 0, 0}) + I32(1000) + std::string(2000, '\0');
  WriteAll(dir.path() / "Story01.dat", bytes);
  EXPECT_EQ(save.LoadFile((dir.path() / "Story01.dat").string()), 0);
}

TEST_F(SaveDataTest, ShortListsArePaddedAndPositionsNormalized) {
  rules.challenges = 2;
  cSaveData save;
  layout_bytes::LoadFromBytes(
      save, SaveFile(988, {{"mapX", 50}, {"mapY", 3}, {"prevX", 4}, {"prevY", 15}, {"open", 9}}, {1, 1}, {0, 1}, {4}, {}));
  EXPECT_EQ(save.m_vCarriedItems.Count(), 25);
  EXPECT_EQ(save.m_vCarriedItems[1], 1);
  EXPECT_EQ(save.m_vCarryOver.Count(), 1);
  EXPECT_EQ(save.m_vClearFlags.Count(), 1000);
  EXPECT_EQ(save.m_vClearFlags[1], 1);
  EXPECT_EQ(save.m_vVars.Count(), 1001);
  EXPECT_EQ(save.m_nMapX, 9);  // the map's start column
  EXPECT_EQ(save.m_nMapY, 3);
  // The cell a stage left by its menu puts the hero back on: the same rule.
  EXPECT_EQ(save.m_nPrevMapX, 4);
  EXPECT_EQ(save.m_nPrevMapY, 7);  // the map's start row
  EXPECT_EQ(save.m_vChallenges.Count(), 2);
  EXPECT_EQ(save.m_nOpenChallenges, 2);

  cSaveData negative;
  layout_bytes::LoadFromBytes(negative,
                              SaveFile(988, {{"mapX", -5}, {"mapY", -1}, {"prevX", -2}, {"prevY", -9}}, {}, {}, {}));
  EXPECT_EQ(negative.m_nMapX, 0);
  EXPECT_EQ(negative.m_nMapY, 0);
  EXPECT_EQ(negative.m_nPrevMapX, 0);
  EXPECT_EQ(negative.m_nPrevMapY, 0);
}

TEST_F(SaveDataTest, StageNamesAndRecords) {
  struct Case {
    const char* file;
    int first, second, third;
    const char* stage;
    const char* name;
    int byNumber;
  } cases[] = {
      {"data\\stg4\\w1-1.stg4_003", 0, 0, 0, "data\\stg4\\w1.", "data\\stg4\\w1.", 1},
      {"data\\stg4\\boss.stg4_000", 1, 7, 0, "data\\stg4\\boss.", "data\\stg4\\boss_c007_0.", 0},
      {"data\\stg4\\w1-1.stg4_000", 1, 5, 2, "data\\stg4\\w1.", "data\\stg4\\w1_c005_2.", 1},
  };
  for (const Case& c : cases) {
    cSaveData save;
    save.SetCurrentStage(c.file, c.first, c.second, c.third);
    EXPECT_EQ(save.m_strStage, c.stage);
    EXPECT_EQ(save.m_strStageName, c.name);
    EXPECT_EQ(save.m_bStageByNumber, c.byNumber) << c.file;
    EXPECT_EQ(save.m_nVariation2, c.second);
  }
  std::string plain = "w1";
  NormalizeStageName(plain, 1, 12, 3);
  EXPECT_EQ(plain, "w1_c012_3");

  cSaveData save;
  save.UpdateStageRecord("a.", "a.", 0, 0, 0, 300);
  save.UpdateStageRecord("a.", "a.", 0, 0, 0, 200);
  save.UpdateStageRecord("b.", "b_c001_0.", 1, 1, 0, 50);
  EXPECT_EQ(save.m_nTotal, 350);
  EXPECT_EQ(save.FindStageRecord("a."), 300);
  EXPECT_EQ(save.FindStageRecord("A."), 0);
  save.UpdateStageRecord("a.", "a.", 0, 0, 0, 400);
  EXPECT_EQ(save.m_nTotal, 450);

  // The total counts only the stages the map still has.
  g_WorldMap.m_vEntries.resize(1);
  g_WorldMap.m_vEntries[0].m_vRecords[0].m_strStageFile = "b.stg4_000";
  g_WorldMap.m_vEntries[0].m_vRecords[0].m_nVar1 = 1;
  g_WorldMap.m_vEntries[0].m_vRecords[0].m_nVar2 = 1;
  save.RecalcTotal();
  EXPECT_EQ(save.m_nTotal, 50);
}

TEST_F(SaveDataTest, SlotsNamesLivesAndScan) {
  EXPECT_EQ(StoryFileName(0), "user_data\\story\\Story01.dat");
  EXPECT_EQ(StoryFileName(41), "user_data\\story\\Story42.dat");

  TempDir dir;
  dir.ChangeInto();
  std::filesystem::create_directories("user_data/story");
  cSaveData save;
  save.m_nLives = kUnlimitedLives;
  save.m_nTotalScore = 1234;
  ASSERT_EQ(save.SaveSlot(1), 1);
  EXPECT_FALSE(ReadAll("user_data/story/Story02.dat").empty());
  EXPECT_EQ(g_SaveSlots[1].m_bUsed, 1);
  EXPECT_NE(save.m_SaveTime.wYear, 0);

  // Limited lives: unlimited stored lives become the mode's start lives.
  cSaveData back;
  EXPECT_EQ(back.LoadSlot(1), 1);
  EXPECT_EQ(back.m_nTotalScore, 1234);
  EXPECT_EQ(back.m_nLives, 4);
  rules.unlimited = true;
  EXPECT_EQ(back.LoadSlot(1), 1);
  EXPECT_EQ(back.m_nLives, kUnlimitedLives);
  EXPECT_EQ(back.m_nStartLives, kUnlimitedLives);
  // A missing slot leaves the progress and still answers 1.
  back.m_nTotalScore = 77;
  EXPECT_EQ(back.LoadSlot(5), 1);
  EXPECT_EQ(back.m_nTotalScore, 77);

  cVector<cSaveSlot> slots(3);
  slots[0].m_bUsed = 1;
  ScanSaveSlots(slots);
  EXPECT_EQ(slots[0].m_bUsed, 0);
  EXPECT_EQ(slots[1].m_bUsed, 1);
  EXPECT_EQ(slots[1].m_Time.wYear, save.m_SaveTime.wYear);
  EXPECT_EQ(slots[1].m_Time.wSecond, save.m_SaveTime.wSecond);
  EXPECT_EQ(slots[2].m_bUsed, 0);

  EXPECT_EQ(back.LoadChallenge(), 0);
  std::filesystem::create_directories("user_data/challenge");
  ASSERT_EQ(save.SaveFile("user_data\\challenge\\Challenge.dat"), 1);
  EXPECT_EQ(back.LoadChallenge(), 1);
  EXPECT_EQ(back.m_nTotalScore, 1234);
}

TEST_F(SaveDataTest, AFailedSaveKeepsTheSlot) {
  TempDir dir;
  dir.ChangeInto();
  std::filesystem::create_directories("user_data/story");
  cSaveData save;
  save.m_nTotalScore = 1;
  ASSERT_EQ(save.SaveSlot(0), 1);
  std::string before = ReadAll("user_data/story/Story01.dat");
  g_SaveSlots[2].m_bUsed = 0;

  plat::FileFaults full;
  full.writeBudget = 100;
  plat::SetFileFaults(full);
  save.m_nTotalScore = 2;
  EXPECT_EQ(save.SaveSlot(0), 0);
  EXPECT_EQ(save.SaveSlot(2), 0);
  plat::ClearFileFaults();
  EXPECT_EQ(ReadAll("user_data/story/Story01.dat"), before);
  EXPECT_EQ(g_SaveSlots[2].m_bUsed, 0);
}

// A slot that goes on inside a numbered series (data\stg4\w1-N) is read only
// when the game has the stage it names; otherwise it is refused as a damaged
// slot is: the progress is kept, the list shows it damaged, the registry has
// it (so that no save goes over it unasked).
TEST_F(SaveDataTest, ASlotInASeriesIsReadOnlyWhenTheGameHasItsStage) {
  TempDir dir;
  dir.ChangeInto();
  std::filesystem::create_directories("user_data/story");
  std::filesystem::create_directories("data/stg4");
  WriteAll("data/stg4/w1-2.stg4_000", "");
  struct Case {
    const char* name;
    int32_t byNumber, stageNo;
    bool read;
  } const cases[] = {
      {"on the world map", 0, 7, true},
      {"the series' second stage, there", 1, 2, true},
      {"its third, missing", 1, 3, false},
      {"no stage number", 1, 0, false},
      {"a flag with a stray high byte", 0x04000000, 2, true},
      {"that flag on a missing stage", 0x04000000, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetRefusedPlayerFiles();
    const std::vector<int32_t> none(25, 0);
    WriteAll("user_data/story/Story01.dat",
             SaveFile(988, {{"byNumber", c.byNumber}, {"stageNo", c.stageNo}, {"totalScore", 55}}, none, {}, {}));
    cSaveData progress;
    progress.m_nTotalScore = 7;
    EXPECT_EQ(progress.ReadSlot(0), c.read ? 1 : 0);
    EXPECT_EQ(progress.m_nTotalScore, c.read ? 55 : 7);
    EXPECT_EQ(IsRefusedPlayerFile("user_data\\story\\Story01.dat"), !c.read);
    cVector<cSaveSlot> slots(1);
    ScanSaveSlots(slots);
    EXPECT_EQ(slots[0].m_bUsed, 1);
    EXPECT_EQ(slots[0].m_bDamaged, c.read ? 0 : 1);
  }
  ForgetRefusedPlayerFiles();
}

TEST_F(SaveDataTest, StageStartMarks) {
  cSaveData save;
  save.m_vVars[3] = 10;
  save.m_nLives = 5;
  save.m_nTotalScore = 100;
  save.MarkStageStart();
  save.m_vVars[3] = 99;
  save.m_nLives = 2;
  save.m_nTotalScore = 180;

  save.RestoreStageStart(0, PLAY_STORY);
  EXPECT_EQ(save.m_vVars[3], 99);
  EXPECT_EQ(save.m_nTotalScore, 100);
  EXPECT_EQ(save.m_nLives, 2);

  rules.retryVars = true;  // the free-mode rule, also for replays
  save.RestoreStageStart(0, PLAY_REPLAY);
  EXPECT_EQ(save.m_vVars[3], 10);

  save.m_vVars[3] = 99;
  save.RestoreStageStart(1, PLAY_STORY);
  EXPECT_EQ(save.m_vVars[3], 10);
  EXPECT_EQ(save.m_nLives, 5);

  // Without a mark the variables keep their size.
  cSaveData fresh;
  fresh.m_vMarkVars.clear();
  fresh.RestoreStageStart(1, PLAY_STORY);
  EXPECT_EQ(fresh.m_vVars.Count(), 1001);
}

TEST_F(SaveDataTest, NextLapAndRankingTableSteps) {
  g_WorldMap.m_nStartX = 4;
  g_WorldMap.m_nStartY = 6;
  cSaveData save;
  save.m_vClearFlags[5] = 1;
  save.m_vClearFlags[0] = 0;
  save.BeginNextStage();
  EXPECT_EQ(save.m_nLap, 1);
  EXPECT_EQ(save.m_vClearFlags[0], 1);
  EXPECT_EQ(save.m_vClearFlags[5], 0);
  EXPECT_EQ(save.m_nMapX, 4);
  EXPECT_EQ(save.m_nMapY, 6);

  struct Case {
    uint32_t tables;
    int from, steps, to;
  } cases[] = {
      {0b00000, 2, 1, 2},   // nothing enabled: nothing moves
      {0b10101, 0, 1, 2},   {0b10101, 4, 1, 0},  {0b10101, 0, 2, 4},
      {0b10101, 0, -1, 4},  {0b10101, 2, -2, 4}, {0b00110, 3, 0, 1},
      {0b00110, 2, 0, 2},   {0b01000, 9, 0, 3},
  };
  for (const Case& c : cases) {
    rules.rankTables = c.tables;
    save.m_nRankTable = c.from;
    save.StepChoice(PLAY_STORY, c.steps);
    EXPECT_EQ(save.m_nRankTable, c.to) << c.tables << " " << c.from << " " << c.steps;
  }
}

// A progress file may hold any int: the totals, the lap and the ranking
// table's number that a clear or a key adds to stop at the ends of the range.
TEST_F(SaveDataTest, CountsAtTheEndsOfTheRangeStayThere) {
  const int32_t top = INT32_MAX, bottom = INT32_MIN;
  cSaveData save;
  save.m_nTotal = top;
  save.UpdateStageRecord("a.", "a.", 0, 0, 0, 300);  // a new best added to a full total
  EXPECT_EQ(save.m_nTotal, top);
  save.m_vStageScores[0].m_nBest = bottom;
  save.m_nTotal = 0;
  save.UpdateStageRecord("a.", "a.", 0, 0, 0, 300);  // 300 above the lowest best
  EXPECT_EQ(save.m_nTotal, top);
  EXPECT_EQ(save.FindStageRecord("a."), 300);
  save.m_nTotal = bottom;
  save.UpdateStageRecord("b.", "b.", 0, 0, 0, -1);
  EXPECT_EQ(save.m_nTotal, bottom);

  // The sum of the bests is taken whole: two of the highest and the lowest
  // give the highest less one, in any order.
  g_WorldMap.m_vEntries.resize(3);
  const char* const files[] = {"a.stg4_000", "b.stg4_000", "c.stg4_000"};
  for (int i = 0; i < 3; ++i) g_WorldMap.m_vEntries[i].m_vRecords[0].m_strStageFile = files[i];
  save.m_vStageScores[0].m_nBest = top;
  save.m_vStageScores[1].m_nBest = top;
  save.UpdateStageRecord("c.", "c.", 0, 0, 0, bottom);
  save.RecalcTotal();
  EXPECT_EQ(save.m_nTotal, top - 1);
  save.m_vStageScores[2].m_nBest = top;
  save.RecalcTotal();
  EXPECT_EQ(save.m_nTotal, top);

  save.m_nLap = top;
  save.BeginNextStage();
  EXPECT_EQ(save.m_nLap, top);

  // A table number past the five wraps as a step past them does: above to
  // the first, below to the last.
  rules.rankTables = 0b10101;
  for (int32_t from : {top, bottom}) {
    for (int steps : {0, 1, -1}) {
      save.m_nRankTable = from;
      save.StepChoice(PLAY_STORY, steps);
      EXPECT_EQ(save.m_nRankTable, from == top ? 0 : 4) << from << " " << steps;
    }
  }
}

TEST_F(SaveDataTest, CarryOverRoundTripsWithAFullDefinition) {
  cCharaDef hero;
  hero.m_sGraphic = 0;
  hero.m_cSheet = 4;
  hero.m_sAnimeSet = 3;
  hero.m_nMaxHp = 250;
  hero.m_nDefence = 40;
  hero.m_cZ = 6;
  hero.m_vFlow.resize(2);
  hero.m_vFlow[0].m_strName = "jump";
  rules.carry = (1u << 0) | (1u << 1) | (1u << 4) | (1u << 11) | (1u << 13) | (1u << 21) | (1u << 22) |
                (1u << 23) | (1u << 24);
  rules.drop = 1u << 11;

  cSaveData save;
  save.StoreCarryOver(0, hero, 77, 5, 300, 2, 1, 88, 3, 9);
  EXPECT_EQ(save.m_bCarried, 1);
  EXPECT_EQ(save.m_vCarriedItems[12], 0);

  cSaveData memory = save;  // saving validates the carried definition

  // Through a file: the carried definition and values come back (indexes
  // the empty database does not hold are validated away by the definition).
  cSaveData back;
  layout_bytes::LoadFromBytes(back, layout_bytes::SaveToBytes(save));
  ASSERT_EQ(back.m_vCarryOver.Count(), 1);
  EXPECT_EQ(back.m_vCarriedItems, save.m_vCarriedItems);
  EXPECT_EQ(back.m_vCarryOver[0].m_nCarryHp, 77);
  EXPECT_EQ(back.m_vCarryOver[0].m_Def.m_nMaxHp, 250);
  EXPECT_EQ(back.m_vCarryOver[0].m_Def.m_vFlow.Count(), save.m_vCarryOver[0].m_Def.m_vFlow.Count());
  cCharaDef loaded;
  back.RestoreCarryOver(0, loaded);
  EXPECT_EQ(loaded.m_nMaxHp, 250);
  EXPECT_EQ(loaded.m_sGraphic, 1);
  EXPECT_EQ(back.m_nLives, 3);

  g_PlayStage.m_nTimeLimit = 200;
  g_PlayStage.m_nBgm = 1;
  cCharaDef target;
  memory.RestoreCarryOver(0, target);
  EXPECT_EQ(target.m_sGraphic, 1);  // a zero graphic becomes 1
  EXPECT_EQ(target.m_cSheet, 4);
  EXPECT_EQ(target.m_sAnimeSet, 3);
  EXPECT_EQ(target.m_sAppearFx, 300);
  EXPECT_EQ(target.m_cAppearFxMode, 2);
  EXPECT_EQ(target.m_cAppearFxRepeat, 1);
  EXPECT_EQ(target.m_nMaxHp, 250);
  EXPECT_EQ(target.m_nDefence, 0);  // item 17 not carried
  EXPECT_EQ(target.m_cZ, 3);        // item 2 not carried
  ASSERT_EQ(target.m_vFlow.Count(), 2);
  EXPECT_EQ(target.m_vFlow[0].m_strName, "jump");
  EXPECT_EQ(g_PlayStage.m_nTimeLimit, 88);
  EXPECT_EQ(g_PlayStage.m_nBgm, 9);

  int hp = -1, sp = -1;
  back.GetCarryOverPair(0, hp, sp);
  EXPECT_EQ(hp, 77);
  EXPECT_EQ(sp, -1);  // SP not carried
  back.ClearCarryFlags();
  hp = -1;
  back.GetCarryOverPair(0, hp, sp);
  EXPECT_EQ(hp, -1);

  // Nothing stored: nothing restored.
  cSaveData none;
  cCharaDef untouched;
  none.RestoreCarryOver(0, untouched);
  EXPECT_EQ(untouched.m_sGraphic, 0);
}

TEST(ProgressRules, ComeFromTheSystemData) {
  const iProgressRules& rules = ProgressRules();
  EXPECT_EQ(rules.ChallengeStages(), 40);
  EXPECT_EQ(rules.StartLives(PLAY_STORY), 5);
  EXPECT_EQ(rules.StartLives(PLAY_REPLAY), 99);
  EXPECT_EQ(rules.StartLives(7), 0);
  EXPECT_TRUE(rules.UnlimitedLives(PLAY_FREE));
  EXPECT_TRUE(rules.CarryItem(13));
  EXPECT_FALSE(rules.CarryItem(11));
  EXPECT_TRUE(rules.DropAfterMiss(11));
  EXPECT_FALSE(rules.DropAfterMiss(13));
  for (cSysIntRec& mode : g_SystemData.m_vRankSettings) FillCharVector(mode.m_vRankTables, 0);
  EXPECT_FALSE(rules.RankTable(PLAY_CHALLENGE, 2));
  g_SystemData.m_vRankSettings.At(PLAY_CHALLENGE).m_vRankTables.At(2) = 1;
  EXPECT_TRUE(rules.RankTable(PLAY_CHALLENGE, 2));
  EXPECT_FALSE(rules.RankTable(PLAY_STORY, 2));
  EXPECT_FALSE(rules.RankTable(9, 2));

  g_SystemData.m_vUnlimitedLives.At(PLAY_STORY) = 0;
  g_SystemData.m_vStartLives.At(PLAY_STORY) = 3;
  cSaveData save;
  save.m_nLives = kUnlimitedLives;
  save.LoadSlot(0);  // no file: only the lives rule
  EXPECT_EQ(save.m_nLives, 3);
}
