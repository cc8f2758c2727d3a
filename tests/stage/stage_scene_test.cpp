// The stage scene on small builder stages, driven frame by frame headless:
// set-up and its geometry, the ready banners, restarts, the summons, the
// conditions and PlayStageFile.
#include <climits>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "database/cond.h"
#include "database/ed_shot.h"
#include "foundation/fatal.h"
#include "graphics/err_box.h"
#include "objects/fx/overlay_surfaces.h"
#include "objects/world/stage_lists.h"
#include "platform/video/message_box.h"
#include "platform/video/presenter.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "stage/play_stage_file.h"
#include "stage/chosen_replay.h"
#include "stage/replay.h"
#include "stage/replay_file.h"
#include "stage/replay_save.h"
#include "stage/stage.h"
#include "stage/stage_map_size.h"
#include "stage/stage_services.h"
#include "support/scene_harness.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/flow_builder.h"
#include "tools/builder/project/project_builder.h"

namespace {

constexpr char kStagePath[] = "data\\stg4\\T.stg4";

// A test describes its stages in project_, and Enter writes them to the temporary folder, loads
// one and runs the first frame. Most of what the tests then read are program globals, which is why
// they are reset both before and after each test.
class StageSceneTest : public testing_support::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    InstallStageServices();
    builder::WriteDemoMedia(m_dir.path());
    ResetProgramState();
    // Counts as test play, for which PlayStageFile gives 999999 lives instead of the system's
    // number.
    bDirectStage = 1;
    g_ReplayCurrent.Clear();
    g_ReplayPrevious.Clear();
  }
  void TearDown() override {
    ResetProgramState();
    g_ReplayCurrent.Clear();
    g_ReplayPrevious.Clear();
    SceneHarness::TearDown();
  }

  // A stage of the size with the hero at (1, 1) and ground along the bottom.
  builder::cStageBuilder& NewStage(int w, int h, const std::string& name = "T") {
    builder::cStageBuilder& s = project_.AddStage(name, w, h);
    // Kept as the palette index of the newest stage's ground block, so a test can place more of
    // the same block.
    ground_ = s.AddBlock(builder::SolidBlock(1));
    s.BlockRow(ground_, 0, w - 1, h - 1);
    s.Hero(s.AddChara(builder::HeroDef()), 1, 1);
    // With both banners off the ready state lasts a single frame, which keeps the other tests
    // short.
    s.Data().m_bStageBanner = s.Data().m_bStartBanner = 0;
    return s;
  }
  void Write() { project_.Write(m_dir.path()); }
  // Loads the stage for play and enters the stage scene; the live stage.
  cStage* Enter(const char* path = kStagePath) {
    Write();
    // The stage has to be loaded before the scene is entered, because set-up works on what
    // PlayStageFile left in g_PlayStage.
    EXPECT_EQ(PlayStageFile(path, 1), 1);
    g_SceneMgr.m_nScene = kSceneStage;
    g_SceneMgr.m_nGameMode = 3;
    g_SceneMgr.m_nPrevScene = kSceneTitle;
    // This one frame creates the scene and sets it up, so there is no live stage to return before
    // it.
    Step();
    return LiveStage();
  }
  // Frames until the play state; -1 when it is not reached.
  int FramesToPlay(int max = 400) {
    // Counts from 1, so a stage that enters play on the very next frame gives 1 and a result above
    // 0 means that play was reached.
    for (int i = 1; i <= max; ++i) {
      Step();
      if (Current() && Current()->m_nState == 2) return i;
    }
    return -1;
  }

  builder::cProjectBuilder project_;
  int ground_ = 0;
};

TEST_F(StageSceneTest, SetUpLaysOutTheMapTheAxesAndTheHero) {
  builder::cStageBuilder& s = NewStage(30, 15);
  s.Block(ground_, 3, 2);
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  EXPECT_FALSE(bQuit);
  EXPECT_EQ(g_pStageWorld, stage);
  EXPECT_EQ(g_pLiveStage, stage);
  // The map has a margin of 10 cells on each side. 30 + 20 = 50 columns are rounded up to the
  // power of two 64 = 1 << 6, while the rows stay at 15 + 20 = 35.
  EXPECT_EQ(stage->m_ScrollX.m_nPitch, 64);
  EXPECT_EQ(stage->m_ScrollX.m_nShift, 6);
  EXPECT_EQ(stage->m_ScrollY.m_nPitch, 35);
  // The end is the stage's far edge with only the near margin added: (30 + 10) * 32 = 1280 and (15
  // + 10) * 32 = 800.
  EXPECT_EQ(stage->m_ScrollX.m_nEnd, 1280);
  EXPECT_EQ(stage->m_ScrollY.m_nEnd, 800);
  EXPECT_EQ(g_BlockMap.Count(), 64 * 35);
  // The block at (3, 2) lies in map column 13 and row 12, and 13 + 12 * 64 = 781. Cell 780 is its
  // empty left neighbour.
  ASSERT_TRUE(stage->BlockCell(781));
  EXPECT_NE(stage->BlockCell(781)->m_sGraphic, 0);
  EXPECT_EQ(stage->BlockCell(780)->m_sGraphic, 0);
  EXPECT_EQ(stage->BlockAt(13, 12), stage->BlockCell(781));
  // One hero, the stage time stopped at 999 without a limit, the seed from the clock.
  ASSERT_EQ(g_Heroes.size(), 1u);
  EXPECT_EQ(stage->m_nHeroCount, 1);
  EXPECT_EQ(stage->m_nStageTime, 999);
  EXPECT_EQ(stage->m_bTimeStopped, 1);
  EXPECT_EQ(stage->m_vStageVars.size(), 1000u);
  // The hero at (1, 1) is near the stage's corner: the view sits at the origin.
  EXPECT_EQ(stage->m_ScrollX.m_dPos, 320);
  EXPECT_EQ(stage->m_ScrollY.m_dPos, 320);
  EXPECT_EQ(stage->m_ScrollX.m_bAtLimit, 1);
  EXPECT_EQ(g_SceneMgr.m_nTargetFps, 60);
}

// Limits are given in stage columns and kept in pixels with the margin. Column 5 begins at (5 +
// 10) * 32 = 480 and column 24 ends at (24 + 11) * 32 = 1120. Without limits a stage of 10 columns
// gives 320 and (10 + 10) * 32 = 640.
TEST_F(StageSceneTest, ScrollLimitsAndAShortStage) {
  struct Case {
    int width;
    bool limits;
    int lower, upper, pos, atLimit;
  } cases[] = {
      {10, false, 320, 640, 320, 1},   // shorter than the view: held at the lower limit
      {60, true, 480, 1120, 480, 1},   // limits 5 and 24 with both switches
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // project_ keeps the stages of earlier cases, so each width gets a name and a file of its own.
    builder::cStageBuilder& s = NewStage(c.width, 15, "W" + std::to_string(c.width));
    if (c.limits) {
      s.Data().m_bScrollMinX = s.Data().m_bScrollMaxX = 1;
      s.Data().m_nScrollMinX = 5;
      s.Data().m_nScrollMaxX = 24;
    }
    cStage* stage = Enter(("data\\stg4\\W" + std::to_string(c.width) + ".stg4").c_str());
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->m_ScrollX.m_nLower, c.lower);
    EXPECT_EQ(stage->m_ScrollX.m_nUpper, c.upper);
    EXPECT_EQ(stage->m_ScrollX.m_dPos, c.pos);
    EXPECT_EQ(stage->m_ScrollX.m_bAtLimit, c.atLimit);
    // Deletes the stage object, so the next case enters with a new one instead of the old scene.
    g_SceneMgr.DeleteScenes();
  }
}

// The stage is built without NewStage because the hero must stand far from the corner, where no
// edge holds the view.
TEST_F(StageSceneTest, TheHeroSetsTheFirstScrollPositionAndAutoScrollIsPerSubStep) {
  builder::cStageBuilder& s = project_.AddStage("T", 80, 40);
  s.Hero(s.AddChara(builder::HeroDef()), 40, 20);
  s.Data().m_bStageBanner = s.Data().m_bStartBanner = 0;
  s.Data().m_bAutoScrollX = 1;
  s.Data().m_nAutoScrollX = 30;
  s.Data().m_nHitLevel = 3;
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  const cHero& hero = g_Heroes.front();
  // Puts the middle of the hero 320 pixels from the view's left edge. At column 40 the hero is
  // near (40 + 10) * 32 = 1600, which gives a position of about 1280.
  const int expectX = static_cast<int>(hero.m_rcPos.m_dLeft) - 320 + hero.m_nW / 2;
  EXPECT_EQ(stage->m_ScrollX.m_dPos, expectX);
  EXPECT_GT(stage->m_ScrollX.m_dPos, 1000);
  // The setting is in tenths, so 30 stands for 3, and this is shared out over the m_dSteps
  // sub-steps of a frame.
  EXPECT_DOUBLE_EQ(stage->m_ScrollX.m_dSpeed, 30 * 0.1 / g_PlayStage.m_dSteps);
  EXPECT_EQ(stage->m_ScrollX.m_bAuto, 1);
  EXPECT_EQ(stage->m_ScrollY.m_bAuto, 0);
}

// The ready state takes one frame by itself and each banner adds 79: 1 + 79 = 80 for either one
// and 1 + 79 + 79 = 159 for both. A start from the editor skips them even when both are switched
// on.
TEST_F(StageSceneTest, ReadyBannersShowForTheirFramesAndNotForTheEditor) {
  struct Case {
    int first, second;
    bool editor;
    int frames;  // frames of the ready state until play
  } cases[] = {
      {0, 0, false, 1}, {1, 0, false, 80}, {0, 1, false, 80}, {1, 1, false, 159}, {1, 1, true, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    const std::string name = "B" + std::to_string(n++);
    builder::cStageBuilder& s = NewStage(20, 15, name);
    s.Data().m_bStageBanner = c.first;
    s.Data().m_bStartBanner = c.second;
    bEditorStart = c.editor ? 1 : 0;
    cStage* stage = Enter(("data\\stg4\\" + name + ".stg4").c_str());
    ASSERT_TRUE(stage);
    ASSERT_TRUE(StepUntilState(1, 200));
    int frames = 0;
    // The bound keeps a ready state that never ends from hanging the test; the state check below
    // then fails.
    while (stage->m_nState == 1 && frames < 400) {
      Step();
      ++frames;
    }
    EXPECT_EQ(stage->m_nState, 2);
    EXPECT_EQ(frames, c.frames);
    g_SceneMgr.DeleteScenes();
  }
}

// The replay is saved with a known seed and chosen, then the live data is spoiled, so that set-up
// can pass only by taking everything from the replay as it was read.
TEST_F(StageSceneTest, ReplayPlaybackSetsUpFromTheReplayAsItWasChosen) {
  NewStage(20, 15);
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  const std::string file = "r.rpl4_988";
  g_ReplayCurrent.m_nSeed = 1234;
  ASSERT_EQ(SaveReplayFile(g_ReplayCurrent, file, g_PlayStage, g_SpareStage, g_Progress), 1);
  ASSERT_EQ(ChooseReplay(file), 1);
  // The file is gone after the choice: every set-up takes the replay as read.
  std::filesystem::remove(file);
  g_SceneMgr.m_nGameMode = 4;
  // Just chosen: the flag cleared, the as-loaded copy kept.
  g_ReplayCurrent.m_nSeed = 1;
  g_ReplayCurrent.m_bLoaded = 1;
  g_SpareStage.m_vResultLines.clear();
  g_PlayStage.m_vResultLines.push_back(77);
  // The number of lines before the extra 77 was added, which is also the number in the saved
  // replay.
  const int lines = g_PlayStage.m_vResultLines.Count() - 1;
  stage->SetupStage(1, 1);
  EXPECT_EQ(stage->m_nSeed, 1234);
  EXPECT_EQ(g_ReplayCurrent.m_bLoaded, 0);
  EXPECT_EQ(g_PlayStage.m_vResultLines.Count(), lines);
  EXPECT_EQ(g_SpareStage.m_vResultLines.Count(), lines);
  EXPECT_FALSE(bQuit);
  ASSERT_TRUE(StepUntilState(1, 200));
  // Both banner switches of this stage are off, yet playback stays in the ready state for the 80
  // frames of one banner.
  EXPECT_EQ(FramesToPlay(), 80);
  // A restart takes it again; the as-loaded copy stays as it is.
  g_ReplayCurrent.m_nSeed = 1;
  g_PlayStage.m_vResultLines.push_back(77);
  g_SpareStage.m_vResultLines.push_back(78);
  stage->SetupStage(1, 0);
  EXPECT_EQ(stage->m_nSeed, 1234);
  EXPECT_EQ(g_PlayStage.m_vResultLines.Count(), lines);
  // A restart (second argument 0) restores only g_PlayStage. The extra line in g_SpareStage is
  // still there, hence one more.
  EXPECT_EQ(g_SpareStage.m_vResultLines.Count(), lines + 1);
  EXPECT_FALSE(bQuit);
}

TEST_F(StageSceneTest, EndWithTheStageAgainKeepsTheObjectAndAnotherSceneDeletesIt) {
  NewStage(20, 15);
  cStage* stage = Enter();
  ASSERT_GT(FramesToPlay(), 0);
  g_SceneMgr.m_nReqScene = kSceneStage;
  // State 7 ends the stage and takes some frames, so the loop steps until the state changes, 60
  // frames at the most. The requested scene decides what happens to the object afterwards.
  stage->m_nState = 7;
  for (int i = 0; i < 60 && stage->m_nState == 7; ++i) Step();
  // State -1 leaves the object alive to be set up again: the next frame brings the same object to
  // state 0.
  EXPECT_EQ(stage->m_nState, -1);
  EXPECT_EQ(g_SceneMgr.m_nPrevScene, kSceneStage);
  Step();
  EXPECT_EQ(LiveStage(), stage);
  EXPECT_EQ(stage->m_nState, 0);
  EXPECT_FALSE(bQuit);
  // Test play reloads the stage at the end; the title follows.
  g_SceneMgr.m_nReqScene = kSceneTitle;
  stage->m_nState = 7;
  for (int i = 0; i < 60 && stage->m_nState == 7; ++i) Step();
  Step();
  EXPECT_EQ(LiveStage(), nullptr);
  // The globals pointing at the stage must be cleared when it is deleted, or they would be left
  // dangling.
  EXPECT_EQ(g_pStageWorld, nullptr);
  EXPECT_EQ(g_pLiveStage, nullptr);
}

// Play may change the loaded stage data, so a restart has to bring back what belongs to the file.
// Texts are restored with either setting. The hero's definition is restored with Compat827 off,
// while with it on the changed 77 stays.
TEST_F(StageSceneTest, ARestartKeepsThePalettesRestoresTheTextsAndReassignsTheHero) {
  builder::cStageBuilder& s = NewStage(20, 15);
  s.Text("first");
  for (int compat827 : {0, 1}) {
    SCOPED_TRACE(compat827);
    cStage* stage = Enter();
    ASSERT_TRUE(stage);
    g_SystemData.Compat827 = compat827;
    const int blocks = g_PlayStage.m_vBlockPalette.Count();
    ASSERT_GT(blocks, 1);
    g_PlayStage.m_vTexts.At(0).m_strText = "changed in play";
    const int hero = g_PlayStage.FindHeroIndex();
    g_PlayStage.m_vCharas.At(hero).m_nMaxHp = 77;
    stage->SetupStage(1, 0);
    EXPECT_FALSE(bQuit);
    EXPECT_EQ(g_PlayStage.m_vBlockPalette.Count(), blocks);
    EXPECT_EQ(g_PlayStage.m_vTexts.At(0).m_strText, "first");
    EXPECT_EQ(g_PlayStage.m_vCharas.At(hero).m_nMaxHp == 77, compat827 == 1);
    // The ground block in column 0, row 14. 20 + 20 columns round up to 64, so the index is 10 +
    // (24 << 6) = 1546. If the shift were 0, cell 0 in the empty margin would be read and the
    // check would fail.
    EXPECT_NE(stage->BlockCell(stage->m_ScrollX.m_nShift ? (10) + ((14 + 10) << stage->m_ScrollX.m_nShift) : 0)
                  ->m_sGraphic,
              0);
    g_SceneMgr.DeleteScenes();
  }
}

// Set-up hands the records on by one place: the current log becomes the previous one, the old
// snapshot becomes the backup (3) and the progress becomes the new snapshot (7). The log is handed
// on only while the stage stays the same.
TEST_F(StageSceneTest, ThePreviousLogIsKeptForTheSameStageAndEmptiedForAnother) {
  NewStage(20, 15);
  NewStage(20, 15, "U");
  g_SystemData.m_bReplayOn = 1;
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  g_ReplayCurrent.PushChoice(5);
  // The previous play keeps the progress it started with.
  g_ProgressSnapshot.m_nLap = 3;
  g_Progress.m_nLap = 7;
  stage->SetupStage(1, 0);
  EXPECT_EQ(g_ProgressBackup.m_nLap, 3);
  EXPECT_EQ(g_ProgressSnapshot.m_nLap, 7);
  EXPECT_EQ(g_ReplayPrevious.PopChoice(), 5);
  // The choice 5 has moved to the previous log, and an emptied log gives 0.
  EXPECT_EQ(g_ReplayCurrent.PopChoice(), 0);
  EXPECT_EQ(g_ReplayCurrent.m_nSeed, stage->m_nSeed);
  // Gives the current log something that would show up in the previous one if it were wrongly kept
  // across the change of stage.
  g_ReplayCurrent.PushChoice(6);
  ASSERT_EQ(PlayStageFile("data\\stg4\\U.stg4", 1), 1);
  stage->SetupStage(1, 0);
  EXPECT_TRUE(g_ReplayPrevious.m_vChoices.empty());
}

// Two extra summons make three characters from one placement, at offsets of 0, 40 and 80 pixels.
// Their home positions move along with them unless Compat768 is on, in which case all share the
// first one's home.
TEST_F(StageSceneTest, PlacedCharactersCarryTheirItemAndCopiesTakeTheirOffsets) {
  builder::cStageBuilder& s = NewStage(30, 15);
  cCharaDef enemy = builder::EnemyDef("walker", 1, 3, 10);
  enemy.m_cExtraSummons = 2;
  enemy.m_sOffsetXStep = 40;
  const int e = s.AddChara(enemy);
  const int coin = s.AddItem(builder::ItemDef("coin", 1));
  s.Item(coin, 8, 5);
  s.Item(coin, 12, 5);
  s.Chara(e, 6, 13);
  s.Data().m_vCharas.back().m_nPlaceLink = 1;  // carries the second placed item
  for (int compat768 : {0, 1}) {
    SCOPED_TRACE(compat768);
    g_SystemData.Compat768 = compat768;
    cStage* stage = Enter();
    ASSERT_TRUE(stage);
    ASSERT_EQ(g_Npcs.size(), 3u);
    ASSERT_EQ(g_Items.size(), 1u);  // the carried one is not in the map
    // The item left in the map is the one placed in column 8, and 8 + 10 margin columns make 18.
    EXPECT_EQ(static_cast<int>(g_Items.front().m_rcPos.m_dLeft) / 32, 18);
    int copy = 0;
    const double x0 = g_Npcs.front().m_rcPos.m_dLeft, home0 = g_Npcs.front().m_dHomeX;
    for (cNpc& c : g_Npcs) {
      EXPECT_TRUE(c.CarriesItem() || c.m_Item.m_bCarried);
      EXPECT_DOUBLE_EQ(c.m_rcPos.m_dLeft - x0, 40.0 * copy);
      EXPECT_DOUBLE_EQ(c.m_dHomeX - home0, compat768 ? 0.0 : 40.0 * copy);
      ++copy;
    }
    g_SceneMgr.DeleteScenes();
  }
}

// No item is placed, so link 9 points past the end of the list. Set-up must notice this and close
// the program, and the stage object still has to exist afterwards.
TEST_F(StageSceneTest, ABrokenItemLinkTakesTheBoundsTestedPath) {
  builder::cStageBuilder& s = NewStage(20, 15);
  s.Chara(s.AddChara(builder::EnemyDef("e", 1, 3, 10)), 5, 13);
  s.Data().m_vCharas.back().m_nPlaceLink = 9;
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  EXPECT_TRUE(bQuit);
  EXPECT_GE(s_closes, 1);
}

TEST_F(StageSceneTest, BlockSummonsPlaceEraseAndToggleAndSpareProtectedHeroes) {
  builder::cStageBuilder& s = NewStage(20, 15);
  const int wall = s.AddBlock(builder::SolidBlock(2));
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  const cBlockDef& def = g_PlayStage.m_vBlockPalette.At(wall);
  const int shift = stage->m_ScrollX.m_nShift;
  // Takes stage coordinates and adds the margin itself; a graphic of 0 means that the cell is
  // empty.
  auto cell = [&](int c, int r) { return stage->BlockCell((c + 10) + ((r + 10) << shift))->m_sGraphic; };
  // The summon takes pixel positions in the map, margin included: cell 5 is at (5 + 10) * 32 =
  // 480.
  auto at = [](int block) { return (block + 10) * 32.0; };
  cEdShot e;
  // Place, erase, toggle twice in one summon, toggle again after the list is emptied.
  e.m_cBlockMode = 0;
  stage->SummonBlockAt(at(5), at(5), 0, e, def);
  EXPECT_NE(cell(5, 5), 0);
  e.m_cBlockMode = 1;
  stage->SummonBlockAt(at(5), at(5), 0, e, def);
  EXPECT_EQ(cell(5, 5), 0);
  // Mode 2 toggles, but a cell already listed in m_vChangedCells is left alone. The first call
  // fills (6, 5), the second does nothing, and once the list is cleared the third empties it
  // again.
  e.m_cBlockMode = 2;
  stage->SummonBlockAt(at(6), at(5), 0, e, def);
  stage->SummonBlockAt(at(6), at(5), 0, e, def);
  EXPECT_NE(cell(6, 5), 0);
  stage->m_vChangedCells.clear();
  stage->SummonBlockAt(at(6), at(5), 0, e, def);
  EXPECT_EQ(cell(6, 5), 0);
  // The hero stands at (1, 1): protected it keeps the map, unprotected it does not.
  cHero& hero = g_Heroes.front();
  // The cell is worked out from where the hero really is. The added pixel moves the point inside
  // its rectangle, away from the cell border.
  const int hc = static_cast<int>(hero.m_rcPos.m_dLeft + 1) / 32 - 10, hr = static_cast<int>(hero.m_rcPos.m_dTop + 1) / 32 - 10;
  e.m_cBlockMode = 0;
  // With this option on, a block that would cover the hero is not placed and the hero's
  // m_nTypeChange becomes 2. It is set to 0 first so that the 2 can only come from this summon.
  e.m_cShotOpt26 = 1;
  hero.m_nTypeChange = 0;
  stage->SummonBlockAt(at(hc), at(hr), 0, e, def);
  EXPECT_EQ(cell(hc, hr), 0);
  EXPECT_EQ(hero.m_nTypeChange, 2);
  e.m_cShotOpt26 = 0;
  stage->SummonBlockAt(at(hc), at(hr), 0, e, def);
  EXPECT_NE(cell(hc, hr), 0);
}

TEST_F(StageSceneTest, KeptBlocksResistSummonsByTheirConditionsOrAlwaysWithCompat637) {
  builder::cStageBuilder& s = NewStage(20, 15);
  cBlockDef kept = builder::SolidBlock(2);
  // The keep flag, which is meant to make a block resist summons.
  kept.m_cSetting = 1;
  cCond never;
  never.m_cKind = 2;  // stage variable 0 equal to 5: false at the start
  never.m_nValue = 5;
  kept.m_vCond.push_back(never);
  s.Block(s.AddBlock(kept), 7, 7);
  for (int compat : {0, 1}) {
    SCOPED_TRACE(compat);
    g_SystemData.Compat637 = compat;
    cStage* stage = Enter();
    ASSERT_TRUE(stage);
    // Column 7 and row 7 with the margin are both 17, so with a shift of 6 the index is 17 + 17 *
    // 64 = 1105.
    const int index = 17 + (17 << stage->m_ScrollX.m_nShift);
    cEdShot e;
    e.m_cBlockMode = 1;
    stage->SummonBlockAt(17 * 32.0, 17 * 32.0, 0, e, g_PlayStage.m_vBlockPalette.At(0));
    // Off: a block whose conditions fail is not kept; on: the keep flag alone keeps it.
    EXPECT_EQ(stage->BlockCell(index)->m_sGraphic != 0, compat == 1);
    // A block whose conditions fail does not collide.
    if (compat == 1) { EXPECT_EQ(stage->BlockCell(index)->IsActive(0), 0); }
    g_SceneMgr.DeleteScenes();
  }
}

// Test play and unlimited lives both give 999999, with no life taken off. Otherwise the life in
// play is taken from the starting number, so 4 leaves 3, and INT32_MIN stays as it is instead of
// wrapping round.
TEST_F(StageSceneTest, PlayStageFileSetsTheLivesAndTheRelativeStage) {
  NewStage(20, 15);
  Write();
  g_SystemData.m_vStartLives.resize(5, 0);
  g_SystemData.m_vUnlimitedLives.resize(5, 0);
  struct Case {
    int testPlay, unlimited, systemStart, start, lives;
  } cases[] = {{1, 0, 4, 999999, 999999},
               {0, 1, 4, 999999, 999999},
               {0, 0, 4, 4, 3},
               {0, 0, INT32_MIN, INT32_MIN, INT32_MIN}};  // the life in play taken stops at the bottom
  for (const Case& c : cases) {
    bDirectStage = c.testPlay;
    g_SystemData.m_vUnlimitedLives[2] = c.unlimited;
    g_SystemData.m_vStartLives[2] = c.systemStart;
    ASSERT_EQ(PlayStageFile(kStagePath, 1), 1);
    EXPECT_EQ(g_Progress.m_nStartLives, c.start);
    EXPECT_EQ(g_Progress.m_nLives, c.lives);
    EXPECT_EQ(g_Progress.m_nStageNo, 1);
    EXPECT_EQ(g_Progress.m_nClearFlag, 1);
  }
  // The stage is stored up to and including the dot, without the extension.
  EXPECT_EQ(g_Progress.m_strStage, "data\\stg4\\T.");
  // An absolute path is stored relative to the current folder.
  const std::string full = (m_dir.path() / "data" / "stg4" / "T.stg4").string();
  ASSERT_EQ(PlayStageFile(full.c_str(), 1), 1);
  // The relative path may or may not begin with ".\", and either form is accepted.
  EXPECT_EQ(g_Progress.m_strStage.rfind("data", 0) == 0 || g_Progress.m_strStage.rfind(".\\data", 0) == 0, true)
      << g_Progress.m_strStage;
  EXPECT_FALSE(bQuit);
}

// The two refusals differ: a path that is too long only returns 0, while a damaged file also
// closes the program. Neither may touch the player's file on the way.
TEST_F(StageSceneTest, PlayStageFileRefusesALongPathAndADamagedStageClosesInOrder) {
  const std::string longPath(300, 'a');
  EXPECT_EQ(PlayStageFile(longPath.c_str(), 0), 0);
  EXPECT_FALSE(bQuit);
  testing_support::WriteAll(m_dir.path() / "user_data" / "Free.dat", "player's file");
  // The length is given because the text holds zero bytes: 4 bytes and the 7 letters of "garbage"
  // make 11. Without it the string would end at the first zero.
  testing_support::WriteAll(m_dir.path() / "bad.stg4", std::string("\xdc\x03\x00\x00garbage", 11));
  EXPECT_EQ(PlayStageFile("bad.stg4", 0), 0);
  EXPECT_TRUE(bQuit);
  EXPECT_GE(s_closes, 1);
  EXPECT_EQ(testing_support::ReadAll(m_dir.path() / "user_data" / "Free.dat"), "player's file");
}

// The outer area has to be stored unchanged at the largest int, and play must still begin, so sums
// made with it may not overflow.
TEST_F(StageSceneTest, AnOuterAreaAsLargeAsTheFileHoldsIsPlayed) {
  builder::cStageBuilder& s = NewStage(20, 15);
  s.Data().m_nAreaW = INT_MAX;
  s.Data().m_nAreaH = INT_MAX;
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  EXPECT_EQ(stage->m_ScrollX.m_nOuter, INT_MAX);
  EXPECT_EQ(stage->m_ScrollY.m_nOuter, INT_MAX);
  EXPECT_GT(FramesToPlay(), 0);
  EXPECT_FALSE(bQuit);
}

std::vector<std::string> g_boxes;
// Stands in for the message box, so nothing waits for an answer. A null text is recorded as an
// empty one, since a std::string cannot be made from null.
int RecordBox(const char* text, const char*, int) {
  g_boxes.push_back(text ? text : "");
  return 0;
}

// A stage whose size no map may have (read whole from a damaged file, or past
// the map's bound) is told by its size, not as a lack of memory, and the
// program closes.
TEST_F(StageSceneTest, AStageOfASizeNoMapCanHaveIsToldByItsSize) {
  struct Case {
    int w, h;
  } const cases[] = {
      {0, 15},
      {20, -3},
      {100000, 100000},
      {44, static_cast<int>(kStageMapCellsMax / 64) - 19},  // rows of 64 cells, one row past the bound
      {INT_MAX, 15},                                         // no margin can be added to it
      {20, INT_MAX},
  };
  builder::cStageBuilder& s = NewStage(20, 15);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    s.Data().m_nWidth = c.w;
    s.Data().m_nHeight = c.h;
    g_boxes.clear();
    // Both ways of showing a box are recorded, so the check for exactly one box also catches a
    // second message sent by the other way.
    plat::SetMessageBoxBackend(RecordBox);
    SetDDMesBox(RecordBox);
    // The case before has set this flag, and the check below must see it set by this one.
    bQuit = 0;
    // Enter expects PlayStageFile to succeed: a bad size does not stop the file from loading, and
    // the refusal comes in set-up.
    Enter();
    // Taken out before the checks, because a failing ASSERT leaves the test at once and would
    // leave the recorder installed.
    plat::SetMessageBoxBackend(nullptr);
    SetDDMesBox(nullptr);
    EXPECT_TRUE(bQuit);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "ステージファイル data/stg4/T.stg4_000 の大きさ（" + std::to_string(c.w) + " x " +
                              std::to_string(c.h) + "）ではプレイできません！");
    g_SceneMgr.DeleteScenes();
  }
}

}  // namespace

namespace {

// A character whose stage-start flow sets its HP to 0; `hidden`: its own
// conditions do not hold at the start (stage variable 1 is not 1).
cCharaDef DiesAtStart(bool hidden) {
  cCharaDef def = builder::EnemyDef("dies", 1, 3, 10);
  cFlowCmd kill = builder::Code("my.hp = 0");
  kill.m_cParallel = 1;  // stage-start flows run their chained commands at once
  def.m_vFlow.push_back(builder::MakeFlow(builder::kOnStageStart, {kill}));
  if (hidden) def.m_vCond.push_back(builder::StageVarIs(1, 1));
  return def;
}

// With the switch off the hidden character does not run its flow and survives, leaving one. With
// it on both run it and die, leaving none.
TEST_F(StageSceneTest, TheStageStartTriggerSkipsHiddenCharactersUnlessCompat697AndErasesTheDead) {
  builder::cStageBuilder& s = NewStage(20, 15);
  s.Chara(s.AddChara(DiesAtStart(false)), 5, 13);
  s.Chara(s.AddChara(DiesAtStart(true)), 8, 13);
  for (int compat : {0, 1}) {
    SCOPED_TRACE(compat);
    g_SystemData.Compat697 = compat;
    cStage* stage = Enter();
    ASSERT_TRUE(stage);
    // Off: only the character whose conditions hold runs it, dies and is erased.
    EXPECT_EQ(g_Npcs.size(), compat ? 0u : 1u);
    int listed = 0;
    // The faction lists hold pointers to the characters, so an erased one must leave them too. The
    // totals are 2 with the switch off and 1 with it on.
    for (const cCharaPtrList& l : stage->m_vFactionCharas) listed += static_cast<int>(l.size());
    EXPECT_EQ(listed, 1 + static_cast<int>(g_Npcs.size()));  // the hero and the survivors
    g_SceneMgr.DeleteScenes();
  }
}

// The hero's stage-start flow shows its messages: one not waited for is up
// when play begins; a waited one is shown for its time during the set-up.
TEST_F(StageSceneTest, TheHerosStageStartFlowShowsItsMessage) {
  builder::cStageBuilder& s = project_.AddStage("T", 20, 15);
  s.BlockRow(s.AddBlock(builder::SolidBlock(1)), 0, 19, 14);
  cCharaDef hero = builder::HeroDef();
  cFlowCmd waited = builder::Message("wait", 5, true);
  cFlowCmd stays = builder::Message("hello", 30, false);
  waited.m_cParallel = stays.m_cParallel = 1;
  hero.m_vFlow.push_back(builder::MakeFlow(builder::kOnStageStart, {waited, stays}));
  s.Hero(s.AddChara(hero), 1, 1);
  s.Data().m_bStageBanner = s.Data().m_bStartBanner = 0;
  bAppActive = 1;  // the wait shows frames only while the program is active
  // Taken before Enter, since the waited message is shown during the set-up that runs inside it.
  const int before = plat::CurrentPresenter()->PresentedCount();
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  // The waited message's time of 5 must show at least 30 frames, six for each unit.
  EXPECT_GE(plat::CurrentPresenter()->PresentedCount() - before, 30);
  ASSERT_GE(FramesToPlay(), 0);
  // Only the message not waited for is still up; the waited one is gone before play begins.
  ASSERT_EQ(stage->m_lPopups.size(), 1u);
  EXPECT_EQ(stage->m_lPopups.front().m_strText, "hello");
}

// Playback requests the music even when the same index is playing. A fresh start leaves it alone
// only if the keep switch is on and the index is the same and not 0. A restart requests it when
// the index differs, and not when it is the same, even with the keep switch off.
TEST_F(StageSceneTest, StageMusicIsRequestedByReplayFreshnessKeepSwitchAndIndex) {
  NewStage(20, 15);
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  struct Case {
    int replay, fresh, keep, playing, index, requests;
  } cases[] = {
      {1, 0, 1, 3, 3, 1}, {0, 1, 1, 3, 3, 0}, {0, 1, 1, 0, 0, 1}, {0, 1, 0, 3, 3, 1},
      {0, 1, 1, 2, 3, 1}, {0, 0, 0, 3, 3, 0}, {0, 0, 1, 2, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.replay) + std::to_string(c.fresh) + std::to_string(c.keep) +
                 std::to_string(c.playing) + std::to_string(c.index));
    g_SceneMgr.m_nGameMode = c.replay ? 4 : 3;
    g_PlayStage.m_bBgmKeep = c.keep;
    g_PlayStage.m_nBgm = c.index;
    g_Progress.m_nBgmNow = c.playing;
    // Saved after the music fields are set, so the replay brings back the values of this case.
    if (c.replay) {  // playback takes the stage again from the replay chosen
      ASSERT_EQ(SaveReplayFile(g_ReplayCurrent, "m.rpl4_988", g_PlayStage, g_SpareStage, g_Progress), 1);
      ASSERT_EQ(ChooseReplay("m.rpl4_988"), 1);
    }
    s_music.clear();
    stage->SetupStage(1, c.fresh);
    EXPECT_FALSE(bQuit);
    // The entries equal to 6 in s_music are the ones counted as requests.
    EXPECT_EQ(static_cast<int>(std::count(s_music.begin(), s_music.end(), 6)), c.requests);
  }
}

TEST_F(StageSceneTest, UpdateConditionsActivatesTheHeroItemsAndCharactersByTheirLists) {
  builder::cStageBuilder& s = NewStage(20, 15);
  cCharaDef hidden = builder::EnemyDef("hidden", 1, 3, 10);
  hidden.m_vCond.push_back(builder::StageVarIs(1, 1));
  // Once the conditions have held, the character stays active even if they fail later; the item
  // below is left without this flag for comparison.
  hidden.m_cCondOnce = 1;
  s.Chara(s.AddChara(hidden), 4, 13);
  cItemDef gem = builder::ItemDef("gem", 1);
  gem.m_vCond.push_back(builder::StageVarIs(2, 1));
  s.Item(s.AddItem(gem), 6, 10);
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  ASSERT_EQ(g_Npcs.size(), 1u);
  ASSERT_EQ(g_Items.size(), 1u);
  // The hero has no conditions, so set-up alone makes it active.
  EXPECT_EQ(g_Heroes.front().m_bActive, 1);
  EXPECT_EQ(g_Heroes.front().m_bActivated, 1);
  EXPECT_EQ(g_Npcs.front().m_bActive, 0);
  EXPECT_EQ(g_Items.front().m_bActive, 0);
  stage->m_vStageVars[1] = 1;
  stage->m_vStageVars[2] = 1;
  // Changing a stage variable activates nothing by itself; the lists are tested again only by this
  // call.
  stage->UpdateConditions();
  EXPECT_EQ(g_Npcs.front().m_bActive, 1);
  EXPECT_EQ(g_Items.front().m_bActive, 1);
  // The character's list holds once for good; the item's does not.
  stage->m_vStageVars[1] = 0;
  stage->m_vStageVars[2] = 0;
  stage->UpdateConditions();
  EXPECT_EQ(g_Npcs.front().m_bActive, 1);
  EXPECT_EQ(g_Items.front().m_bActive, 0);
}

}  // namespace

TEST_F(StageSceneTest, PicturesAndPopUpsGiveBackTheirSurfacesAndChoicesGoToTheKeyLog) {
  NewStage(20, 15);
  cStage* stage = Enter();
  ASSERT_NE(stage, nullptr);
  // One entry is put in each of the three lists by hand, as a shown picture would have, because
  // ClearPictures must empty them together.
  stage->m_lPictures.emplace_back(0, 0, 0, 0, 0, 0, 0, 16, 16, 0, 0, 100, 0, 0, 0, 0, 0, 0);
  g_PictureSurfaces.emplace_back();
  g_PictureDescs.emplace_back();
  stage->ClearPictures();
  EXPECT_TRUE(stage->m_lPictures.empty());
  EXPECT_TRUE(g_PictureSurfaces.empty());
  EXPECT_TRUE(g_PictureDescs.empty());

  // The message surfaces stay while a pop-up is shown.
  stage->m_lPopups.emplace_back();
  g_PopupSurfaces.emplace_back();
  g_PopupDescs.emplace_back();
  // With a pop-up in the list this call must change nothing, since the surface may still be needed
  // for drawing. The same call after the list is cleared frees it.
  stage->ClearMessageImages();
  EXPECT_EQ(g_PopupSurfaces.size(), 1u);
  stage->m_lPopups.clear();
  stage->ClearMessageImages();
  EXPECT_TRUE(g_PopupSurfaces.empty());
  EXPECT_TRUE(g_PopupDescs.empty());

  // Emptied first, so that the single entry found afterwards is the one pushed through the stage.
  g_ReplayCurrent.m_vChoices.clear();
  stage->PushChoice(3);
  ASSERT_EQ(g_ReplayCurrent.m_vChoices.size(), 1u);
  EXPECT_EQ(g_ReplayCurrent.m_vChoices[0], 3);
}
