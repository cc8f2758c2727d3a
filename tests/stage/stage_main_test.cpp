// The frame of play on small builder stages, driven frame by frame headless
// with scripted keys: the hero falling and walking, the clocks and the
// undrawn time-up frame, live and recorded input, pausing, life counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "app/input/key_states.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "database/ed_shot.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_context.h"
#include "objects/chara/hero.h"
#include "objects/chara/item.h"
#include "objects/chara/npc.h"
#include "objects/world/stage_lists.h"
#include "platform/input/keyboard.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "stage/chosen_replay.h"
#include "stage/play_stage_file.h"
#include "stage/replay.h"
#include "stage/replay_file.h"
#include "stage/stage.h"
#include "stage/stage_services.h"
#include "support/draw_fixture.h"
#include "support/scene_harness.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/flow_builder.h"
#include "tools/builder/project/project_builder.h"

namespace {

constexpr char kStagePath[] = "data\\stg4\\T.stg4";
constexpr int kMarker = 201;  // a palette entry no stage drawing here uses

class StageMainTest : public testing_support::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    InstallStageServices();
    builder::WriteDemoMedia(m_dir.path());
    ResetProgramState();
    bDirectStage = 1;
    g_ReplayCurrent.Clear();
    g_ReplayPrevious.Clear();
  }
  void TearDown() override {
    plat::SetKeyDown(plat::VK_SPACE, false);
    ResetProgramState();
    g_ReplayCurrent.Clear();
    g_ReplayPrevious.Clear();
    SceneHarness::TearDown();
  }

  // A stage 20 x 8 at the hit-check level, ground along the bottom row and
  // the hero at (1, 1), walking 2 pixels a frame while Right is held.
  builder::cStageBuilder& NewStage(int hitLevel = 1) {
    builder::cStageBuilder& s = project_.AddStage("T", 20, 8);
    s.BlockRow(s.AddBlock(builder::SolidBlock(1)), 0, 19, 7);
    cCharaDef hero = builder::HeroDef();
    hero.m_vFlow.push_back(builder::MakeKeyHeldFlow(kDirRight, {builder::Walk(3, 20, 0)}));
    s.Hero(s.AddChara(hero), 1, 1);
    s.Data().m_bStageBanner = s.Data().m_bStartBanner = 0;
    s.Data().m_nHitLevel = hitLevel;
    return s;
  }
  // Loads the stage and steps it into the play state.
  cStage* Play() {
    project_.Write(m_dir.path());
    EXPECT_EQ(PlayStageFile(kStagePath, 1), 1);
    g_SceneMgr.m_nScene = kSceneStage;
    g_SceneMgr.m_nPrevScene = kSceneTitle;
    Step();
    EXPECT_TRUE(StepUntilState(2, 400));
    return LiveStage();
  }
  // One frame of play; whether it was drawn (the marker painted before it
  // was covered).
  bool DrawnStep(uint16_t dir = 0, uint16_t buttons = 0) {
    DDFillSurface(&BackBuffer, kMarker);
    const uint32_t marker = BackPixel(0, 0);
    Step(dir, buttons);
    return BackPixel(0, 0) != marker;
  }
  cHero& Hero() { return g_Heroes[0]; }

  builder::cProjectBuilder project_;
};

TEST_F(StageMainTest, TheHeroFallsOntoTheGroundAndWalksRightWhileTheKeyIsHeld) {
  NewStage();
  cStage* stage = Play();
  ASSERT_TRUE(stage);
  // The ground row 7 lies at stage row 17, from pixel 544 down. Falling
  // 0.4 pixels more each frame (gravity 0.4), the hero meets it in frame 34
  // and stands with its bottom pixel row at 543; landing takes it back by
  // whole pixels, so the gravity of a resting frame stays as a fraction.
  for (int i = 0; i < 33; ++i) Step();
  EXPECT_EQ(Hero().m_bAirborne, 1);
  Step();
  EXPECT_EQ(Hero().m_bAirborne, 0);
  EXPECT_DOUBLE_EQ(Hero().m_rcPos.m_dBottom, 543);
  for (int i = 0; i < 26; ++i) Step();
  EXPECT_EQ(Hero().m_bAirborne, 0);
  EXPECT_GE(Hero().m_rcPos.m_dBottom, 543);
  EXPECT_LT(Hero().m_rcPos.m_dBottom, 544);
  const double x0 = Hero().m_rcPos.m_dLeft;
  // 2 pixels a frame while Right is held, nothing once it is let go.
  for (int i = 0; i < 10; ++i) Step(kDirRight);
  EXPECT_DOUBLE_EQ(Hero().m_rcPos.m_dLeft, x0 + 20);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_DOUBLE_EQ(Hero().m_rcPos.m_dLeft, x0 + 20);
  EXPECT_LT(Hero().m_rcPos.m_dBottom, 544);
  EXPECT_EQ(stage->m_nFrameCounter, 75);
}

TEST_F(StageMainTest, TimeUpKillsTheHeroAndThatFrameIsNotDrawn) {
  NewStage();
  cStage* stage = Play();
  ASSERT_TRUE(stage);
  stage->m_bTimeStopped = 0;
  stage->m_nStageTime = 1;
  s_sounds.clear();
  int lastDrawn = 0, timeUp = 0;
  for (int frame = 1; frame <= 70 && !timeUp; ++frame) {
    if (DrawnStep()) lastDrawn = frame;
    if (Hero().m_bDead) timeUp = frame;
  }
  ASSERT_GT(timeUp, 0);
  EXPECT_LE(timeUp, 60);
  EXPECT_EQ(lastDrawn, timeUp - 1);
  EXPECT_EQ(stage->m_nStageTime, 0);
  EXPECT_NE(std::find(s_sounds.begin(), s_sounds.end(), 8), s_sounds.end());
}

TEST_F(StageMainTest, LiveKeysHonourTheDisabledFlagsTheButtonLatchAndAreRecorded) {
  NewStage();
  g_SystemData.m_bReplayOn = 1;
  cStage* stage = Play();
  ASSERT_TRUE(stage);
  const cKeyState& keys = g_KeyStates.At(0);
  const int64_t recorded = g_ReplayCurrent.FrameCount();
  Hero().m_bKeysDisabled = 1;
  Step(kDirRight, 1);
  EXPECT_EQ(keys.m_wDir, 0);
  EXPECT_EQ(keys.m_wButtons, 1);
  Hero().m_bKeysDisabled = 0;
  Hero().m_bButtonsDisabled = 1;
  Step(kDirRight, 1);
  EXPECT_EQ(keys.m_wDir, kDirRight);
  EXPECT_EQ(keys.m_wButtons, 0);
  Hero().m_bButtonsDisabled = 0;
  // Buttons held over from a menu count only once every one was let go.
  stage->m_bButtonsHeld = 1;
  Step(0, 2);
  EXPECT_EQ(keys.m_wButtons, 0);
  Step(0, 3);
  EXPECT_EQ(keys.m_wButtons, 0);
  Step(0, 0);
  EXPECT_EQ(stage->m_bButtonsHeld, 0);
  Step(0, 2);
  EXPECT_EQ(keys.m_wButtons, 2);
  EXPECT_EQ(g_ReplayCurrent.FrameCount(), recorded + 6);
  ASSERT_GE(g_ReplayCurrent.m_vButtonWords.Count(), 1);
}

TEST_F(StageMainTest, PlaybackFillsTheWordsFromTheLogAndStartsAgainAtItsEnd) {
  NewStage();
  cKeyState rec;
  for (uint16_t dir : {kDirRight, kDirRight, kDirLeft}) {
    rec.m_wDir = dir;
    g_ReplayCurrent.RecordFrame(rec);
  }
  g_ReplayCurrent.m_strStagePath = kStagePath;
  g_SceneMgr.m_nGameMode = 4;
  cStage* stage = Play();
  ASSERT_TRUE(stage);
  // The replay being played, as chosen from its file.
  ASSERT_EQ(SaveReplayFile(g_ReplayCurrent, "r.rpl4_988", g_PlayStage, g_SpareStage, g_Progress), 1);
  ASSERT_EQ(ChooseReplay("r.rpl4_988"), 1);
  const cKeyState& keys = g_KeyStates.At(0);
  // The live words are ignored.
  Step(kDirLeft, 1);
  EXPECT_EQ(keys.m_wDir, kDirRight);
  EXPECT_EQ(keys.m_wButtons, 0);
  EXPECT_EQ(keys.m_nDirCode, 6);
  Step();
  Step();
  EXPECT_EQ(keys.m_wDir, kDirLeft);
  EXPECT_EQ(keys.m_nDirCode, 4);
  EXPECT_EQ(stage->m_nState, 2);
  Step();
  EXPECT_EQ(stage->m_nState, 1);
  // Set up again: the log plays from its start.
  EXPECT_EQ(g_ReplayCurrent.m_nDirIndex, 0);
  EXPECT_EQ(g_ReplayCurrent.FrameCount(), 3);
  EXPECT_FALSE(bQuit);
}

TEST_F(StageMainTest, SpacePausesOnlyInPlaybackOrWithTheSwitch) {
  NewStage();
  cStage* stage = Play();
  ASSERT_TRUE(stage);
  plat::SetKeyDown(plat::VK_SPACE, true);
  Step();
  EXPECT_EQ(stage->m_nState, 2);
  g_SystemData.m_bSpacePause = 1;
  s_sounds.clear();
  const int frames = stage->m_nFrameCounter;
  Step();
  EXPECT_EQ(stage->m_nState, 3);
  EXPECT_EQ(stage->m_nSavedState, 2);
  EXPECT_EQ(stage->m_nFrameCounter, frames);
  EXPECT_EQ(s_sounds, std::vector<int>{4});
}

TEST_F(StageMainTest, LifeCountersRunDownPerSubStep) {
  NewStage(3);
  cStage* stage = Play();
  ASSERT_TRUE(stage);
  ASSERT_EQ(g_PlayStage.m_nSteps, 3);
  // An item summoned to live 1 second lasts 60 frames at 3 sub-steps.
  cEdShot settings;
  settings.m_cUseLife = 1;
  settings.m_sLife = 10;
  stage->SummonItemAt(400, 400, 1, settings, builder::ItemDef("coin", 1));
  ASSERT_EQ(g_Items.size(), 1u);
  EXPECT_EQ(g_Items.back().m_nLife, 180);
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_EQ(g_Items.size(), 1u);
  Step();
  EXPECT_TRUE(g_Items.empty());
  // A character's counter running out erases it: 4 sub-steps, the second frame.
  stage->SummonCharaAt(400, 400, 1, nullptr, settings, builder::EnemyDef("e", 1, 1, 0), 1);
  ASSERT_EQ(g_Npcs.size(), 1u);
  g_Npcs.back().m_nLife = 3;
  Step();
  EXPECT_EQ(g_Npcs.size(), 1u);
  Step();
  EXPECT_TRUE(g_Npcs.empty());
  EXPECT_TRUE(stage->m_vFactionCharas[1].empty());
}

// Three characters falling in list order; the middle one's flows end it.
// The characters after it still step, and it is gone after two frames: erased
// in the walk, or (kept) dead and out of the walk until the drawing erases it
// once its death effect (none here) has played out.
TEST_F(StageMainTest, ACharacterEndedByItsFlowsLeavesTheWalkWhileTheOthersStep) {
  const struct {
    int keep, vanish;
    int sounds;  // system sound 9 over two frames
  } cases[] = {
      {0, 0, 0},
      {1, 0, 1},  // kept: defeated once; dead, it is not defeated again
      {1, 1, 0},  // vanished: erased without more
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keep * 10 + c.vanish);
    NewStage();
    cStage* stage = Play();
    ASSERT_TRUE(stage);
    g_SystemData.m_bKeepDefeated = c.keep;
    cEdShot plain;
    for (int x : {400, 500, 600}) stage->SummonCharaAt(x, 400, 1, nullptr, plain, builder::EnemyDef("e", 1, 3, 0), 1);
    ASSERT_EQ(g_Npcs.size(), 3u);
    cNpc& middle = *std::next(g_Npcs.begin());
    middle.m_nHp = 0;
    middle.m_bVanish = c.vanish;
    cNpc& last = g_Npcs.back();
    const double top = last.m_rcPos.m_dTop;
    s_sounds.clear();
    Step();
    Step();
    EXPECT_GT(last.m_rcPos.m_dTop, top);
    EXPECT_EQ(g_Npcs.size(), 2u);
    EXPECT_EQ(stage->m_vFactionCharas[1].size(), g_Npcs.size());
    EXPECT_EQ(std::count(s_sounds.begin(), s_sounds.end(), 9), c.sounds);
    g_SceneMgr.DeleteScenes();
  }
}

TEST_F(StageMainTest, CharactersOutOfTheirAreaLeaveWhenTheStageAsks) {
  NewStage();
  cStage* stage = Play();
  ASSERT_TRUE(stage);
  // Above the view's top (320): out by the characters' area setting.
  g_PlayStage.m_OutOfArea[0].m_bTop = 1;
  g_PlayStage.m_OutOfArea[0].m_nTop = 0;
  cEdShot plain;
  cCharaDef enemy = builder::EnemyDef("e", 1, 3, 0);
  enemy.m_cActArea = 3;
  for (int y : {100, 400}) stage->SummonCharaAt(400, y, 1, nullptr, plain, enemy, 1);
  Step();
  EXPECT_EQ(g_Npcs.size(), 2u);
  stage->m_bRemoveCharas = 1;
  Step();
  ASSERT_EQ(g_Npcs.size(), 1u);
  EXPECT_GT(g_Npcs.front().m_rcPos.m_dTop, 400);
  EXPECT_EQ(stage->m_vFactionCharas[1].size(), 1u);
}

}  // namespace
