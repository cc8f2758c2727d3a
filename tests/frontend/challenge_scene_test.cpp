// The challenge list in the scene harness: stage file names, the rows shown,
// wrap-around, the start of a stage and the list reopening on it, a missing
// stage, cancel, and the high-score heading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input/key_state.h"
#include "app/scene/cursor.h"
#include "app/scene/scene_mgr.h"
#include "frontend/challenge_scene.h"
#include "frontend/front_scene.h"
#include "frontend/scene_surfaces.h"
#include "map_fixture.h"
#include "project/stage_globals.h"

using testing_support::PaletteArgb;
using testing_support::PixelAt;
using namespace map_fixture;

namespace {

// The first test checks how a stage number becomes a file name. The others run the challenge list
// frame by frame: they set the global project, progress and scene records, walk to the list with
// ToList, press keys through Step or Move, and read the outcome back from those globals, the
// cursor, the recorded sounds and the pixels. SetUp declares 25 stages with five open but writes a
// file for stage 3 alone, so row 2 can be started and row 0 is refused.
TEST(ChallengeFiles, StageNumbersHaveAtLeastTwoDigits) {
  EXPECT_EQ(ChallengeStageFile(7), "data\\stg4\\c07-1.stg4");
  EXPECT_EQ(ChallengeStageFile(123), "data\\stg4\\c123-1.stg4");
}

class ChallengeSceneTest : public MapFixture {
 protected:
  // The base fixture goes first because it provides the folder the project is written to. The open
  // count is set after ResetProgress so the reset cannot replace it.
  void SetUp() override {
    MapFixture::SetUp();
    builder::cProjectBuilder p;
    Stage(p, "c03-1", true);
    p.Write(m_dir.path());
    g_SystemData.m_nChallengeStages = 25;
    g_Progress.ResetProgress(25);
    g_Progress.m_nOpenChallenges = 5;
    g_SystemData.m_bChallengeAllOpen = 0;
    g_SystemData.m_vUnlimitedLives.At(1) = 0;
    g_SceneMgr.m_nScene = kSceneChallenge;
    g_SceneMgr.m_nPlayKind = 1;
  }
  cChallengeScene* List() { return dynamic_cast<cChallengeScene*>(Current()); }
  // Sounds made on the way to the list are dropped, so a test's checks see only what its own
  // presses caused.
  void ToList() {
    ASSERT_TRUE(StepUntilState(kChallengeSelect));
    s_sounds.clear();
  }
  // The empty second frame lets go of the key, so two calls in a row count as two presses.
  void Move(uint16_t dir) {
    Step(dir);
    Step();
  }
  // Counts exact matches with the text colour in surface 0; zero therefore means no text touched
  // the rectangle.
  int Ink(int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) n += PixelAt(&g_SceneSurfaces.At(0), i, j) == PaletteArgb(kInk);
    return n;
  }
};

TEST_F(ChallengeSceneTest, RowsShownFollowTheOpenCountAndTheScroll) {
  // The flag overrides the open count of five and opens all 25. With 18 rows scrolled away 25 - 18
  // = 7 remain, and row 20 is stage 21, hence c21. in the progress.
  g_SystemData.m_bChallengeAllOpen = 1;
  g_SceneMgr.m_nChallengeScroll = 18;
  g_SceneMgr.m_nChallengeRow = 20;
  ToList();
  EXPECT_EQ(List()->m_nOpen, 25);
  EXPECT_EQ(List()->m_nShownRows, 7);
  EXPECT_EQ(g_Cursor.Current().nRow, 20);
  EXPECT_EQ(g_Progress.m_strStage, "data\\stg4\\c21.");
  Move(kDirDown);
  // Row 21 less the scroll of 18 is shown row 3, so the cursor stands at 160 + 96 = 256.
  EXPECT_EQ(g_Cursor.Current().nY, 160 + 3 * 32);
  EXPECT_EQ(g_Progress.m_strStage, "data\\stg4\\c22.");
}

TEST_F(ChallengeSceneTest, OneOpenStageWrapsOntoItself) {
  g_Progress.m_nOpenChallenges = 1;
  ToList();
  for (uint16_t dir : {kDirDown, kDirUp, kDirRight, kDirLeft}) {
    Move(dir);
    EXPECT_EQ(g_Cursor.Current().nRow, 0) << dir;
    EXPECT_EQ(List()->m_nScroll, 0) << dir;
  }
  // With five, up from the first goes to the last.
  g_Progress.m_nOpenChallenges = 5;
  // The count was raised while the list was already open, so the move must work with the current
  // value: one up from row 0 lands on 4.
  Move(kDirUp);
  EXPECT_EQ(g_Cursor.Current().nRow, 4);
}

TEST_F(ChallengeSceneTest, StartSetsTheProgressAndTheListReopensOnTheStage) {
  g_SystemData.m_vStartLives.At(1) = 5;
  ToList();
  // Two moves lead from row 0 to row 2, the stage whose file SetUp wrote.
  Move(kDirDown);
  Move(kDirDown);
  s_sounds.clear();
  Step(0, kButtonDecide);
  EXPECT_EQ(s_sounds, std::vector<int>{kSoundDecide});
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneStage);
  const cSaveData& p = g_Progress;
  // The path played carries the _000 suffix that ChallengeStageFile does not give, while
  // m_strStage keeps just the stem and its dot.
  EXPECT_EQ(g_PlayStage.m_strPath, "data\\stg4\\c03-1.stg4_000");
  EXPECT_EQ(p.m_strStage, "data\\stg4\\c03.");
  EXPECT_EQ(p.m_nClearFlag, 3);
  EXPECT_EQ(p.m_nStageNo, 1);
  EXPECT_EQ(p.m_nStartLives, 5);
  // Starting takes one life: 5 set, 4 left. The unlimited value further down is not reduced.
  EXPECT_EQ(p.m_nLives, 4);
  EXPECT_EQ(p.m_bChallengeStart, 1);
  EXPECT_EQ(g_SceneMgr.m_nChallengeRow, 2);
  EXPECT_EQ(g_SceneMgr.m_nChallengeScroll, 0);
  // The change of scene takes some frames after the request. The limit of 40 turns a change that
  // never comes into a failed assertion instead of an endless loop.
  for (int i = 0; i < 40 && g_SceneMgr.m_nScene == kSceneChallenge; ++i) Step();
  ASSERT_EQ(g_SceneMgr.m_nScene, kSceneStage);
  // Back from the stage; cancel leaves the remembered row alone.
  Step();  // the stage's frame: the list object is gone
  EXPECT_EQ(g_SceneMgr.Slot(kSceneChallenge), nullptr);
  g_SceneMgr.m_nScene = kSceneChallenge;
  ToList();
  EXPECT_EQ(g_Cursor.Current().nRow, 2);
  Move(kDirUp);
  Step(0, kButtonCancel);
  // The move up records no sound, so cancel is the sole entry.
  EXPECT_EQ(s_sounds, std::vector<int>{kSoundCancel});
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneTitle);
  EXPECT_EQ(g_SceneMgr.m_nChallengeRow, 2);
  // Unlimited lives.
  g_SystemData.m_vUnlimitedLives.At(1) = 1;
  // Deleting the scenes makes the list open anew on the remembered row 2, which has a file to
  // start.
  g_SceneMgr.DeleteScenes();
  g_SceneMgr.m_nScene = kSceneChallenge;
  ToList();
  Step(0, kButtonDecide);
  EXPECT_EQ(g_Progress.m_nStartLives, kUnlimitedLives);
  EXPECT_EQ(g_Progress.m_nLives, kUnlimitedLives);
}

TEST_F(ChallengeSceneTest, MissingStageRefusesWithItsBoxAndTheListStays) {
  ToList();
  // Row 0 asks for c01-1, which is not in the folder.
  Step(0, kButtonDecide);
  EXPECT_EQ(s_sounds, std::vector<int>{kSoundRefuse});
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("data/stg4/c01-1.stg4"), std::string::npos) << g_boxes[0];
  EXPECT_EQ(List()->m_nState, kChallengeSelect);
  EXPECT_EQ(g_SceneMgr.m_nChallengeRow, 0);
  EXPECT_EQ(g_Progress.m_bChallengeStart, 0);
}

TEST_F(ChallengeSceneTest, HighScoreHeadingMovesInsideTheScreenAndHidesBehindTheRanking) {
  g_SystemData.m_bChallengeScores = 1;
  g_SystemData.m_vSysTexts.At(0) = "ABCDEFGH";
  g_SystemData.m_vSysTexts.At(3) = "HIGHSCORES";
  ToList();
  // Column x (8 + 4) x 32 = 384, scores at 448; the heading would end at 768.
  EXPECT_GT(Ink(320, 128, 32, 10), 0);
  // Ten characters of 32 take 320 pixels, so the heading is pushed left from 448 to 640 - 320 =
  // 320, and nothing may be drawn before that.
  EXPECT_EQ(Ink(0, 128, 320, 10), 0);
  EXPECT_GT(Ink(448, 160, 32, 10), 0);  // the first stage's score
  // The ranking panel hides the heading.
  g_SystemData.m_vRankSettings.At(1).m_bRanking = 1;
  Step(0, kButtonThird);
  EXPECT_EQ(s_sounds, std::vector<int>{kSoundRankToggle});
  EXPECT_EQ(g_Progress.m_bShowRanking, 1);
  // The same rectangle held ink before the button was pressed.
  EXPECT_EQ(Ink(320, 128, 32, 10), 0);
}

}  // namespace
