// Score and lives on a live stage: a life taken, bonus lives with their
// messages, the result totals, the start of a clear with its cleared mark and
// ranking places, the registration with and without the name dialog, and the
// ranking list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/main_wnd/main_wnd.h"
#include "objects/world/stage_lists.h"
#include "platform/core/messages.h"
#include "project/global_records.h"
#include "project/stage_globals.h"
#include "stage/front_link.h"
#include "stage_play_fixture.h"

namespace {

constexpr char kStage[] = "data\\stg4\\T.stg4";

struct cRankCall {
  int table;
  std::string name;
  int value;
};
std::vector<cRankCall> g_added;
std::vector<std::pair<int, std::string>> g_saved;
std::vector<std::pair<int, int>> g_drawn;  // (kind, marker row)
std::string g_offered;
int g_dialogs = 0;

int FindPosDouble(int table, int value) { return table == 2 ? -1 : value > 0 ? table : -1; }
void AddDouble(int table, const std::string& name, int value) { g_added.push_back({table, name, value}); }
int SaveDouble(int mode, const std::string& stage, int, int, int) {
  g_saved.push_back({mode, stage});
  return 1;
}
int DrawRankingDouble(DDSURFACEDATA*, int, int, int kind, int marker) {
  g_drawn.push_back({kind, marker});
  return 0;
}

// The main window as far as the registration sees it: sounds are logged and
// the name dialog (message 1025) enters "XYZ" and sets the done flag.
plat::LRESULT WindowDouble(plat::HWND, plat::UINT message, plat::WPARAM wParam, plat::LPARAM) {
  if (message == WM_SYS_SOUND) testing_support::SceneHarness::s_sounds.push_back(int(wParam));
  if (message == WM_NAME_DIALOG) {
    ++g_dialogs;
    std::string* name = LiveStageRankName();
    if (name) {
      g_offered = *name;
      *name = "XYZ";
    }
    bNameDialogDone = 1;
  }
  return 0;
}

class StageScoreTest : public StagePlayTest {
 protected:
  void SetUp() override {
    StagePlayTest::SetUp();
    g_added.clear();
    g_saved.clear();
    g_drawn.clear();
    g_offered.clear();
    g_dialogs = 0;
    StageRankingHooks hooks;
    hooks.FindPos = FindPosDouble;
    hooks.Add = AddDouble;
    hooks.SaveUserFile = SaveDouble;
    hooks.DrawRanking = DrawRankingDouble;
    SetStageRankingHooks(hooks);
  }
  void TearDown() override {
    SetStageRankingHooks({});
    if (window_) {
      hMainWnd = m_hWnd;
      plat::DestroyWindow(window_);
    }
    StagePlayTest::TearDown();
  }
  cStage* EnterStage() {
    NewStage("T");
    cStage* stage = Enter(kStage, 3);
    UseScript();
    return stage;
  }
  // Rankings on for free play with the tables whose flags are given, and the
  // stage showing the result lines given.
  void RankTables(std::vector<int> mode, std::vector<int> lines) {
    g_SceneMgr.m_nRankMode = 1;
    g_SceneMgr.m_nPlayKind = 2;
    if (g_SystemData.m_vRankSettings.Count() < 4) g_SystemData.m_vRankSettings.resize(4);
    cSysIntRec& rec = g_SystemData.m_vRankSettings[2];
    rec.m_bRanking = 1;
    rec.m_vRankTables.assign(5, 0);
    for (size_t i = 0; i < mode.size(); ++i) rec.m_vRankTables[i] = static_cast<int8_t>(mode[i]);
    g_PlayStage.m_vResultLines.assign(lines.begin(), lines.end());
  }
  void UseWindowDouble() {
    window_ = plat::CreateWindowObject(WindowDouble);
    hMainWnd = window_;
  }
  plat::HWND window_ = nullptr;
};

TEST_F(StageScoreTest, LoseLife) {
  cStage* stage = EnterStage();
  ASSERT_TRUE(stage);
  struct Case {
    int testPlay, lives, result, after;
  } cases[] = {
      {1, 3, 1, 3}, {1, 0, 1, 0}, {0, 999999, 1, 999999}, {0, 0, 0, 0}, {0, -2, 0, -2}, {0, 3, 1, 2}, {0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    bDirectStage = c.testPlay;
    g_Progress.m_nLives = c.lives;
    EXPECT_EQ(stage->LoseLife(), c.result) << c.testPlay << " " << c.lives;
    EXPECT_EQ(g_Progress.m_nLives, c.after) << c.testPlay << " " << c.lives;
  }
  bDirectStage = 0;
}

TEST_F(StageScoreTest, BonusLivesEachShowTheirMessage) {
  cStage* stage = EnterStage();
  ASSERT_TRUE(stage);
  g_SystemData.m_bBonusLife = 1;
  struct Case {
    int on, interval, oldTotal, score, lives, wantLives, bonuses;
  } cases[] = {
      {1, 300, 200, 700, 2, 5, 3},  // 200 -> 900 passes 300, 600 and 900
      {1, 300, 0, 299, 2, 2, 0},
      {1, 300, 0, 1000, 999999, 999999, 0},  // unlimited lives
      {1, 300, 0, 300, 120, 99, 1},          // above the cap: lives + 1, at most the cap
      {1, 0, 0, 1000, 2, 2, 0},              // no interval
      {0, 300, 0, 1000, 2, 2, 0},            // bonus lives off
      {1, 1, 0, 500000, 5, 99, 99},          // at most 99 bonuses in one clear
      // Lives and totals of a progress file at the ends of the range.
      {1, 300, 0, 300, INT32_MAX, 99, 1},
      {1, 300, 0, 300, INT32_MIN, INT32_MIN + 1, 1},
      {1, 100, INT32_MAX - 150, 300, 2, 4, 2},  // the total stops at the top: 21474834 to 21474836
      {1, -1, INT32_MIN, 0, 2, 2, 0},           // a negative interval gives none, nor fails
  };
  for (const Case& c : cases) {
    g_SystemData.m_bBonusLife = c.on;
    g_SystemData.m_nBonusLifeScore = c.interval;
    g_Progress.m_nTotalScore = c.oldTotal;
    g_Progress.m_nScore = c.score;
    g_Progress.m_nLives = c.lives;
    const size_t popups = stage->m_lPopups.size();
    s_sounds.clear();
    const int before = Presented();
    stage->ScoreBonus();
    EXPECT_EQ(g_Progress.m_nLives, c.wantLives) << c.interval << " " << c.score;
    EXPECT_EQ(g_Progress.m_nTotalScore, std::clamp<int64_t>(int64_t{c.oldTotal} + c.score, INT32_MIN, INT32_MAX));
    EXPECT_EQ(s_sounds, std::vector<int>(c.bonuses, 15)) << c.interval << " " << c.score;
    EXPECT_EQ(Presented() - before, 30 * c.bonuses);  // each message waits 30 frames
    EXPECT_EQ(stage->m_lPopups.size(), popups);
  }
}

TEST_F(StageScoreTest, TheResultTotalsOfAClear) {
  cStage* stage = EnterStage();
  ASSERT_TRUE(stage);
  cChara* hero = stage->Hero();
  ASSERT_TRUE(hero);
  hero->m_nHp = 40;
  hero->m_nSp = 7;
  cSaveData& p = g_Progress;
  p.m_nResult1 = 10;
  p.m_nResult2 = 20;
  p.m_nResult3 = 30;
  p.m_nResult4 = 40;
  stage->m_nStageTime = 55;
  stage->m_nPlayTime = 1234;
  stage->m_bTimeStopped = 0;
  stage->ScoreBonus();
  EXPECT_EQ(p.m_nResult1, 65);
  EXPECT_EQ(p.m_nResult2, 1254);
  EXPECT_EQ(p.m_nResult3, 70);
  EXPECT_EQ(p.m_nResult4, 47);
  stage->m_bTimeStopped = 1;  // a stopped stage time adds nothing
  stage->ScoreBonus();
  EXPECT_EQ(p.m_nResult1, 65);
  EXPECT_EQ(p.m_nResult2, 2488);
}

TEST_F(StageScoreTest, StartClearMarksTheKeyLogOnlyWithTheOptionAndFindsTheRankingPlaces) {
  cStage* stage = EnterStage();
  ASSERT_TRUE(stage);
  for (int option : {0, 1}) {
    g_ReplayCurrent.m_nCleared = 0;
    g_Progress.m_bNextOption = option;
    s_sounds.clear();
    stage->StartClear();
    EXPECT_EQ(g_ReplayCurrent.m_nCleared, option);
    ASSERT_FALSE(s_sounds.empty());
    EXPECT_EQ(s_sounds.front(), 14);
  }

  // Tables 0..3 on for the mode, lines 0 and 2..4 on in the stage; the double
  // gives table 2 no place.
  RankTables({1, 1, 1, 1, 0}, {1, 0, 1, 1, 1});
  cSaveData& p = g_Progress;
  p.m_nScore = 500;
  p.m_nTotalScore = 100;
  p.m_nResult1 = 3;
  p.m_nResult2 = 4;
  p.m_nResult3 = 5;
  p.m_nResult4 = 6;
  p.m_nNextStageNo = 0;  // the last stage of its series
  stage->m_bTimeStopped = 1;
  stage->m_nPlayTime = 0;
  if (cChara* hero = stage->Hero()) hero->m_nHp = hero->m_nSp = 0;
  stage->m_bRegistered = 1;
  stage->StartClear();
  EXPECT_EQ(stage->m_bRegistered, 0);
  EXPECT_EQ(stage->m_bRanking, 1);
  EXPECT_EQ(stage->m_vRankPlace, (cVector<int32_t>{0, -1, -1, 3, -1}));
  EXPECT_EQ(stage->m_vRankScore, (cVector<int32_t>{600, 3, 4, 5, 6}));

  // Rankings off for the mode, or started by the editor: no place.
  g_SceneMgr.m_nRankMode = 0;
  stage->StartClear();
  EXPECT_EQ(stage->m_bRanking, 0);
  EXPECT_EQ(stage->m_vRankPlace, (cVector<int32_t>{-1, -1, -1, -1, -1}));
  g_SceneMgr.m_nRankMode = 1;
  bEditorStart = 1;
  stage->StartClear();
  EXPECT_EQ(stage->m_bRanking, 0);
  bEditorStart = 0;
}

TEST_F(StageScoreTest, RegisterWithAFixedNameOpensNoDialog) {
  cStage* stage = EnterStage();
  ASSERT_TRUE(stage);
  UseWindowDouble();
  RankTables({1, 0, 0, 0, 0}, {1, 1, 1, 1, 1});
  g_OptionData.m_nRankMode = 1;
  g_OptionData.m_strRankName = "ABC";
  g_Progress.m_strRankName = "PRG";
  stage->m_bRanking = 1;
  stage->m_bRegistered = 0;
  stage->m_vRankPlace = {0, -1, 4, -1, -1};
  stage->m_vRankScore = {900, 1, 2, 3, 4};
  PressOn(3, 'V');  // one ranking table: button 4 does nothing
  PressOn(6, 'Z');
  s_sounds.clear();
  stage->RegisterRanking();
  EXPECT_EQ(g_dialogs, 0);
  ASSERT_EQ(g_added.size(), 2u);
  EXPECT_EQ(g_added[0].table, 0);
  EXPECT_EQ(g_added[0].name, "ABC");
  EXPECT_EQ(g_added[0].value, 900);
  EXPECT_EQ(g_added[1].table, 2);
  EXPECT_EQ(g_added[1].value, 2);
  ASSERT_EQ(g_saved.size(), 1u);
  EXPECT_EQ(g_saved[0].first, 2);
  EXPECT_EQ(g_saved[0].second, g_Progress.m_strStage);
  EXPECT_EQ(stage->m_bRegistered, 1);
  // The list: five frames drawn (the fifth ends with decide), always table 0
  // with the stage's place in it marked.
  EXPECT_EQ(s_sounds, (std::vector<int>{16, 1}));
  EXPECT_EQ(g_drawn.size(), 5u);
  for (const auto& d : g_drawn) EXPECT_EQ(d, (std::pair<int, int>{0, 0}));

  // Registered once: nothing more.
  g_added.clear();
  stage->RegisterRanking();
  EXPECT_TRUE(g_added.empty());
}

TEST_F(StageScoreTest, RegisterWithTheNameDialogAndStepTheTables) {
  cStage* stage = EnterStage();
  ASSERT_TRUE(stage);
  UseWindowDouble();
  RankTables({1, 0, 1, 0, 0}, {1, 1, 1, 1, 1});
  g_OptionData.m_nRankMode = 2;
  g_OptionData.m_strRankName = "ABC";
  g_Progress.m_strRankName = "PRG";
  g_Progress.m_nRankTable = 4;  // reset to the first table of the mode
  stage->m_bRanking = 1;
  stage->m_bRegistered = 0;
  stage->m_vRankPlace = {-1, -1, 1, -1, -1};
  stage->m_vRankScore = {0, 0, 77, 0, 0};
  PressOn(3, 'V');
  PressOn(6, 'Z');
  s_sounds.clear();
  stage->RegisterRanking();
  EXPECT_EQ(g_dialogs, 1);
  EXPECT_EQ(g_offered, "PRG");
  EXPECT_EQ(g_Progress.m_strRankName, "XYZ");
  ASSERT_EQ(g_added.size(), 1u);
  EXPECT_EQ(g_added[0].name, "XYZ");
  EXPECT_EQ(g_added[0].value, 77);
  EXPECT_EQ(s_sounds, (std::vector<int>{16, 6, 1}));
  ASSERT_EQ(g_drawn.size(), 5u);
  EXPECT_EQ(g_drawn[0], (std::pair<int, int>{0, -1}));
  EXPECT_EQ(g_drawn[2], (std::pair<int, int>{2, 1}));  // button 4: the next table of the mode
  EXPECT_EQ(g_Progress.m_nRankTable, 2);
}

}  // namespace
