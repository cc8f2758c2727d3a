// The states that stop play, driven frame by frame headless on a builder
// stage: the pause menu, the clear, the retry menu and game over. The pause
// key, the next-stage decision, the registration and the replay step are
// stood in for by a stage subclass; Word.bmp and Accessory.bmp are painted so
// that the banners and the cursor are found at places worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/program/program_objects.h"
#include "app/program/program_state.h"
#include "app/scene/cursor.h"
#include "app/scene/scene_mgr.h"
#include "frontend/front_services.h"
#include "graphics/dd_surface.h"
#include "graphics/font.h"
#include "objects/chara/hero.h"
#include "objects/world/stage_lists.h"
#include "platform/input/keyboard.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "stage/front_link.h"
#include "stage/play_stage_file.h"
#include "stage/chosen_replay.h"
#include "stage/replay.h"
#include "stage/replay_file.h"
#include "stage/replay_save.h"
#include "stage/stage.h"
#include "stage/stage_death.h"
#include "stage/stage_services.h"
#include "support/draw_fixture.h"
#include "support/scene_harness.h"
#include "support/test_font.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/project_builder.h"

namespace {

using testing_support::Argb;
using testing_support::PaletteArgb;

constexpr char kStagePath[] = "data\\stg4\\T.stg4";
constexpr uint16_t kUp = 4, kDown = 8, kDecide = 1, kCancel = 2;
constexpr uint32_t kClearBanner = 0x20A0E0, kGameOverBanner = 0xE0A020, kWordRest = 0x404040;
constexpr uint32_t kCursorColour = 0x10F0A0, kAccessoryRest = 0x505050;
constexpr int kBoxColour = 30, kFrameColour = 240, kInkColour = 241;
constexpr int kPause = 3, kClear = 4, kRetry = 5, kGameOver = 6, kEnd = 7;

// What the stand-ins saw and answer.
struct Doubles {
  bool space = false;  // the pause key is down
  int pauseKeyCalls = 0;
  int nextScene = 6;
  int decides = 0;
  int registers = 0;
  std::vector<std::pair<int, int>> steps;
  int replays = 0;  // entries of the replay list
  std::vector<std::vector<int32_t>> resultBoxes;
};
Doubles g_d;

class cMenuStage : public cStage {
 public:
  int CheckPauseKey() override {
    ++g_d.pauseKeyCalls;
    if (!g_d.space) return 0;
    m_nSavedState = m_nState;
    m_nSavedPhase = m_nPhase;
    return 1;
  }
  int DecideNext() override { return ++g_d.decides, g_d.nextScene; }
  void RegisterRanking() override {
    ++g_d.registers;
    m_bRegistered = 1;
  }
  void StepReplay(int explicitStep, int step) override { g_d.steps.push_back({explicitStep, step}); }
};

cScene* MakeMenuStage(iStageLink** link) {
  auto* stage = new cMenuStage;
  if (link) *link = stage;
  return stage;
}

class StageMenusTest : public testing_support::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    InstallStageServices();
    SetSceneFactory(kSceneStage, MakeMenuStage);
    builder::WriteDemoMedia(m_dir.path());
    ResetProgramState();
    bDirectStage = 1;
    g_ReplayCurrent.Clear();
    g_ReplayPrevious.Clear();
    g_d = Doubles();
    StageReplayListHooks list;
    list.Count = [] { return g_d.replays; };
    SetStageReplayListHooks(list);
    StageRankingHooks ranking;
    ranking.DrawResultBox = [](DDSURFACEDATA*, int x, int y, const std::vector<int32_t>& places) {
      EXPECT_EQ(x, 336);
      EXPECT_EQ(y, 224);
      g_d.resultBoxes.push_back(places);
    };
    SetStageRankingHooks(ranking);
    testing_support::InstallTestFont(m_dir.path());
    testing_support::MakeSurface(&m_box, 640, 480, kBoxColour, 0);
    ASSERT_TRUE(g_Fonts[1].Create(testing_support::kTestFontFamily, 0, 10, 16, 16, kInkColour, 0, &m_box, 1,
                                  kFrameColour, nullptr, 0));
    // No bottom caption of test play or of the editor under the F3 line.
    g_SystemData.m_vSysTexts.At(29) = g_SystemData.m_vSysTexts.At(30) = "";
  }
  void TearDown() override {
    g_DeathSteps = DefaultDeathSteps();
    plat::ReleaseAllKeys();
    g_SceneMgr.DeleteScenes();
    ResetFont(&g_Fonts[1]);
    DDReleaseSurface(&m_box);
    SetStageReplayListHooks({});
    InstallFrontEndServices();
    ResetProgramState();
    g_ReplayCurrent.Clear();
    g_ReplayPrevious.Clear();
    SceneHarness::TearDown();
  }

  // A stage with ground and the hero, played in the game mode until play
  // stands; the live stage.
  cStage* Enter(int gameMode = 3) {
    builder::cStageBuilder& s = project_.AddStage("T", 20, 15);
    s.BlockRow(s.AddBlock(builder::SolidBlock(1)), 0, 19, 14);
    s.Hero(s.AddChara(builder::HeroDef()), 1, 1);
    s.Data().m_bStageBanner = s.Data().m_bStartBanner = 0;
    project_.Write(m_dir.path());
    WriteBitmap("Word.bmp", 256, 160, [](int x, int y) {
      if (x < 128 && y >= 64 && y < 96) return kClearBanner;
      if (x < 144 && y >= 96 && y < 128) return kGameOverBanner;
      return kWordRest;
    });
    WriteBitmap("Accessory.bmp", 128, 176,
                [](int x, int y) { return x >= 64 && x < 80 && y < 16 ? kCursorColour : kAccessoryRest; });
    EXPECT_EQ(PlayStageFile(kStagePath, 1), 1);
    g_SceneMgr.m_nScene = kSceneStage;
    g_SceneMgr.m_nGameMode = 3;
    g_SceneMgr.m_nPrevScene = kSceneTitle;
    EXPECT_TRUE(StepUntilState(2, 200));
    g_SceneMgr.m_nGameMode = gameMode;
    g_SceneMgr.m_nPlayKind = gameMode <= 1 ? 0 : gameMode - 1;
    return LiveStage();
  }
  // Opens a state as play would: from play (state 2) with the phase 0.
  static void Open(cStage& stage, int state) {
    stage.m_nSavedState = 2;
    stage.m_nSavedPhase = 0;
    stage.m_nState = state;
    stage.m_nPhase = 0;
  }
  // Pixels of the rectangle in the font's ink.
  int Ink(int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (BackPixel(i, j) == PaletteArgb(kInkColour)) ++n;
    return n;
  }
  // Steps the clear state; the frame (from 1) on which it ended, -1 when it
  // did not end within the frames. Decide is pressed on the given frame only.
  int ClearEndFrame(cStage& stage, int pressFrame, int frames = 80) {
    for (int f = 1; f <= frames; ++f) {
      Step(0, f == pressFrame ? kDecide : 0);
      if (stage.m_nState == kEnd) return f;
    }
    return -1;
  }
  static std::vector<int> Enabled(const cStage& stage) {
    std::vector<int> v;
    for (const cCmd& c : stage.m_vPauseCmds) v.push_back(c.m_nEnable);
    return v;
  }

  builder::cProjectBuilder project_;
  DDSURFACEDATA m_box;
};

TEST_F(StageMenusTest, PauseEntriesFollowThePlayModeAndTheSwitches) {
  struct Case {
    const char* what;
    int mode, storyRetry, storyToMap, challengeRetry, clearFlag, challengeCleared, replays;
    std::vector<int> enabled;
  } cases[] = {
      {"free play", 3, 1, 1, 1, 1, 1, 3, {1, 1, 1, 0, 0, 0, 0}},
      {"story, switches off", 0, 0, 0, 1, 1, 1, 0, {1, 1, 0, 0, 0, 0, 0}},
      {"story, stage not cleared yet", 1, 1, 1, 0, 0, 0, 0, {1, 1, 0, 0, 0, 0, 0}},
      {"story, cleared, both switches", 0, 1, 1, 0, 1, 0, 2, {1, 1, 1, 1, 0, 0, 0}},
      {"story, cleared, retry only", 1, 1, 0, 0, 1, 0, 0, {1, 1, 1, 0, 0, 0, 0}},
      {"challenge, not cleared before", 2, 1, 1, 1, 1, 0, 0, {1, 1, 0, 0, 0, 0, 0}},
      {"challenge, cleared before", 2, 0, 0, 1, 0, 1, 2, {1, 1, 1, 0, 0, 0, 0}},
      {"challenge, switch off", 2, 1, 1, 0, 1, 1, 0, {1, 1, 0, 0, 0, 0, 0}},
      {"replay, empty list", 4, 1, 1, 1, 1, 1, 0, {1, 1, 1, 0, 0, 0, 0}},
      {"replay, a list", 4, 0, 0, 0, 0, 0, 2, {1, 1, 1, 0, 1, 1, 1}},
  };
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_SceneMgr.m_nGameMode = c.mode;
    g_SystemData.m_bStoryRetry = c.storyRetry;
    g_SystemData.m_bStoryToMap = c.storyToMap;
    g_SystemData.m_bChallengeRetry = c.challengeRetry;
    // Stage 3's clear flag; challenge 2 (numbered from 1) of three.
    g_Progress.m_nClearFlag = c.mode == 2 ? 2 : 3;
    g_Progress.m_vClearFlags.At(3) = c.clearFlag;
    g_Progress.m_vChallenges.assign(3, cIntPair());
    g_Progress.m_vChallenges[1].m_nFirst = c.challengeCleared;
    g_d.replays = c.replays;
    Open(*stage, kPause);
    Step();
    EXPECT_EQ(Enabled(*stage), c.enabled);
  }
  // In free play the three captions are the default texts.
  g_SceneMgr.m_nGameMode = 3;
  Step();
  EXPECT_EQ(stage->m_vPauseCmds[0].m_strCaption, "しゅうりょう");
  EXPECT_EQ(stage->m_vPauseCmds[2].m_strCaption, "リトライ");
  // Numbers outside their lists count as not cleared (every flag and
  // challenge inside them is cleared).
  g_SystemData.m_bStoryRetry = g_SystemData.m_bChallengeRetry = 1;
  std::fill(g_Progress.m_vClearFlags.begin(), g_Progress.m_vClearFlags.end(), 1);
  g_Progress.m_vChallenges.assign(3, cIntPair(1, 0));
  const int last = g_Progress.m_vClearFlags.Count() - 1;
  struct Number {
    int mode, number, enabled;
  } numbers[] = {{0, -1, 0}, {0, last + 1, 0}, {0, last, 1}, {2, 0, 0}, {2, 4, 0}, {2, 3, 1}, {2, INT32_MIN, 0}};
  for (const Number& n : numbers) {
    g_SceneMgr.m_nGameMode = n.mode;
    g_Progress.m_nClearFlag = n.number;
    Step();
    EXPECT_EQ(stage->m_vPauseCmds[2].m_nEnable, n.enabled) << n.mode << " " << n.number;
  }
}

TEST_F(StageMenusTest, PauseChoicesAndCancel) {
  struct Case {
    const char* what;
    int mode, testPlay, row;
    uint16_t button;
    int state, phase, reqScene, held, backToMap, lives, total, sound, closes;
    std::vector<std::pair<int, int>> steps;
  } cases[] = {
      // Lives 3 and total 80 now; the stage start had 7 and 50.
      {"quit to the title", 3, 0, 0, kDecide, kEnd, 0, 0, 0, 0, 3, 80, 1, 0, {}},
      {"quit in test play", 3, 1, 0, kDecide, kEnd, 1, 99, 0, 0, 3, 80, 1, 1, {}},
      {"continue", 3, 0, 1, kDecide, kClear, 1, 99, 1, 0, 3, 80, 1, 0, {}},
      {"retry: full restore", 3, 0, 2, kDecide, 1, 0, 99, 1, 0, 7, 50, 1, 0, {}},
      {"back to the map: score only", 0, 0, 3, kDecide, kEnd, 0, 1, 1, 1, 3, 50, 1, 0, {}},
      {"next replay", 4, 0, 3, kDecide, 1, 0, 99, 1, 0, 3, 80, 1, 0, {{1, 1}}},
      {"previous replay", 4, 0, 4, kDecide, 1, 0, 99, 1, 0, 3, 80, 1, 0, {{1, -1}}},
      {"replay list", 4, 0, 5, kDecide, kEnd, 0, 5, 1, 0, 3, 80, 1, 0, {}},
      {"cancel", 3, 0, 0, kCancel, kClear, 1, 99, 1, 0, 3, 80, 2, 0, {}},
  };
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  g_SystemData.m_bStoryRetry = g_SystemData.m_bStoryToMap = 1;
  g_Progress.m_nClearFlag = 3;
  g_Progress.m_vClearFlags.At(3) = 1;
  g_d.replays = 2;
  // A playback restart takes the chosen replay again: the stage as entered,
  // with the progress the cases start from.
  g_Progress.m_nLives = 3;
  g_Progress.m_nTotalScore = 80;
  ASSERT_EQ(SaveReplayFile(g_ReplayCurrent, "menu.rpl4_988", g_PlayStage, g_SpareStage, g_Progress), 1);
  ASSERT_EQ(ChooseReplay("menu.rpl4_988"), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_SceneMgr.m_nGameMode = c.mode;
    g_SceneMgr.m_nPlayKind = c.mode <= 1 ? 0 : c.mode - 1;
    bDirectStage = c.testPlay;
    g_Progress.m_nLives = 3;
    g_Progress.m_nTotalScore = 80;
    g_Progress.m_nMarkLives = 7;
    g_Progress.m_nMarkScore = 50;
    g_Progress.m_bBackToMap = 0;
    g_SceneMgr.m_nReqScene = 99;
    stage->m_bButtonsHeld = 0;
    g_d.steps.clear();
    s_closes = 0;
    // Opened from the clear in its phase 1.
    stage->m_nSavedState = kClear;
    stage->m_nSavedPhase = 1;
    stage->m_nState = kPause;
    stage->m_nPhase = 0;
    Step();
    EXPECT_EQ(g_Cursor.Current().nRow, 1);
    g_Cursor.Current().nRow = c.row;
    s_sounds.clear();
    Step(0, c.button);
    EXPECT_EQ(stage->m_nState, c.state);
    EXPECT_EQ(stage->m_nPhase, c.phase);
    EXPECT_EQ(g_SceneMgr.m_nReqScene, c.reqScene);
    EXPECT_EQ(stage->m_bButtonsHeld, c.held);
    EXPECT_EQ(g_Progress.m_bBackToMap, c.backToMap);
    EXPECT_EQ(g_Progress.m_nLives, c.lives);
    EXPECT_EQ(g_Progress.m_nTotalScore, c.total);
    EXPECT_EQ(s_sounds, std::vector<int>{c.sound});
    EXPECT_EQ(s_closes, c.closes);
    EXPECT_EQ(g_d.steps, c.steps);
    if (c.reqScene == 0) { EXPECT_EQ(g_Cursor.Current().nRow, 3); }  // the title's row of free play
    Step(0, 0);                                                  // let go of the button
  }
}

TEST_F(StageMenusTest, PauseWindowIsCentredAndTheCursorMovesOverShownEntries) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  Open(*stage, kPause);
  Step();
  // Free play: three entries, the longest "しゅうりょう" of 6 characters: a box
  // (6 + 1) x 16 = 112 wide centred on 320.
  EXPECT_EQ(g_PauseMenuLayout.x, 264);
  EXPECT_EQ(BackPixel(264 + 112, 280), PaletteArgb(kFrameColour));
  EXPECT_EQ(BackPixel(264 + 111, 280), PaletteArgb(kBoxColour));
  EXPECT_EQ(BackPixel(300, 272 + 48), PaletteArgb(kFrameColour));  // three rows of 16
  // Down moves from "つづける" to "リトライ"; down again wraps to the first.
  s_sounds.clear();
  Step(kDown);
  EXPECT_EQ(g_Cursor.Current().nRow, 2);
  EXPECT_EQ(BackPixel(264, 272 + 32), Argb(kCursorColour));
  EXPECT_EQ(BackPixel(264 + 15, 272 + 47), Argb(kCursorColour));
  EXPECT_NE(BackPixel(264, 272 + 16), Argb(kCursorColour));
  EXPECT_GT(Ink(264 + 16, 272 + 32, 64, 12), 0);
  Step();
  Step(kDown);
  EXPECT_EQ(g_Cursor.Current().nRow, 0);
  // A 10-character caption puts the left edge at 320 - 176 / 2.
  g_SystemData.m_vSysTexts.At(20) = "ABCDEFGHIJ";
  Step();
  EXPECT_EQ(g_PauseMenuLayout.x, 232);
  EXPECT_EQ(stage->m_nState, kPause);
}

TEST_F(StageMenusTest, TheClearEndsOnDecideOrByItselfOnceTheCounterIsDone) {
  // Without the banner the counter is 200 after the first frame's drawing;
  // with it the counter gains 4 a frame and reaches 200 while frame 50 is
  // drawn. The test of a frame comes before its drawing.
  struct Case {
    int banner, autoEnd, pressFrame, endFrame;
  } cases[] = {
      {0, 0, 1, -1}, {0, 0, 2, 2}, {1, 0, 50, -1}, {1, 0, 51, 51}, {0, 1, 0, 2}, {1, 1, 0, 51},
  };
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  g_d.nextScene = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.banner << c.autoEnd << " " << c.pressFrame);
    g_PlayStage.m_bClearAutoEnd = c.autoEnd;
    stage->m_bClearBanner = c.banner;
    g_d.decides = 0;
    g_SceneMgr.m_nReqScene = 99;
    s_sounds.clear();
    Open(*stage, kClear);
    EXPECT_EQ(ClearEndFrame(*stage, c.pressFrame), c.endFrame);
    if (c.endFrame < 0) {
      EXPECT_EQ(g_d.decides, 0);
      EXPECT_EQ(stage->m_nReadyCount, 200);
      continue;
    }
    EXPECT_EQ(g_d.decides, 1);
    EXPECT_EQ(g_SceneMgr.m_nReqScene, 3);
    EXPECT_EQ(stage->m_nReadyCount, 0);
    EXPECT_EQ(stage->m_nPhase, 0);
    // A clear that ends by itself plays no sound.
    EXPECT_EQ(s_sounds, c.autoEnd ? std::vector<int>{} : std::vector<int>{1});
  }
}

TEST_F(StageMenusTest, ClearRegistersOnF3OrOnDecideByTheOptionAndReadsNoKeysWhenItEndsByItself) {
  struct Case {
    const char* what;
    int option, ranking, autoEnd;
    bool f3;
    int onF3, registers, sounds;
  } cases[] = {
      // Registered on decide, the sound is the registration's own.
      {"F3 with name input", 0, 1, 0, true, 1, 1, 1},
      {"F3 with the fixed name", 1, 1, 0, true, 1, 1, 1},
      {"F3 with automatic registration", 2, 1, 0, true, 0, 1, 0},
      {"decide registers automatically", 3, 1, 0, false, 0, 1, 0},
      {"nothing to register", 2, 0, 0, false, 0, 0, 1},
      {"ends by itself: no keys, no registration", 0, 1, 1, true, 0, 0, 0},
      {"ends by itself with automatic registration", 2, 1, 1, false, 0, 0, 0},
  };
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_OptionData.m_nRankMode = c.option;
    g_PlayStage.m_bClearAutoEnd = c.autoEnd;
    stage->m_bClearBanner = 0;
    stage->m_bRanking = c.ranking;
    stage->m_bRegistered = 0;
    g_d = Doubles();
    s_sounds.clear();
    Open(*stage, kClear);
    plat::SetKeyDown(plat::VK_F3, c.f3);
    Step();
    plat::SetKeyDown(plat::VK_F3, false);
    EXPECT_EQ(g_d.registers, c.onF3);
    Step(0, c.autoEnd ? 0 : kDecide);
    EXPECT_EQ(stage->m_nState, kEnd);
    EXPECT_EQ(g_d.registers, c.registers);
    EXPECT_EQ(static_cast<int>(s_sounds.size()), c.sounds);
    EXPECT_EQ(g_d.pauseKeyCalls > 0, c.autoEnd == 0);
  }
  // SPACE opens the pause menu over the clear, and cancel comes back to it.
  g_PlayStage.m_bClearAutoEnd = 0;
  Open(*stage, kClear);
  Step();
  g_d.space = true;
  Step();
  EXPECT_EQ(stage->m_nState, kPause);
  g_d.space = false;
  Step();
  Step(0, kCancel);
  EXPECT_EQ(stage->m_nState, kClear);
  EXPECT_EQ(stage->m_nPhase, 1);
}

TEST_F(StageMenusTest, ClearBannerF3LineAndResultBox) {
  cStage* stage = Enter();
  ASSERT_TRUE(stage);
  bDirectStage = 0;
  g_SceneMgr.m_nRankMode = 1;
  g_SystemData.m_vSysTexts.At(31) = "F3";  // 2 characters at 320 - 16
  stage->m_vRankPlace = {-1, 2, -1, -1, 0};
  // The banner's first frame: the counter is 4, the rows of 4 pixels moved by
  // 96 to the right and left in turn.
  stage->m_bClearBanner = 1;
  g_PlayStage.m_bClearAutoEnd = 0;
  Open(*stage, kClear);
  Step();
  EXPECT_EQ(BackPixel(256 + 96, 192), Argb(kClearBanner));
  EXPECT_EQ(BackPixel(256 + 96 + 127, 195), Argb(kClearBanner));
  EXPECT_NE(BackPixel(256 + 95, 192), Argb(kClearBanner));
  EXPECT_EQ(BackPixel(256 - 96, 196), Argb(kClearBanner));
  EXPECT_NE(BackPixel(256 - 96 + 128, 196), Argb(kClearBanner));
  EXPECT_TRUE(g_d.resultBoxes.empty());
  // Frame 25 reaches 100: drawn in place; the result box waits for 200.
  for (int f = 2; f <= 25; ++f) Step();
  EXPECT_EQ(BackPixel(256, 192), Argb(kClearBanner));
  EXPECT_EQ(BackPixel(383, 223), Argb(kClearBanner));
  EXPECT_NE(BackPixel(255, 200), Argb(kClearBanner));
  EXPECT_NE(BackPixel(384, 200), Argb(kClearBanner));
  EXPECT_TRUE(g_d.resultBoxes.empty());
  for (int f = 26; f <= 49; ++f) Step();
  EXPECT_TRUE(g_d.resultBoxes.empty());
  Step();
  ASSERT_EQ(g_d.resultBoxes.size(), 1u);
  EXPECT_EQ(g_d.resultBoxes[0], (std::vector<int32_t>{-1, 2, -1, -1, 0}));

  // The F3 line: outside test play, not ending by itself, not registered, a
  // place reached and registration by F3.
  struct Case {
    const char* what;
    int testPlay, autoEnd, registered, ranking, option;
    bool line;
  } cases[] = {
      {"all hold", 0, 0, 0, 1, 0, true},
      {"fixed name", 0, 0, 0, 1, 1, true},
      {"test play", 1, 0, 0, 1, 0, false},
      {"ends by itself", 0, 1, 0, 1, 0, false},
      {"registered", 0, 0, 1, 1, 0, false},
      {"no place", 0, 0, 0, 0, 0, false},
      {"registers on decide", 0, 0, 0, 1, 2, false},
  };
  stage->m_bClearBanner = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bDirectStage = c.testPlay;
    g_PlayStage.m_bClearAutoEnd = c.autoEnd;
    stage->m_bRegistered = c.registered;
    stage->m_bRanking = c.ranking;
    g_OptionData.m_nRankMode = c.option;
    g_d.resultBoxes.clear();
    Open(*stage, kClear);
    Step();
    EXPECT_EQ(Ink(304, 456, 32, 12) > 0, c.line);
    EXPECT_EQ(Ink(250, 456, 54, 12), 0);
    // The result box from the first frame without the banner, unless the
    // clear ends by itself (it has then ended on the next frame).
    EXPECT_EQ(g_d.resultBoxes.size(), c.autoEnd ? 0u : 1u);
  }
  g_SceneMgr.m_nRankMode = 0;
  g_PlayStage.m_bClearAutoEnd = 0;
  g_d.resultBoxes.clear();
  Open(*stage, kClear);
  Step();
  EXPECT_TRUE(g_d.resultBoxes.empty());
}

TEST_F(StageMenusTest, RetryMenuRetriesOrGoesBackToTheMap) {
  cStage* stage = Enter(0);
  ASSERT_TRUE(stage);
  Open(*stage, kRetry);
  Step();
  // "リトライ" and "マップへ戻る" with room for the cursor: (6 + 1) x 16 = 112.
  EXPECT_EQ(g_Cursor.Current().nRow, 0);
  EXPECT_EQ(g_RetryMenuLayout.x, 264);
  EXPECT_EQ(BackPixel(264, 272), Argb(kCursorColour));
  Step(0, kCancel);  // nothing here
  EXPECT_EQ(stage->m_nState, kRetry);
  Step(kDown);
  EXPECT_EQ(BackPixel(264, 288), Argb(kCursorColour));
  s_sounds.clear();
  Step(0, kDecide);
  EXPECT_EQ(stage->m_nState, kEnd);
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneWorldMap);
  EXPECT_EQ(g_Progress.m_bBackToMap, 1);
  EXPECT_EQ(s_sounds, std::vector<int>{1});

  Open(*stage, kRetry);
  Step();
  Step(0, kDecide);
  EXPECT_EQ(stage->m_nState, 1);
  EXPECT_EQ(stage->m_nPhase, 0);
  EXPECT_FALSE(bQuit);
}

TEST_F(StageMenusTest, GameOverBannerDecideAndSpaceToThePauseMenuAndBack) {
  cStage* stage = Enter(0);
  ASSERT_TRUE(stage);
  for (int banner : {1, 0}) {
    g_PlayStage.m_bGameOverBanner = banner;
    Open(*stage, kGameOver);
    Step();
    EXPECT_EQ(BackPixel(248, 224) == Argb(kGameOverBanner), banner == 1);
    EXPECT_EQ(BackPixel(391, 255) == Argb(kGameOverBanner), banner == 1);
    EXPECT_NE(BackPixel(247, 224), Argb(kGameOverBanner));
    EXPECT_NE(BackPixel(392, 224), Argb(kGameOverBanner));
  }
  g_d.space = true;
  Step();
  g_d.space = false;
  EXPECT_EQ(stage->m_nState, kPause);
  Step();
  Step(0, kCancel);
  EXPECT_EQ(stage->m_nState, kGameOver);
  // Decide is read without the latch: a button held since the pause acts.
  s_sounds.clear();
  Step(0, kCancel | kDecide);
  EXPECT_EQ(stage->m_nState, kEnd);
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneTitle);
  EXPECT_EQ(s_sounds, std::vector<int>{1});
}

// The lives the end of a death took, counted through the real steps.
int g_livesTaken = 0;

// A death ends once. The retry menu, game over and the pause menu opened over
// game over draw the dead hero on every frame, its vanishing long ended: none
// of those draws takes a life again, puts the menu back on its first row or
// closes the pause menu. The next set-up (the retry) lets a death end again.
class DeathEndsOnceTest : public StageMenusTest {
 protected:
  // Story play with the retry menu, not test play (which takes no life), the
  // lives given (those in reserve).
  cStage* EnterWithLives(int lives) {
    cStage* stage = Enter(0);
    g_DeathSteps.loseLife = [](cStage& s) { return ++g_livesTaken, s.LoseLife(); };
    g_livesTaken = 0;
    bDirectStage = 0;
    g_SystemData.m_bRetryMenu = 1;
    g_Progress.m_nStartLives = 3;
    g_Progress.m_nLives = lives;
    return stage;
  }
  // The hero dies in play; play's drawing plays its vanishing out.
  void Die(cStage& stage) {
    ASSERT_EQ(stage.m_nState, 2);
    ASSERT_FALSE(g_Heroes.empty());
    g_Heroes[0].Die();
    for (int f = 0; f < 200 && stage.m_nState == 2; ++f) Step();
  }
};

TEST_F(DeathEndsOnceTest, TheRetryMenuTakesOneLifeAndKeepsItsRowTillTheRetry) {
  cStage* stage = EnterWithLives(2);
  ASSERT_TRUE(stage);
  Die(*stage);
  ASSERT_EQ(stage->m_nState, kRetry);
  EXPECT_EQ(g_Progress.m_nLives, 1);
  for (int f = 0; f < 40; ++f) Step();
  Step(kDown);
  for (int f = 0; f < 5; ++f) Step();
  EXPECT_EQ(stage->m_nState, kRetry);
  EXPECT_EQ(g_Cursor.Current().nRow, 1);
  EXPECT_EQ(g_livesTaken, 1);
  EXPECT_EQ(g_Progress.m_nLives, 1);

  // Back up to the retry: the stage again on the lives the death left, and
  // its next death ends as the first did.
  Step(kUp);
  Step(0, kDecide);
  EXPECT_EQ(stage->m_nState, 1);
  ASSERT_TRUE(StepUntilState(2, 200));
  EXPECT_EQ(g_Progress.m_nLives, 1);
  Die(*stage);
  EXPECT_EQ(stage->m_nState, kRetry);
  for (int f = 0; f < 10; ++f) Step();
  EXPECT_EQ(g_livesTaken, 2);
  EXPECT_EQ(g_Progress.m_nLives, 0);
}

TEST_F(DeathEndsOnceTest, GameOverEndsTheDeathOnceAndItsPauseMenuStaysOpen) {
  cStage* stage = EnterWithLives(0);
  ASSERT_TRUE(stage);
  g_SystemData.m_bPauseHideStage = 0;  // the pause menu draws the stage (and the dead hero) too
  Die(*stage);
  ASSERT_EQ(stage->m_nState, kGameOver);
  for (int f = 0; f < 40; ++f) Step();
  EXPECT_EQ(stage->m_nState, kGameOver);
  EXPECT_EQ(g_livesTaken, 1);
  g_d.space = true;
  Step();
  g_d.space = false;
  for (int f = 0; f < 5; ++f) Step();
  EXPECT_EQ(stage->m_nState, kPause);
  Step(0, kCancel);
  EXPECT_EQ(stage->m_nState, kGameOver);
  EXPECT_EQ(g_livesTaken, 1);
}

}  // namespace
