// The title scene in the scene harness: its menu surface, the cursor drawn over
// the menu, each entry's request, and the slot lists of new story and continue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program/program_state.h"
#include "app/scene/cursor.h"
#include "app/scene/scene_mgr.h"
#include "frontend/front_scene.h"
#include "frontend/scene_surfaces.h"
#include "frontend/title_scene.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "support/draw_fixture.h"
#include "support/scene_harness.h"
#include "support/stage_file_double.h"
#include "support/temp_dir.h"

using testing_support::Argb;

namespace {

// Puts the globals the title reads into a known state on top of the harness's own set-up: every
// menu entry enabled, no picture menu, limited lives and both direct-stage flags off. A test
// changes what it needs, brings the scene to its menu with ToMenu, presses buttons one frame at a
// time, and then reads the outcome from the scene, g_SceneMgr, g_Cursor, g_Progress and the
// recorded sounds.
class TitleSceneTest : public testing_support::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    WriteTitleBitmaps();
    // Rankings are on for play kinds 0 and 2 and off for 1 and 3, so a test can tell from the rank
    // mode whether the right kind was looked up.
    for (int i = 0; i < 4; ++i) g_SystemData.m_vRankSettings.At(i).m_bRanking = i % 2 == 0;
    for (cCmd& entry : g_SystemData.m_vTitleMenu) entry.m_nEnable = 1;
    g_SystemData.m_bTitleImage = 0;
    g_SystemData.m_vUnlimitedLives.At(0) = 0;
    bDirectStage = bFreeStagePlay = 0;
  }
  void TearDown() override {
    // Both flags are plain globals, so they are cleared here too or they would leak into the next
    // test.
    bDirectStage = bFreeStagePlay = 0;
    SceneHarness::TearDown();
  }
  // Null when the current scene is not a title, so a test that is unsure checks it before using
  // it.
  cTitleScene* Title() { return dynamic_cast<cTitleScene*>(Current()); }
  // The title faded in, its menu running.
  void ToMenu() {
    // A failed ASSERT leaves only this helper; the calling test runs on. The sounds are cleared
    // afterwards so that a test sees just those of its own input.
    ASSERT_TRUE(StepUntilState(kTitleMenu));
    s_sounds.clear();
  }
  void Decide() { Step(0, kButtonDecide); }
};

TEST_F(TitleSceneTest, FirstFrameRunsInitAndBeginAndAsksForTheTitleMusic) {
  Step();
  ASSERT_NE(Title(), nullptr);
  EXPECT_EQ(Title()->m_nState, kTitleBegin);
  EXPECT_EQ(s_music, std::vector<int>{0});
  // Default captions, no picture menu: the longest caption is six characters.
  ASSERT_EQ(g_SceneSurfaces.Count(), 1);
  // Both sizes are 226: six characters across give 6 * 32 + 34, and seven rows give 6 * 32 + 34
  // from the 34 of a single row.
  EXPECT_EQ(g_SceneSurfaces[0].nWidth, 226);
  EXPECT_EQ(g_SceneSurfaces[0].nHeight, 226);
  EXPECT_EQ(Title()->m_nShown, 7);
  // The fade-in takes its steps, then the menu runs.
  EXPECT_TRUE(StepUntilState(kTitleMenu, 12));
}

TEST_F(TitleSceneTest, PictureMenuIsCentredAndTheCursorDrawnOnTheThirdRow) {
  g_SystemData.m_bTitleImage = 1;
  ToMenu();
  // The 32-pixel cursor cell and the 192-pixel strips are centred together: (640 - 224) / 2 = 208,
  // which puts the strips at 240.
  EXPECT_EQ(g_SceneLayouts[kSceneTitle][0].nX, 208);
  EXPECT_EQ(g_SceneSurfaces[0].nWidth, 192);
  EXPECT_EQ(g_SceneSurfaces[0].nHeight, 226);
  Step(kDirDown);
  // A frame without input separates the two presses of down.
  Step();
  Step(kDirDown);
  EXPECT_EQ(g_Cursor.Current().nRow, 2);
  EXPECT_EQ(g_Cursor.Current().nX, 208);
  // Rows are 32 pixels apart from y = 240, so row 2 is at 240 + 2 * 32 = 304.
  EXPECT_EQ(g_Cursor.Current().nY, 304);
  EXPECT_EQ(BackPixel(208, 304), Argb(0x008000));     // the cursor cell of Accessory.bmp
  EXPECT_EQ(BackPixel(239, 335), Argb(0x008101));
  EXPECT_EQ(BackPixel(240, 304), Argb(0x400020));     // the third strip of GameMode.bmp
  EXPECT_EQ(BackPixel(240, 240), Argb(0x400000));     // the first strip
  EXPECT_EQ(BackPixel(10, 10), Argb(0x102030));       // the title picture
  EXPECT_EQ(s_sounds, std::vector<int>{});            // moves sound through the sound table only
}

// With nothing enabled the menu falls back to new story, so it never ends up without a row to
// decide on.
TEST_F(TitleSceneTest, EveryEntryDisabledShowsOneNewStoryRow) {
  for (cCmd& entry : g_SystemData.m_vTitleMenu) entry.m_nEnable = 0;
  ToMenu();
  EXPECT_EQ(Title()->m_nShown, 1);
  EXPECT_EQ(Title()->m_nEntryKinds[0], kEntryNewStory);
  EXPECT_EQ(g_SceneSurfaces[0].nWidth, 5 * 32 + 34);  // "はじめから"
  EXPECT_EQ(g_SceneSurfaces[0].nHeight, 34);
}

// One decision on the title menu: the entry, the file-dialog setting it is made under, and what
// the title must have done one frame later.
struct EntryCase {
  // Serves both as the entry kind and as the cursor row; the two agree only because every entry is
  // enabled.
  int kind;
  int fileDialogs;
  int stageAnswer;  // the stage-file dialog's answer (-1: not asked)
  int wantState;    // kTitleEnd or the state the title stays in
  // Compared only when wantState is kTitleEnd; the 0 in the other rows is a filler.
  int wantRequest;
  int wantPlayKind;  // -1: unchanged
};

TEST_F(TitleSceneTest, EachEntryMakesItsRequest) {
  const EntryCase cases[] = {
      {kEntryNewStory, 0, -1, kTitleNewStory, 0, 0},
      {kEntryContinue, 0, -1, kTitleContinue, 0, 0},
      {kEntryChallenge, 0, -1, kTitleEnd, kSceneChallenge, 1},
      {kEntryChallenge, 1, -1, kTitleEnd, kSceneChallenge, 1},
      {kEntryFreePlay, 0, -1, kTitleEnd, kSceneFreePlay, 2},
      {kEntryFreePlay, 1, 1, kTitleEnd, kSceneStage, 2},
      {kEntryFreePlay, 1, 0, kTitleMenu, 0, 2},
      {kEntryReplay, 0, -1, kTitleEnd, kSceneReplayList, 3},
      {kEntryReplay, 1, -1, kTitleMenu, 0, 3},  // no replay loader yet: the menu stays
      {kEntryOptions, 0, -1, kTitleEnd, kSceneOption, -1},
      {kEntryQuit, 0, -1, kTitleMenu, 0, -1},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "entry " << c.kind << " file dialogs " << c.fileDialogs);
    // The scenes go first, because the assignment below overwrites the slots through which the
    // manager finds them.
    g_SceneMgr.DeleteScenes();
    g_SceneMgr = {};
    // No case expects 9, so a value that was left alone can be told from one that was written.
    g_SceneMgr.m_nPlayKind = 9;
    g_SceneMgr.m_nRankMode = 9;
    g_SystemData.m_bFileDialogs = c.fileDialogs;
    // A slot number other than -1, so that the fresh challenge progress shows.
    g_Progress.m_nSlot = 5;
    s_closes = 0;
    ToMenu();
    g_Cursor.Current().nRow = c.kind;
    // Made anew for each case, so the number of times it was asked belongs to this decision alone.
    testing_support::StageFileDouble dialog(c.stageAnswer);
    Decide();
    EXPECT_EQ(dialog.Asked(), c.stageAnswer >= 0 ? 1 : 0);
    EXPECT_EQ(s_sounds, std::vector<int>{kSoundDecide});
    // The chosen entry is recorded even when the title stays in its menu, as for quit or a stage
    // file that was not picked.
    EXPECT_EQ(g_SceneMgr.m_nGameMode, c.kind);
    EXPECT_EQ(Title()->m_nState, c.wantState);
    if (c.wantState == kTitleEnd) { EXPECT_EQ(g_SceneMgr.m_nReqScene, c.wantRequest); }
    if (c.wantPlayKind >= 0) {
      EXPECT_EQ(g_SceneMgr.m_nPlayKind, c.wantPlayKind);
      // Follows the ranking settings of SetUp: play kinds 0 and 2 give 1, kinds 1 and 3 give 0.
      EXPECT_EQ(g_SceneMgr.m_nRankMode, c.wantPlayKind % 2 == 0 ? 1 : 0);
    } else {
      EXPECT_EQ(g_SceneMgr.m_nPlayKind, 9);
    }
    // No Challenge.dat: the challenge progress starts afresh.
    if (c.kind == kEntryChallenge) { EXPECT_EQ(g_Progress.m_nSlot, -1); }
    // Quit asks for the window to close, once, and leaves the title in its menu state.
    EXPECT_EQ(s_closes, c.kind == kEntryQuit ? 1 : 0);
    // The slot list gets a cursor level of its own above the menu's, which keeps the menu row for
    // a later cancel.
    if (c.kind == kEntryNewStory || c.kind == kEntryContinue) { EXPECT_EQ(g_Cursor.Depth(), 2); }
  }
}

TEST_F(TitleSceneTest, EndFadesOutIgnoringInputThenSwitchesAfterTheFill) {
  ToMenu();
  g_Cursor.Current().nRow = kEntryOptions;
  Decide();
  ASSERT_EQ(Title()->m_nState, kTitleEnd);
  s_sounds.clear();
  int frames = 0;
  // The limit of 30 frames keeps the test from hanging if the switch never comes.
  while (g_SceneMgr.m_nScene == kSceneTitle && frames < 30) {
    // Each press is followed by an empty frame, so it would count as a new press if the fade
    // listened to input.
    Step(kDirDown, kButtonDecide | kButtonCancel);
    Step();
    frames += 2;
  }
  EXPECT_EQ(g_SceneMgr.m_nScene, kSceneOption);
  // A switch in fewer than ten frames would mean the fade had been cut short.
  EXPECT_GE(frames, 10);
  EXPECT_TRUE(s_sounds.empty());
  EXPECT_EQ(g_SceneMgr.m_nPrevScene, kSceneTitle);
  // At the switch the middle of the screen shows the fill colour and no longer the title picture.
  EXPECT_EQ(BackPixel(320, 240), testing_support::PaletteArgb(16));
  EXPECT_EQ(g_Cursor.Current().nRow, 0);
  // The next frame deletes the title with its menu surface; the options make their own screen.
  Step();
  EXPECT_EQ(g_SceneMgr.Slot(kSceneTitle), nullptr);
  ASSERT_EQ(g_SceneSurfaces.Count(), 1);
  EXPECT_EQ(g_SceneSurfaces[0].nWidth, 640);
}

// The row is the number of enabled entries before the chosen one. Options is row 5, or row 4 with
// challenge hidden; a hidden challenge itself still gives row 2, now held by the entry after it.
TEST_F(TitleSceneTest, CursorComesBackToTheEntryChosenLast) {
  struct Case {
    int gameMode;
    int hidden;  // a disabled entry, -1 none
    int wantRow;
  } cases[] = {{kEntryOptions, -1, 5}, {kEntryOptions, kEntryChallenge, 4}, {kEntryChallenge, kEntryChallenge, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameMode);
    g_SceneMgr.DeleteScenes();
    g_SceneMgr = {};
    g_SceneMgr.m_nGameMode = c.gameMode;
    // The case before may have hidden an entry, so all are enabled again first.
    for (cCmd& entry : g_SystemData.m_vTitleMenu) entry.m_nEnable = 1;
    if (c.hidden >= 0) g_SystemData.m_vTitleMenu.At(c.hidden).m_nEnable = 0;
    Step();
    EXPECT_EQ(g_Cursor.Current().nRow, c.wantRow);
  }
}

TEST_F(TitleSceneTest, ArrivingFromADirectStageClearsBothFlags) {
  bDirectStage = 1;
  bFreeStagePlay = 1;
  // By itself this mode would put the cursor on the free-play row; the direct-stage flags make it
  // start at row 0 instead.
  g_SceneMgr.m_nGameMode = kEntryFreePlay;
  Step();
  EXPECT_EQ(g_Cursor.Current().nRow, 0);
  EXPECT_EQ(bDirectStage, 0);
  EXPECT_EQ(bFreeStagePlay, 0);
}

TEST_F(TitleSceneTest, MissingTitleBitmapClosesInOrder) {
  // Removed after SetUp wrote it and before the first frame, in which the title loads its
  // pictures.
  std::filesystem::remove(m_dir.path() / "bmp" / "Title.bmp");
  Step();
  EXPECT_EQ(bQuit, 1);
  EXPECT_EQ(s_closes, 1);
  Step();  // the scene stays still until the window closes
  EXPECT_EQ(Title()->m_nState, 0);
}

TEST_F(TitleSceneTest, NewStoryWithoutSlotsGoesToTheMap) {
  g_SystemData.m_bStorySlots = 0;
  g_SystemData.m_vStartLives.At(0) = 4;
  g_WorldMap.m_nStartX = 3;
  g_WorldMap.m_nStartY = 8;
  // A lap other than 0, so that the reset by the new story can be seen.
  g_Progress.m_nLap = 7;
  ToMenu();
  Decide();
  // Decide only enters the new-story state; the frame after it starts the story.
  Step();
  EXPECT_EQ(Title()->m_nState, kTitleEnd);
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneWorldMap);
  EXPECT_EQ(g_Progress.m_nMapX, 3);
  EXPECT_EQ(g_Progress.m_nMapY, 8);
  EXPECT_EQ(g_Progress.m_nLap, 0);
  EXPECT_EQ(g_Progress.m_nStartLives, 4);
  // One less than the start lives: 4 give 3.
  EXPECT_EQ(g_Progress.m_nLives, 3);
  EXPECT_EQ(g_Progress.m_bSlotActive, 0);
}

// Story files: slot 1 used, slot 2 of a newer version, slot 3 damaged.
class SlotListTest : public TitleSceneTest {
 protected:
  // Slot n is kept in the file numbered n + 1, so slot 1 is written by SaveSlot while slots 2 and
  // 3 are the hand-made Story03.dat and Story04.dat. Slot 0 stays without a file.
  void SetUp() override {
    TitleSceneTest::SetUp();
    g_SystemData.m_bStorySlots = 1;
    g_SystemData.m_vUnlimitedLives.At(0) = 1;
    std::filesystem::create_directories(m_dir.path() / "user_data" / "story");
    cSaveData used;
    used.ResetProgress(0);
    used.m_nMapX = 11;
    used.m_nLives = 6;
    ASSERT_EQ(used.SaveSlot(1), 1);
    // The length is passed because the text holds zero bytes; without it the string would end at
    // the first one.
    testing_support::WriteAll(m_dir.path() / "user_data" / "story" / "Story03.dat",
                              std::string("\xD0\x07\x00\x00\x01\x00\x00\x00", 8));
    testing_support::WriteAll(m_dir.path() / "user_data" / "story" / "Story04.dat", std::string("\x01\x00", 2));
    // A mark that no story file holds: if it is still there, a refused slot has not touched the
    // progress.
    g_Progress.m_nMapX = 99;
  }
  void OpenList(int entry) {
    ToMenu();
    g_Cursor.Current().nRow = entry;
    Decide();
    // The frame that first runs the list; until then only the state has changed.
    Step();
    s_sounds.clear();
  }
  // Counts from row 0, so it is for a list just opened; the check at the end catches any other
  // start.
  void ToSlot(int slot) {
    for (int i = 0; i < slot; ++i) {
      Step(kDirDown);
      Step();
    }
    ASSERT_EQ(g_Cursor.Current().nRow, slot);
  }
};

TEST_F(SlotListTest, ListShowsTenRowsAndPages) {
  OpenList(kEntryNewStory);
  EXPECT_EQ(Title()->m_nSlotRows, 10);
  EXPECT_EQ(g_Cursor.Current().nY, 160);
  EXPECT_EQ(g_Cursor.Current().nX, 160);
  Step(kDirRight);
  EXPECT_EQ(g_Cursor.Current().nRow, 9);
  // Paging moves by nine, one less than the ten rows, so the last row of the first page becomes
  // the first of the second.
  EXPECT_EQ(Title()->m_nSlotScroll, 9);
  Step();
  Step(kDirLeft);
  EXPECT_EQ(g_Cursor.Current().nRow, 0);
  EXPECT_EQ(Title()->m_nSlotScroll, 0);
  // The slot cursor picture of Accessory.bmp sits at the row.
  EXPECT_EQ(BackPixel(160, 160), Argb(0x008400));
}

TEST_F(SlotListTest, NewStoryOnlyInASlotWithoutFile) {
  struct Case {
    int slot;
    int wantSound;
  } cases[] = {{1, kSoundRefuse}, {2, kSoundRefuse}, {3, kSoundRefuse}, {0, kSoundDecide}};
  OpenList(kEntryNewStory);
  // The refused slots come first, since the one accepted ends the list.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    g_Cursor.Current().nRow = c.slot;
    s_sounds.clear();
    Decide();
    EXPECT_EQ(s_sounds, std::vector<int>{c.wantSound});
    Step();
  }
  EXPECT_EQ(Title()->m_nState, kTitleEnd);
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneWorldMap);
  EXPECT_EQ(g_Progress.m_nSlot, 0);
  EXPECT_EQ(g_Progress.m_bSlotActive, 1);
  EXPECT_EQ(g_Progress.m_nLives, kUnlimitedLives);
}

TEST_F(SlotListTest, ContinueOnlyFromASlotReadWhole) {
  OpenList(kEntryContinue);
  // No file, a newer version and a damaged file are refused alike.
  for (int slot : {0, 2, 3}) {
    SCOPED_TRACE(slot);
    g_Cursor.Current().nRow = slot;
    s_sounds.clear();
    Decide();
    EXPECT_EQ(s_sounds, std::vector<int>{kSoundRefuse});
    // The refused file must not have been copied into the progress, not even in part.
    EXPECT_EQ(g_Progress.m_nMapX, 99);
    EXPECT_EQ(Title()->m_nState, kTitleContinue);
    Step();
  }
  // Cancel goes back to the menu on the entry.
  Step(0, kButtonCancel);
  EXPECT_EQ(Title()->m_nState, kTitleMenu);
  EXPECT_EQ(g_Cursor.Depth(), 1);
  EXPECT_EQ(g_Cursor.Current().nRow, kEntryContinue);
  EXPECT_EQ(s_sounds.back(), kSoundCancel);
  Step();
  Decide();
  Step();
  ToSlot(1);
  Decide();
  EXPECT_EQ(s_sounds.back(), kSoundDecide);
  EXPECT_EQ(g_Progress.m_nMapX, 11);
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneWorldMap);
}

// A slot inside a numbered series goes on in its stage when the game has the
// stage's file; without it the slot is refused and the list stays.
TEST_F(SlotListTest, ContinueIntoANumberedStageAsksForTheStage) {
  cSaveData numbered;
  numbered.ResetProgress(0);
  numbered.m_bStageByNumber = 1;
  // The number goes before the final dot: "w1." with stage 2 gives "w1-2." and then the extension.
  numbered.m_strStage = "data\\stg4\\w1.";
  numbered.m_nStageNo = 2;
  ASSERT_EQ(numbered.SaveSlot(0), 1);
  OpenList(kEntryContinue);
  Decide();
  EXPECT_EQ(s_sounds, std::vector<int>{kSoundRefuse});
  EXPECT_EQ(Title()->m_nState, kTitleContinue);
  EXPECT_EQ(g_Progress.m_nMapX, 99);
  Step();
  // An empty file is enough, as the slot is accepted on the stage file being there.
  testing_support::WriteAll(m_dir.path() / "data" / "stg4" / "w1-2.stg4_000", "");
  Decide();
  EXPECT_EQ(s_sounds.back(), kSoundDecide);
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneStage);
  EXPECT_EQ(g_Progress.m_nStageNo, 2);
}

}  // namespace
