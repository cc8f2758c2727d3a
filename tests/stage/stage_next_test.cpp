// What follows a clear, on numbered builder stages: the stage file names of a
// series, the next-stage decision by game mode, a story series played to its
// end and continued from a slot, the next replay of the replay list, and the
// item taken by the hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/scene/cursor.h"
#include "graphics/err_box.h"
#include "objects/chara/item.h"
#include "objects/fx/popup.h"
#include "objects/world/stage_lists.h"
#include "platform/video/message_box.h"
#include "project/global_records.h"
#include "project/project_paths.h"
#include "project/stage_globals.h"
#include "stage/chosen_replay.h"
#include "stage/front_link.h"
#include "stage/replay_file.h"
#include "stage/replay_save.h"
#include "stage/replay_step.h"
#include "stage_play_fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr char kFirst[] = "data\\stg4\\S-1.stg4";

bool PlaysStage(const char* part) { return g_PlayStage.m_strPath.find(part) != std::string::npos; }

class StageNextTest : public StagePlayTest {
 protected:
  // The series S-1 to S-3, entered at S-1 in the game mode.
  cStage* EnterSeries(int gameMode) {
    for (const char* name : {"S-1", "S-2", "S-3"}) NewStage(name);
    cStage* stage = Enter(kFirst, gameMode);
    EXPECT_TRUE(stage);
    EXPECT_TRUE(PlaysStage("S-1."));
    return stage;
  }
  // Lets the stage end to the requested scene and starts it again: true once
  // the stage that follows is set up.
  bool PlayOn(int scene) {
    g_SceneMgr.m_nReqScene = scene;
    LiveStage()->m_nState = 7;
    for (int i = 0; i < 300; ++i) {
      Step();
      if (LiveStage() && LiveStage()->m_nState >= 1 && LiveStage()->m_nState < 7) return true;
    }
    return false;
  }
};

TEST_F(StageNextTest, StageFileNamesOfASeries) {
  cStage* stage = EnterSeries(0);
  ASSERT_TRUE(stage);
  cSaveData& p = g_Progress;
  EXPECT_EQ(p.m_strStage, "data\\stg4\\S.");
  EXPECT_EQ(p.m_bStageByNumber, 1);
  struct Case {
    int mode, byNumber, challengeStart, number, keep;
    const char* next;
    int found;
    const char* out;
  } cases[] = {
      {0, 1, 0, 2, 0, "", 1, "data\\stg4\\S-2.stg4_000"},
      {1, 1, 0, 3, 0, "", 1, "data\\stg4\\S-3.stg4_000"},
      {0, 1, 0, 9, 1, "", 0, "data\\stg4\\S-9.stg4"},  // kept for the message
      {0, 1, 0, 9, 0, "", 0, ""},
      {0, 1, 0, 0, 0, "", 0, ""},
      {0, 0, 1, 2, 0, "", 0, ""},  // the story goes by its own flag
      {0, 1, 0, 7, 0, "data\\stg4\\S-3.", 1, "data\\stg4\\S-3.stg4_000"},
      {3, 1, 0, 2, 0, "", 0, ""},  // free play only from the challenge list
      {3, 0, 1, 2, 0, "", 1, "data\\stg4\\S-2.stg4_000"},
      {2, 0, 1, 2, 0, "", 1, "data\\stg4\\S-2.stg4_000"},
      {2, 1, 0, 2, 0, "", 0, ""},
  };
  for (const Case& c : cases) {
    g_SceneMgr.m_nGameMode = c.mode;
    p.m_bStageByNumber = c.byNumber;
    p.m_bChallengeStart = c.challengeStart;
    p.m_strNextStage = c.next;
    std::string out = "old";
    EXPECT_EQ(stage->MakeStageFileName(out, c.number, c.keep), c.found) << c.mode << " " << c.number;
    EXPECT_EQ(out, c.out) << c.mode << " " << c.number;
    EXPECT_EQ(stage->IsLastStage(c.number), c.found ? 0 : 1);
  }
  // A name of 260 bytes or more is not looked for.
  g_SceneMgr.m_nGameMode = 0;
  p.m_bStageByNumber = 1;
  p.m_strNextStage = std::string(262, 'a') + ".";
  std::string out;
  EXPECT_EQ(stage->MakeStageFileName(out, 1, 0), 0);
  EXPECT_EQ(out, "");
}

TEST_F(StageNextTest, DecideNextByGameModeAndClearRequest) {
  cStage* stage = EnterSeries(0);
  ASSERT_TRUE(stage);
  cSaveData& p = g_Progress;
  const std::string slotFile = "user_data/story/Story01.dat";
  struct Case {
    const char* what;
    int mode, challengeStart, testPlay, next;
    const char* nextPath;
    int afterClear, saveAfter, slotActive;
    int scene, stageNo;
    const char* plays;  // the stage loaded, or null when none
    int flagSet, lap, slotSaved, nextPos;
  } cases[] = {
      {"story next", 0, 0, 0, 2, "", 0, 1, 1, 6, 2, "S-2.", 0, 0, 1, 1},
      {"story next, no slot", 1, 0, 0, 2, "", 0, 1, 0, 6, 2, "S-2.", 0, 0, 0, 1},
      {"story by path", 0, 0, 0, 1, "data\\stg4\\S-3.", 0, 0, 0, 6, 1, "S-3.", 0, 0, 0, 1},
      {"story none", 0, 0, 0, 0, "", 0, 0, 0, 1, 1, nullptr, 1, 0, 0, 1},
      {"story missing, next lap", 0, 0, 0, 9, "", 1, 0, 0, 1, 1, nullptr, 0, 1, 0, 1},
      {"story missing, to title", 1, 0, 0, 9, "", 2, 0, 0, 0, 9, nullptr, 1, 0, 0, 1},
      {"free single", 3, 0, 0, 2, "", 0, 0, 0, 6, 1, nullptr, 0, 0, 0, 0},
      {"free test play", 3, 1, 1, 2, "", 0, 0, 0, 6, 1, nullptr, 0, 0, 0, 0},
      {"free series", 3, 1, 0, 2, "", 0, 0, 0, 6, 2, "S-2.", 0, 0, 0, 1},
      {"free series end", 3, 1, 0, 9, "", 0, 0, 0, 0, 1, nullptr, 0, 0, 0, 1},
      {"replay", 4, 0, 0, 2, "", 0, 0, 0, 6, 1, nullptr, 0, 0, 0, 1},
      {"other", 5, 0, 0, 2, "", 0, 0, 0, 3, 1, nullptr, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(slotFile);
    g_SceneMgr.m_nGameMode = c.mode;
    bDirectStage = c.testPlay;
    p.m_bStageByNumber = 1;
    p.m_bChallengeStart = c.challengeStart;
    p.m_nStageNo = 1;
    p.m_nNextStageNo = c.next;
    p.m_strNextStage = c.nextPath;
    p.m_nAfterClear = c.afterClear;
    p.m_bSlotActive = c.slotActive;
    p.m_nSlot = 0;
    p.m_nClearFlag = 1;
    p.m_vClearFlags.At(1) = 0;
    p.m_nLap = 0;
    p.m_nTotalScore = 250;
    p.m_vStageScores.clear();
    p.m_bNextPos = 1;
    stage->m_bSaveAfterClear = c.saveAfter;
    g_PlayStage.m_strPath = "none";
    g_ReplayCurrent.m_nSeed = 5;
    g_Cursor.Reset();
    EXPECT_EQ(stage->DecideNext(), c.scene);
    EXPECT_EQ(p.m_nStageNo, c.stageNo);
    if (c.plays) {
      EXPECT_TRUE(PlaysStage(c.plays)) << g_PlayStage.m_strPath;
      EXPECT_EQ(g_ReplayCurrent.m_nSeed, 0);  // both key logs start again
    } else {
      EXPECT_EQ(g_PlayStage.m_strPath, "none");
    }
    EXPECT_EQ(p.m_vClearFlags.At(1), c.flagSet);
    EXPECT_EQ(p.m_nLap, c.lap);
    EXPECT_EQ(std::filesystem::exists(slotFile), c.slotSaved != 0);
    EXPECT_EQ(p.m_bNextPos, c.nextPos);
    const bool recorded = c.mode <= 1 && !c.plays;
    EXPECT_EQ(p.m_vStageScores.Count(), recorded ? 1 : 0);
    if (recorded) { EXPECT_EQ(p.m_vStageScores[0].m_nBest, 250); }
    if (c.scene == 0 && c.mode <= 1) { EXPECT_EQ(g_Cursor.Current().nRow, c.mode); }
  }
  bDirectStage = 0;
}

TEST_F(StageNextTest, AChallengeClearKeepsTheBestTotalAndOpensTheNext) {
  cStage* stage = EnterSeries(2);
  ASSERT_TRUE(stage);
  cSaveData& p = g_Progress;
  g_SystemData.m_nChallengeStages = 5;
  p.m_vChallenges.assign(5, cIntPair());
  for (cIntPair& c : p.m_vChallenges) c.m_nSecond = 500;
  p.m_nTotal = 1000;
  p.m_nOpenChallenges = 1;
  p.m_bChallengeStart = 0;
  struct Case {
    int clearFlag, total, best, sum, open;
  } cases[] = {
      {2, 300, 500, 1000, 3},  // lower than before: the old best stays
      {2, 800, 800, 1300, 3},
      {5, 900, 900, 1700, 5},  // at most the number of challenges
      {99, 990, -1, 1700, 5},  // outside the challenges: nothing written
      {INT32_MAX, 990, -1, 1700, 5},
  };
  for (const Case& c : cases) {
    p.m_nClearFlag = c.clearFlag;
    p.m_nTotalScore = c.total;
    p.m_nStageNo = 1;
    p.m_nNextStageNo = 2;
    EXPECT_EQ(stage->DecideNext(), 3);
    if (c.best >= 0) {
      EXPECT_EQ(p.m_vChallenges.At(c.clearFlag - 1).m_nFirst, 1);
      EXPECT_EQ(p.m_vChallenges.At(c.clearFlag - 1).m_nSecond, c.best);
    }
    EXPECT_EQ(p.m_nTotal, c.sum) << c.clearFlag;
    EXPECT_EQ(p.m_nOpenChallenges, c.open) << c.clearFlag;
    EXPECT_EQ(p.m_nStageNo, 1);
    cSaveData back;
    ASSERT_EQ(back.LoadFile(PathTable[PATH_CHALLENGE_DATA]), 1);
    EXPECT_EQ(back.m_nOpenChallenges, c.open);
    EXPECT_EQ(back.m_vChallenges.At(1).m_nSecond, c.clearFlag == 2 ? c.best : 800);
  }
  // A best at the bottom of the range from the challenge file: the gain over
  // it is added to the sum, which stops at the top.
  p.m_vChallenges[2].m_nSecond = INT32_MIN;
  p.m_nClearFlag = 3;
  p.m_nTotalScore = 10;
  EXPECT_EQ(stage->DecideNext(), 3);
  EXPECT_EQ(p.m_vChallenges[2].m_nSecond, 10);
  EXPECT_EQ(p.m_nTotal, INT32_MAX);
  // A challenge of several stages goes on to its next one.
  p.m_bChallengeStart = 1;
  p.m_nNextStageNo = 2;
  EXPECT_EQ(stage->DecideNext(), 6);
  EXPECT_TRUE(PlaysStage("S-2."));
}

TEST_F(StageNextTest, AStorySeriesIsPlayedToItsEndAndContinuedFromASlot) {
  cStage* stage = EnterSeries(0);
  ASSERT_TRUE(stage);
  cSaveData& p = g_Progress;
  p.m_bSlotActive = 1;
  p.m_nSlot = 0;
  for (int no : {2, 3}) {
    LiveStage()->m_bSaveAfterClear = no == 2;
    p.m_nNextStageNo = p.m_nStageNo + 1;  // as the stage clear of the next stage asks
    ASSERT_EQ(LiveStage()->DecideNext(), 6);
    ASSERT_TRUE(PlayOn(6));
    EXPECT_FALSE(bQuit);
    EXPECT_EQ(p.m_nStageNo, no);
    EXPECT_TRUE(PlaysStage(no == 2 ? "S-2." : "S-3."));
  }
  p.m_nNextStageNo = 4;
  EXPECT_EQ(LiveStage()->DecideNext(), 1);  // the end of the series: the world map
  EXPECT_EQ(p.m_vClearFlags.At(p.m_nClearFlag), 1);
  EXPECT_EQ(p.m_nStageNo, 3);

  // The slot saved after the first clear continues at the second stage.
  g_SceneMgr.DeleteScenes();
  g_Progress = cSaveData();
  ASSERT_EQ(g_Progress.LoadSlot(0), 1);
  EXPECT_EQ(g_Progress.m_bStageByNumber, 1);
  EXPECT_EQ(g_Progress.m_nStageNo, 2);
  g_PlayStage.m_strPath.clear();
  g_SceneMgr.m_nScene = kSceneStage;
  g_SceneMgr.m_nPrevScene = kSceneTitle;
  g_SceneMgr.m_nGameMode = 0;
  Step();
  EXPECT_FALSE(bQuit);
  EXPECT_TRUE(PlaysStage("S-2.")) << g_PlayStage.m_strPath;
}

std::vector<std::string> g_boxes;
int RecordBox(const char* text, const char*, int) {
  g_boxes.push_back(text ? text : "");
  return 0;
}

// A story that goes on in a stage of its series which is gone (the title
// refuses such a slot; the file may still go meanwhile): the stage scene
// tells it once and closes the program, and nothing is set up from the stage
// that did not load (no second box).
TEST_F(StageNextTest, AStoryStageThatDoesNotLoadIsToldOnceAndNothingIsSetUp) {
  ASSERT_TRUE(EnterSeries(0));
  g_SceneMgr.DeleteScenes();
  g_Heroes.clear();
  g_PlayStage.m_nWidth = 0;  // as before any stage was loaded
  g_Progress.m_bStageByNumber = 1;
  g_Progress.m_nStageNo = 9;
  g_boxes.clear();
  plat::SetMessageBoxBackend(RecordBox);
  SetDDMesBox(RecordBox);
  g_SceneMgr.m_nScene = kSceneStage;
  g_SceneMgr.m_nPrevScene = kSceneTitle;
  g_SceneMgr.m_nGameMode = 0;
  Step();
  plat::SetMessageBoxBackend(nullptr);
  SetDDMesBox(nullptr);
  EXPECT_TRUE(bQuit);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "ステージファイル data/stg4/S-9.stg4 が読み込めません！");
  EXPECT_TRUE(g_Heroes.empty());
}

std::vector<std::string> g_replayFiles;
int g_replayIndex = 0;

TEST_F(StageNextTest, StepReplayWalksTheListPastMissingFiles) {
  cStage* stage = EnterSeries(4);
  ASSERT_TRUE(stage);
  g_replayFiles = {"r0.rpl4", "r1.rpl4", "r2.rpl4", "r3.rpl4"};
  g_replayIndex = 0;
  StageReplayListHooks hooks;
  hooks.Count = [] { return static_cast<int>(g_replayFiles.size()); };
  hooks.File = [](int i) { return g_replayFiles.at(size_t(i)); };
  hooks.Title = [](int i) { return "t" + std::to_string(i); };
  hooks.CurrentIndex = [] { return g_replayIndex; };
  hooks.SetCurrentIndex = [](int i) { g_replayIndex = i; };
  SetStageReplayListHooks(hooks);
  // r0 and r2 are replays of this stage, r1 is damaged and r3 missing.
  g_ReplayCurrent.Clear();
  for (const char* name : {"r0.rpl4", "r2.rpl4"})
    ASSERT_EQ(SaveReplayFile(g_ReplayCurrent, name, g_PlayStage, g_SpareStage, g_Progress), 1);
  testing_support::WriteAll("r1.rpl4", testing_support::ReadAll("r0.rpl4").substr(0, 100));
  cSaveData& p = g_Progress;
  struct Case {
    int explicitStep, step, order, fileDialogs, index, restored;
  } cases[] = {
      {1, 1, 2, 0, 2, 0},                       // r1 is damaged: passed over
      {1, 1, 2, 0, 0, 0},                       // r3 is missing: round to the first
      {1, -1, 2, 0, 2, 0},                      // below the first: from the last
      {0, 0, 0, 0, 0, 0},                       // sorted order
      {0, 0, 1, 0, 2, 0},                       // sorted, cleared only
      {0, 0, 2, 0, 2, 1},                       // repeat: the same replay again
      {0, 0, 7, 0, 2, 1},  {1, 1, 0, 1, 2, 1},  // chosen by file dialogs: the same again
  };
  for (const Case& c : cases) {
    g_OptionData.m_nReplayOrder = c.order;
    g_SystemData.m_bFileDialogs = c.fileDialogs;
    g_ReplayCurrent.m_bLoaded = 0;
    p.m_nMarkLives = 4;
    p.m_nLives = 1;
    const int ended = g_ReplayCurrent.m_nEndedPlaybacks;
    stage->StepReplay(c.explicitStep, c.step);
    EXPECT_EQ(g_replayIndex, c.index) << c.order << " " << c.step;
    EXPECT_EQ(g_ReplayCurrent.m_bLoaded, c.restored ? 0 : 1);
    EXPECT_EQ(p.m_nLives, c.restored ? 4 : 1);
    if (!c.restored) {
      cStageData settings;
      ASSERT_TRUE(PutChosenReplayInPlay(settings));
      EXPECT_EQ(g_PlayStage.m_strPath, g_replayFiles[size_t(c.index)]);
      EXPECT_EQ(g_strPlayReplayTitle, "t" + std::to_string(c.index));
    }
    // A step without an explicit one is a playback's end; the count goes on
    // over the log put in play.
    EXPECT_EQ(g_ReplayCurrent.m_nEndedPlaybacks, ended + (c.explicitStep ? 0 : 1));
  }
  // A clear in playback goes on with the next replay.
  g_SystemData.m_bFileDialogs = 0;
  g_OptionData.m_nReplayOrder = 0;
  EXPECT_EQ(stage->DecideNext(), 6);
  EXPECT_EQ(g_replayIndex, 0);

  // Every file gone: the program closes.
  std::filesystem::remove("r0.rpl4");
  std::filesystem::remove("r2.rpl4");
  s_closes = 0;
  stage->StepReplay(1, 1);
  EXPECT_TRUE(bQuit);
  EXPECT_EQ(s_closes, 1);
  SetStageReplayListHooks({});
  bQuit = 0;
}

// The count of ended playbacks is read by the headless run's frame observer
// under the run's lock, which the stage does not take, while the stage counts
// the end of a playback (the threaded tests run this under ThreadSanitizer):
// the reader, waiting as the run waits for the playback's end, sees every end
// counted.
class EndedPlaybacksTest : public StageNextTest {};

TEST_F(EndedPlaybacksTest, APlaybacksEndIsCountedWhileAnotherThreadReadsTheCount) {
  cStage* stage = EnterSeries(4);
  ASSERT_TRUE(stage);
  SetStageReplayListHooks({});  // no list: each end plays the same replay again
  constexpr int kEnds = 200;
  const int before = g_ReplayCurrent.m_nEndedPlaybacks;
  bool sawTheLast = false;
  std::thread reader([&] {
    const std::time_t until = std::time(nullptr) + 30;
    while (!sawTheLast && std::time(nullptr) < until) sawTheLast = g_ReplayCurrent.m_nEndedPlaybacks == before + kEnds;
  });
  for (int i = 0; i < kEnds; ++i) stage->StepReplay(0, 0);
  reader.join();
  EXPECT_TRUE(sawTheLast);
  EXPECT_EQ(g_ReplayCurrent.m_nEndedPlaybacks, before + kEnds);
}

TEST_F(StageNextTest, AnItemTakenShowsItsPopUpAndPlaysItsSound) {
  cStage* stage = EnterSeries(3);
  ASSERT_TRUE(stage);
  ASSERT_FALSE(g_Heroes.empty());
  cHero& hero = g_Heroes.front();
  cItemDef def;
  def.m_sGraphic = 3;
  def.m_sFrame = 2;
  def.m_sSound = 4;
  struct Case {
    int setUp, pickup, active, popup, result, popups, sound;
  } cases[] = {
      {1, ITEM_TAKE_ONCE, 1, 1, 0, 1, 20},
      {1, ITEM_TAKE_ALWAYS, 1, 0, 0, 0, 20},
      {1, ITEM_NOT_TAKEN, 1, 1, 0, 0, 0},
      {1, ITEM_TAKE_ONCE, 0, 1, 0, 0, 0},
      {0, ITEM_TAKE_ONCE, 1, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    cItem item;
    def.m_cPickup = static_cast<uint8_t>(c.pickup);
    def.m_cPopup = static_cast<uint8_t>(c.popup);
    if (c.setUp) item.Setup(77, def, 1);
    item.m_bActive = c.active;
    item.m_rcPos.m_dLeft = 400;
    item.m_rcPos.m_dTop = 380;
    stage->m_lPopups.clear();
    s_sounds.clear();
    EXPECT_EQ(stage->OnItemTaken(item, hero), c.result);
    ASSERT_EQ(stage->m_lPopups.size(), size_t(c.popups)) << c.pickup << c.active << c.setUp;
    if (c.popups) {
      const cPopup& pop = stage->m_lPopups.front();
      EXPECT_EQ(pop.m_nKind, POPUP_GRAPHIC);
      EXPECT_EQ(pop.m_nValue2, item.m_nGraphic);
      EXPECT_EQ(pop.m_nValue3, 2);
      EXPECT_EQ(pop.m_nCharaId, hero.m_nId);
    }
    EXPECT_EQ(s_sounds, c.sound ? std::vector<int>{c.sound} : std::vector<int>{});
  }
}

}  // namespace

namespace {

TEST_F(StageNextTest, ADefeatedCharacterScoresClearsOrTakesTheHero) {
  builder::cStageBuilder& s = NewStage("S-1");
  s.Chara(s.AddChara(builder::EnemyDef("E", 0, 10, 50)), 5, 1);
  cStage* stage = Enter(kFirst, 3);
  ASSERT_TRUE(stage);
  ASSERT_FALSE(g_Npcs.empty());
  cNpc& npc = g_Npcs.front();
  struct Case {
    const char* what;
    int side, dead, cleared, result, scoreGain, state;
    std::vector<int> sounds;
  } cases[] = {
      {"defeated", 1, 0, 0, 0, 50, 2, {}},
      {"already dead", 1, 1, 0, 0, 0, 2, {}},
      {"cleared meanwhile", 1, 0, 1, 1, 50, 4, {14}},
      {"of the hero's side", 0, 0, 0, 2, 0, 2, {8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    npc.m_nSide = c.side;
    npc.m_bDead = c.dead;
    stage->m_bCleared = c.cleared;
    stage->m_nState = 2;
    g_Progress.m_nScore = 100;
    s_sounds.clear();
    EXPECT_EQ(stage->OnNpcDefeated(npc, g_Npcs), c.result);
    EXPECT_EQ(g_Progress.m_nScore, 100 + c.scoreGain);
    EXPECT_EQ(stage->m_nState, c.state);
    ASSERT_GE(s_sounds.size(), c.sounds.size());
    EXPECT_TRUE(std::equal(c.sounds.begin(), c.sounds.end(), s_sounds.begin()));
  }
}

}  // namespace
