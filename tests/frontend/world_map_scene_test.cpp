// The world map in the scene harness: which record of an entry is active, the
// hero's moves, the map and its texts drawn at places computed by hand, the
// question before a stage, the ways back from a stage and the automatic entry.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "app/input/key_state.h"
#include "app/scene/cursor.h"
#include "app/scene/scene_mgr.h"
#include "frontend/front_scene.h"
#include "frontend/world_map_scene.h"
#include "graphics/dd_blit.h"
#include "graphics/surface_table.h"
#include "map_fixture.h"
#include "project/stage_globals.h"

using testing_support::Argb;
using testing_support::PaletteArgb;
using testing_support::PixelAt;
using namespace map_fixture;

namespace {

// Each case gives a single record its conditions and asks whether it is active. A flag or variable
// number of 0 asks for nothing, while a number outside the progress, such as -1 or 5000, makes the
// record inactive. The total is a minimum: with 100 reached, 100 passes and 101 does not.
TEST(WorldMapRecords, ActiveRecordChecksFlagVariableAndTotal) {
  g_Progress.ResetProgress(0);
  g_Progress.m_vClearFlags[7] = 1;
  g_Progress.m_vVars[5] = -12;
  // The lowest int divided by -1 does not fit in an int, so the two divisibility tests need a case
  // of their own for it.
  g_Progress.m_vVars[6] = INT_MIN;
  g_Progress.m_nTotal = 100;
  // cmp picks the comparison of the variable with c, from 0 for equal to 7 for does not divide; an
  // unknown 8 fails. 4 divides -12, so cmp 6 passes and 7 fails. A c of 0 counts as dividing,
  // which avoids a division by zero. The lowest int leaves a remainder of -2 on division by 3, so
  // there 7 passes.
  struct Case {
    int needFlag, varNo, cmp, c, needTotal;
    bool active;
  } cases[] = {
      {0, 0, 0, 0, 0, true},       {7, 0, 0, 0, 0, true},       {8, 0, 0, 0, 0, false},
      {-1, 0, 0, 0, 0, false},     {5000, 0, 0, 0, 0, false},   {0, 5000, 0, 0, 0, false},
      {0, -3, 0, 0, 0, false},     {0, 0, 0, 0, 100, true},     {0, 0, 0, 0, 101, false},
      // v = -12 against c = 4: = != >= <= > < divides, does not divide, unknown.
      {0, 5, 0, 4, 0, false},      {0, 5, 1, 4, 0, true},       {0, 5, 2, 4, 0, false},
      {0, 5, 3, 4, 0, true},       {0, 5, 4, 4, 0, false},      {0, 5, 5, 4, 0, true},
      {0, 5, 6, 4, 0, true},       {0, 5, 7, 4, 0, false},      {0, 5, 8, 4, 0, false},
      // ... and against c = 0.
      {0, 5, 0, 0, 0, false},      {0, 5, 1, 0, 0, true},       {0, 5, 2, 0, 0, false},
      {0, 5, 3, 0, 0, true},       {0, 5, 4, 0, 0, false},      {0, 5, 5, 0, 0, true},
      {0, 5, 6, 0, 0, true},       {0, 5, 7, 0, 0, false},      {0, 5, 8, 0, 0, false},
      // The lowest int against -1 and 3.
      {0, 6, 6, -1, 0, true},      {0, 6, 7, -1, 0, false},     {0, 6, 6, 3, 0, false},
      {0, 6, 7, 3, 0, true},
  };
  for (const Case& c : cases) {
    cWorldMapEntry entry;
    // A new entry already holds one record, which is why At(0) works here without a push_back.
    cWorldMapRec& rec = entry.m_vRecords.At(0);
    rec.m_nNeedFlag = c.needFlag;
    rec.m_nVarNo = c.varNo;
    rec.m_nVarCmp = c.cmp;
    rec.m_nVarValue = c.c;
    rec.m_nNeedTotal = c.needTotal;
    EXPECT_EQ(cWorldMapScene::ActiveRecord(&entry) != nullptr, c.active)
        << "flag " << c.needFlag << " var " << c.varNo << " cmp " << c.cmp << " c " << c.c << " total " << c.needTotal;
  }
  // The first record that passes is the entry's.
  cWorldMapEntry entry;
  // Flag 8 is not set, so the search goes past this record to the second, which has no conditions
  // and is known by its icon.
  entry.m_vRecords.At(0).m_nNeedFlag = 8;
  entry.m_vRecords.push_back(cWorldMapRec());
  entry.m_vRecords.At(1).m_nIcon = 4;
  ASSERT_NE(cWorldMapScene::ActiveRecord(&entry), nullptr);
  EXPECT_EQ(cWorldMapScene::ActiveRecord(&entry)->m_nIcon, 4);
  EXPECT_EQ(cWorldMapScene::ActiveRecord(nullptr), nullptr);
  // Clear flags outside the progress count as not set.
  cWorldMapRec rec;
  // Only flag 7 was set above; -1 and 1000 must be answered without reading outside the flags.
  for (int flag : {-1, 1000, 7}) {
    rec.m_nClearFlagNo = flag;
    EXPECT_EQ(cWorldMapScene::IsCleared(rec), flag == 7) << flag;
    // Without a permission of its own, a record may be passed only once it is cleared.
    EXPECT_EQ(cWorldMapScene::MayPass(rec), flag == 7) << flag;
  }
  rec.m_nClearFlagNo = 1000;
  // The record's own permission is enough, even with a flag number that can never count as
  // cleared.
  rec.m_bMayPass = 1;
  EXPECT_TRUE(cWorldMapScene::MayPass(rec));
}

// The map keeps the hero's cell in the cursor's column and row, and the hero's place on the screen
// in its nX and nY. Tests therefore choose the starting cell through g_Progress before the map
// begins, and read or set the cursor once it is walking.
class WorldMapSceneTest : public MapFixture {
 protected:
  cWorldMapScene* Map() { return dynamic_cast<cWorldMapScene*>(Current()); }
  void ToWalk() {
    // Steps through the fade-in and then drops its sounds, so that only those of the test's own
    // input are compared.
    ASSERT_TRUE(StepUntilState(kMapWalk));
    s_sounds.clear();
  }
  // Puts the hero on a cell as the move would.
  void PlaceOn(Cell cell) {
    // Has to come before ToWalk, as the map takes its first cell from the progress when it begins.
    g_Progress.m_nMapX = cell.x;
    g_Progress.m_nMapY = cell.y;
  }
  cCursorState& Cursor() { return g_Cursor.Current(); }
  // Reads the rendered map itself and not the screen, so the coordinates are those of the map
  // surface.
  uint32_t MapPixel(int x, int y) { return PixelAt(&g_Surfaces[kMapSurface], x, y); }
};

// Calls MoveOnMap directly, without frames, so each case stands alone and no stage question comes
// in between. The facings are 0 down, 1 up, 2 left and 3 right.
TEST_F(WorldMapSceneTest, MovesHoldAtTheBorderAndAreRefusedByWallsAndBlockingChips) {
  ToWalk();
  cWorldMapScene* map = Map();
  struct Case {
    Cell from;
    uint16_t dir;
    Cell to;
    int facing;
  } cases[] = {
      {kStart, kDirLeft | kDirUp, {2, 2}, 2},     // a diagonal moves horizontally
      {kStart, kDirRight | kDirDown, {4, 2}, 3},
      {kStart, kDirUp, {3, 1}, 1},
      {kStart, kDirDown, {3, 3}, 0},
      {{0, 0}, kDirLeft, {0, 0}, 2},              // the border holds
      {{11, 7}, kDirDown, {11, 7}, 0},
      {{11, 7}, kDirRight, {11, 7}, 3},
      {{4, 2}, kDirRight, {4, 2}, 3},             // the wall sends the hero back
      {{7, 5}, kDirRight, {7, 5}, 3},             // so does the blocking chip
  };
  for (const Case& c : cases) {
    cCursorState& cursor = Cursor();
    cursor.nColumn = c.from.x;
    cursor.nRow = c.from.y;
    // No facing is -1, so the value is still there if the move did not store one.
    g_Progress.m_nMapFacing = -1;
    map->MoveOnMap(cursor, c.dir);
    EXPECT_EQ(cursor.nColumn, c.to.x) << c.from.x << "," << c.from.y << " dir " << c.dir;
    EXPECT_EQ(cursor.nRow, c.to.y) << c.from.x << "," << c.from.y << " dir " << c.dir;
    EXPECT_EQ(map->m_nFacing, c.facing);
    // The hero keeps one place on the screen; a move shifts the view beneath it.
    EXPECT_EQ(cursor.nX, kHeroScreenX);
    EXPECT_EQ(cursor.nY, kHeroScreenY);
    // The facing is stored with a move that was made; the previous cell always.
    const bool moved = c.from.x != c.to.x || c.from.y != c.to.y;
    // Of the cases that end where they began, those from column 4 and column 7 met the wall and
    // the chip; the others met the border, where the facing is stored all the same.
    const bool refused = !moved && (c.from.x == 4 || c.from.x == 7);
    EXPECT_EQ(g_Progress.m_nMapFacing, refused ? -1 : c.facing);
    EXPECT_EQ(g_Progress.m_nPrevMapX, c.from.x);
    EXPECT_EQ(g_Progress.m_nPrevMapY, c.from.y);
  }
}

TEST_F(WorldMapSceneTest, MapIsRenderedAgainOnlyWhenTheViewChanges) {
  PlaceOn({0, 0});
  ToWalk();
  cWorldMapScene* map = Map();
  // One pixel in another colour marks the rendered map: it lasts until the map is drawn again.
  DDBoxFill(&g_Surfaces[kMapSurface], 0, 0, 1, 1, 77);
  map->MoveOnMap(Cursor(), kDirLeft);  // held at the border: same view
  EXPECT_EQ(MapPixel(0, 0), PaletteArgb(77));
  map->MoveOnMap(Cursor(), kDirRight);
  // The view's left column is the hero's column less a fixed offset, so a step to column 1 moves
  // it and the map has to be rendered.
  EXPECT_EQ(map->m_nViewX, 1 - kViewOffsetX);
  EXPECT_EQ(MapPixel(0, 0), PaletteArgb(16));  // the background fill again
}

// The counter goes up before the hero is drawn. So 38 is drawn as 39 with the first frame, 40 as
// 41 with the second, and 79 reaches 80, wraps to 0 and shows the first again.
TEST_F(WorldMapSceneTest, HeroShowsItsSecondFrameAboveFortyAndTheCounterOutlivesTheScene) {
  ToWalk();
  struct Case {
    int counter;
    uint32_t pixel;
  } cases[] = {{38, 0x008400}, {40, 0x008402}, {78, 0x008402}, {79, 0x008400}};
  for (const Case& c : cases) {
    g_nMapHeroFrame = c.counter;
    Step();
    EXPECT_EQ(BackPixel(kHeroScreenX, kHeroScreenY), Argb(c.pixel)) << c.counter;  // facing down
  }
  EXPECT_EQ(g_nMapHeroFrame, 0);
  // To the menu and back: a new map object goes on counting.
  g_nMapHeroFrame = 30;
  // Leaves the map by a real switch; setting the scene number back then makes the next frame start
  // a new map object.
  g_SceneMgr.SwitchScene(kSceneTitle);
  g_SceneMgr.m_nScene = kSceneWorldMap;
  Step();
  EXPECT_EQ(g_nMapHeroFrame, 31);
  // The facing picks the row: left is (64, 96).
  ToWalk();
  // Entering the walk has moved the counter on, so it is set back to be sure of the first frame.
  g_nMapHeroFrame = 0;
  Step(kDirLeft);
  EXPECT_EQ(BackPixel(kHeroScreenX, kHeroScreenY), Argb(0x008604));
}

TEST_F(WorldMapSceneTest, MapBackgroundChipsAndIconsLandWhereTheViewPutsThem) {
  g_WorldMap.m_bBackPicture = 1;
  g_Progress.m_vClearFlags[2] = 1;  // StageA cleared
  ToWalk();
  // The hero starts at column 3 and row 2, and the view begins 9 columns and 7 rows before: 3 - 9
  // = -6 and 2 - 7 = -5. Cell (0, 0) is thus drawn at 6 * 32 = 192 and 5 * 32 = 160.
  EXPECT_EQ(Map()->m_nViewX, -6);
  EXPECT_EQ(Map()->m_nViewY, -5);
  // The picture's first cell at (192, 160); outside the map the fill.
  EXPECT_EQ(BackPixel(192, 160), Argb(0x400000));
  EXPECT_EQ(BackPixel(192 + 32, 160 + 32), Argb(0x400101));
  EXPECT_EQ(BackPixel(191, 160), PaletteArgb(16));
  // The map is 12 cells wide, so the first pixel past its right edge is the fill again.
  EXPECT_EQ(BackPixel(192 + 12 * 32, 200), PaletteArgb(16));
  // Chip image 7 from (64, 32); StageA's icon row 2 from the cleared column.
  EXPECT_EQ(BackPixel((kBlocking.x + 6) * 32, (kBlocking.y + 5) * 32), Argb(0x200007));
  EXPECT_EQ(BackPixel((kMayPass.x + 6) * 32 + 31, (kMayPass.y + 5) * 32), Argb(0x300012));
  // This stage's flag is not set, so its icon comes from the uncleared column.
  EXPECT_EQ(BackPixel((kMustPlay.x + 6) * 32, (kMustPlay.y + 5) * 32), Argb(0x300000));
}

// The right edge stays at 620 and each further digit moves the left edge 16 pixels: 589 for one
// digit, 573 for two. Unlimited lives take the room of a single digit.
TEST_F(WorldMapSceneTest, LivesBoxGrowsLeftwardWithTheDigits) {
  g_SystemData.m_bMapLives = 1;
  struct Case {
    int lives, x;
  } cases[] = {{3, 589}, {12, 573}, {kUnlimitedLives, 589}};
  for (const Case& c : cases) {
    g_Progress.m_nLives = c.lives;
    // The map is made anew for each case, so that it begins with the lives just set.
    g_SceneMgr.DeleteScenes();
    ToWalk();
    Step();
    EXPECT_EQ(BackPixel(c.x, 36), BoxColour()) << c.lives;
    EXPECT_EQ(BackPixel(620, 36), BoxColour()) << c.lives;
    // The pixel just outside must differ, or a box drawn too wide would pass as well.
    EXPECT_NE(BackPixel(c.x - 1, 36), BoxColour()) << c.lives;
    EXPECT_NE(BackPixel(621, 36), BoxColour()) << c.lives;
    EXPECT_EQ(BackPixel(c.x, 19), Argb(0x008300)) << c.lives;  // the lives icon
  }
}

TEST_F(WorldMapSceneTest, TitleAndScoreLinesAreCentredAndKeptLeftOfThePanel) {
  g_SystemData.m_bMapStageScore = 1;
  PlaceOn(kMayPass);
  ToWalk();
  // "ABCDE" centred on 304: x 264, y 204.
  EXPECT_EQ(BackPixel(264, 218), BoxColour());
  EXPECT_EQ(BackPixel(343, 218), BoxColour());
  EXPECT_NE(BackPixel(263, 218), BoxColour());
  EXPECT_NE(BackPixel(344, 218), BoxColour());
  // A best score lifts the title to 184 and puts the score line below it.
  g_Progress.UpdateStageRecord("data\\stg4\\StageA.", "data\\stg4\\StageA.", 0, 0, 0, 500);
  // A new map object is needed, as the best score is looked up when the map begins.
  g_SceneMgr.DeleteScenes();
  ToWalk();
  EXPECT_EQ(Map()->m_nStageScore, 500);
  EXPECT_EQ(BackPixel(264, 198), BoxColour());
  EXPECT_NE(BackPixel(263, 198), BoxColour());
  // "スコア500": 6 characters from 256 at y 204.
  EXPECT_EQ(BackPixel(256, 218), BoxColour());
  EXPECT_NE(BackPixel(255, 218), BoxColour());
  // A 10-character title beside the panel ends at 367.
  g_Progress.m_vStageScores.clear();
  // Ten characters make 160 pixels and centred would start at 304 - 80 = 224; the panel pushes the
  // box left to 207.
  g_WorldMap.FindEntryAt(kMayPass.x, kMayPass.y)->m_vRecords.At(0).m_strTitle = "ABCDEFGHIJ";
  // The panel needs both this setting and the progress's own show flag.
  g_SystemData.m_vRankSettings.At(0).m_bRanking = 1;
  g_Progress.m_bShowRanking = 1;
  g_SceneMgr.DeleteScenes();
  ToWalk();
  EXPECT_EQ(BackPixel(207, 218), BoxColour());
  EXPECT_NE(BackPixel(206, 218), BoxColour());
}

TEST_F(WorldMapSceneTest, StageThatMustBePlayedAsksAtOnceAndNoStepsBack) {
  PlaceOn({3, 3});
  ToWalk();
  // The step alone brings up the question, with no decide press, because this stage can be neither
  // passed nor ignored.
  Step(kDirDown);
  EXPECT_EQ(Map()->m_nState, kMapEnterStage);
  EXPECT_EQ(g_Progress.m_nMapY, kMustPlay.y);
  // The question and its cursor are set up in the frame after the state change.
  Step();
  EXPECT_EQ(Cursor().nRow, 1);  // "no" preselected
  EXPECT_EQ(Cursor().nX, g_SystemData.CenterMenuX(304, 10, 2, 1));
  EXPECT_EQ(Cursor().nY, 276);
  Step(0, kButtonDecide);
  EXPECT_EQ(Map()->m_nState, kMapWalk);
  // The answer no puts the hero back on the cell the step came from.
  EXPECT_EQ(Cursor().nColumn, 3);
  EXPECT_EQ(Cursor().nRow, 3);
  EXPECT_EQ(g_Cursor.Depth(), 1);
  // The first sound is for the question opening by itself, the second for the answer.
  EXPECT_EQ(s_sounds, (std::vector<int>{kSoundDecide, kSoundDecide}));
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(WorldMapSceneTest, YesStartsTheStageWithTheLivesTheSystemAsksFor) {
  g_SystemData.m_vStartLives.At(0) = 7;
  // Without carry the start lives come from the system setting, 7. With carry they are the lives
  // left plus one, 4 giving 5. Unlimited lives win over both, and the sum stops at the highest int
  // instead of overflowing.
  struct Case {
    int carry, unlimited, lives, startLives;
  } cases[] = {{0, 0, 4, 7},
               {1, 0, 4, 5},
               {0, 1, 4, kUnlimitedLives},
               {1, 1, 4, kUnlimitedLives},
               {1, 0, INT32_MAX, INT32_MAX}};  // a slot's lives at the top: one more stops there
  for (const Case& c : cases) {
    g_SystemData.m_bCarryLives = c.carry;
    g_SystemData.m_vUnlimitedLives.At(0) = c.unlimited;
    g_Progress.m_nLives = c.lives;
    PlaceOn({3, 3});
    g_SceneMgr.DeleteScenes();
    // The case before ended in the stage scene, so the manager is pointed at the map again.
    g_SceneMgr.m_nScene = kSceneWorldMap;
    ToWalk();
    Step(kDirDown);
    Step();
    // The question opens on no; up moves the cursor to yes.
    Step(kDirUp);
    Step(0, kButtonDecide);
    EXPECT_EQ(Map()->m_nState, kMapEnd);
    EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneStage);
    const cSaveData& p = g_Progress;
    EXPECT_EQ(p.m_nStartLives, c.startLives) << c.carry << c.unlimited;
    // Entering the stage leaves the stored lives alone; only the start lives are worked out.
    EXPECT_EQ(p.m_nLives, c.lives);
    EXPECT_EQ(p.m_nClearFlag, 3);
    EXPECT_EQ(p.m_nStageNo, 1);
    EXPECT_EQ(p.m_nAfterClear, 1);
    EXPECT_EQ(p.m_nMapFacing, 0);
    EXPECT_EQ(g_PlayStage.m_strPath, "data\\stg4\\StageB.stg4_000");
    EXPECT_EQ(p.m_strStage, "data\\stg4\\StageB.");
    // The state already says the map has ended, but the switch comes only after the fade-out, for
    // which 40 frames are allowed.
    for (int i = 0; i < 40 && g_SceneMgr.m_nScene == kSceneWorldMap; ++i) Step();
    EXPECT_EQ(g_SceneMgr.m_nScene, kSceneStage);
  }
}

TEST_F(WorldMapSceneTest, CancelOpensTheMenuAndTheRankingButtonsSound) {
  PlaceOn(kMayPass);
  ToWalk();
  g_SystemData.m_vRankSettings.At(0).m_bRanking = 1;
  g_SceneMgr.m_nPlayKind = 0;
  cVector<int8_t>& tables = g_SystemData.m_vRankSettings.At(0).m_vRankTables;
  // Starts from a known set with table 0 alone, so the fourth button has no other table to go to
  // and stays silent.
  for (int8_t& on : tables) on = 0;
  tables.At(0) = 1;
  Step(0, kButtonFourth);  // one table: nothing to step to
  EXPECT_EQ(s_sounds, std::vector<int>{});
  // With tables 0 and 3 on, one press has to skip 1 and 2.
  tables.At(3) = 1;
  Step();
  Step(0, kButtonFourth);
  EXPECT_EQ(g_Progress.m_nRankTable, 3);
  Step();
  Step(0, kButtonThird);
  EXPECT_EQ(g_Progress.m_bShowRanking, 1);
  // One sound for the table step and one for showing the panel; the earlier press with a single
  // table added none.
  EXPECT_EQ(s_sounds, (std::vector<int>{kSoundRankToggle, kSoundRankToggle}));
  // Without rankings the third button only hides the panel.
  g_SystemData.m_vRankSettings.At(0).m_bRanking = 0;
  Step();
  Step(0, kButtonThird);
  EXPECT_EQ(g_Progress.m_bShowRanking, 0);
  Step(kDirLeft);  // off the stage, onto the start cell
  s_sounds.clear();
  Step(0, kButtonCancel);
  EXPECT_EQ(s_sounds, std::vector<int>{kSoundMapMenu});
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneMapMenu);
  // The cell is kept in the progress, from which the map takes it again on return from its menu.
  EXPECT_EQ(g_Progress.m_nMapX, kStart.x);
  EXPECT_EQ(Map()->m_nState, kMapEnd);
}

TEST_F(WorldMapSceneTest, MissingStageShowsItsBoxAndYesActsAsNo) {
  PlaceOn(kMissing);
  ToWalk();
  Step(0, kButtonDecide);
  Step();
  // The box comes up with the question, before any answer is given.
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("data/stg4/Missing.stg4"), std::string::npos) << g_boxes[0];
  // Moves to yes, which has no stage to start and so ends like no, back in the walk.
  Step(kDirUp);
  Step(0, kButtonDecide);
  EXPECT_EQ(Map()->m_nState, kMapWalk);
  EXPECT_EQ(Cursor().nColumn, kMissing.x);  // may be passed: the hero stays
  // The request still holds its starting value, so no stage was asked for.
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneTitle);
  EXPECT_EQ(bQuit, 0);
}

TEST_F(WorldMapSceneTest, DamagedStageClosesInOrder) {
  PlaceOn(kDamaged);
  ToWalk();
  Step(0, kButtonDecide);
  Step();
  // A stage file that is there but cannot be read ends the program, whereas a missing one only
  // shows its box.
  EXPECT_EQ(bQuit, 1);
  EXPECT_EQ(s_closes, 1);
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneTitle);
}

TEST_F(WorldMapSceneTest, BackFromAStageByItsMenuStepsOffAnUnclearedStage) {
  PlaceOn(kMustPlay);
  // The cell the hero had come from, and the one to go back to while the stage is uncleared.
  g_Progress.m_nPrevMapX = 3;
  g_Progress.m_nPrevMapY = 3;
  g_Progress.m_bBackToMap = 1;
  g_SceneMgr.m_nPrevScene = kSceneStage;
  ToWalk();
  // The flag is used up on arrival, so a later visit to the map does not step back again.
  EXPECT_EQ(g_Progress.m_bBackToMap, 0);
  EXPECT_EQ(Cursor().nColumn, 3);
  EXPECT_EQ(Cursor().nRow, 3);
  // The view has to follow the hero to the new row: 3 - 7 = -4.
  EXPECT_EQ(Map()->m_nViewY, 3 - kViewOffsetY);
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneTitle);
}

TEST_F(WorldMapSceneTest, ReturnAfterAClearSavesTheStoryIntoItsSlot) {
  PlaceOn(kMustPlay);
  // This is the clear flag of the stage under the hero; with it set the map does not enter the
  // stage again.
  g_Progress.m_vClearFlags[3] = 1;
  g_Progress.m_bSlotActive = 1;
  g_Progress.m_nSlot = 2;
  g_SceneMgr.m_nPrevScene = kSceneStage;
  ToWalk();
  // Slot 2 is stored in the file numbered one higher.
  EXPECT_TRUE(FileThere("user_data/story/Story03.dat"));
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneTitle);  // cleared: no entry
  // A slot number outside the list (a damaged file) is no slot.
  for (int slot : {-5, 99, 150}) {
    g_Progress.m_nSlot = slot;
    g_SceneMgr.DeleteScenes();
    ToWalk();
  }
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(m_dir.path() / "user_data" / "story")) files += !f.is_directory();
  EXPECT_EQ(files, 1);
}

// No move led onto this stage, so there is no earlier cell to go back to on a no; the map enters
// it without the question and stores the stage's own cell as the previous one.
TEST_F(WorldMapSceneTest, MapBeginningOnAStageThatMustBePlayedEntersIt) {
  PlaceOn(kMustPlay);
  ASSERT_TRUE(StepUntilState(kMapEnd));
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneStage);
  EXPECT_EQ(g_Progress.m_nPrevMapX, kMustPlay.x);
  EXPECT_EQ(g_Progress.m_nPrevMapY, kMustPlay.y);
  EXPECT_EQ(g_Progress.m_nClearFlag, 3);
  // Coming from the menu it only asks.
  g_SceneMgr.DeleteScenes();
  g_SceneMgr.m_nScene = kSceneWorldMap;
  g_SceneMgr.m_nReqScene = kSceneTitle;
  // The previous scene decides: after the map menu the same cell brings up the question.
  g_SceneMgr.m_nPrevScene = kSceneMapMenu;
  ToWalk();
  Step();
  EXPECT_EQ(Map()->m_nState, kMapEnterStage);
}

TEST_F(WorldMapSceneTest, StageEnteredByItselfThatCannotLoadClosesTheProgram) {
  PlaceOn(kGone);
  // Stops as soon as the program is told to quit; the limit of 40 frames ends the loop if that
  // never happens.
  for (int i = 0; i < 40 && !bQuit; ++i) Step();
  // Nobody was asked here, so the walk is no way out as it is for a missing stage chosen by hand.
  EXPECT_EQ(bQuit, 1);
  EXPECT_EQ(s_closes, 1);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("Gone.stg4"), std::string::npos);
}

TEST_F(WorldMapSceneTest, OverlongBackgroundNameLeavesTheOptionalPictureEmpty) {
  // A name too long to be stored is dropped whole and not cut short, which leaves the table's file
  // name empty.
  g_WorldMap.m_strBackFile = std::string(300, 'a');
  g_WorldMap.m_bBackPicture = 1;
  ToWalk();
  EXPECT_EQ(g_BmpTable[kMapBackSurface].m_szFileName[0], '\0');
  // The picture is switched on, yet the fill shows through where its first cell would be.
  EXPECT_EQ(BackPixel(192, 160), PaletteArgb(16));
  EXPECT_EQ(bQuit, 0);
}

}  // namespace
