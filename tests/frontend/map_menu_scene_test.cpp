// The world-map menu in the scene harness: its window and total box, the
// save-slot list and its question, the automatic-save question with and
// without a slot, and the ways back to the map and the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/input/key_state.h"
#include "app/scene/cursor.h"
#include "app/scene/scene_mgr.h"
#include "frontend/front_scene.h"
#include "frontend/map_menu_scene.h"
#include "map_fixture.h"

using testing_support::PaletteArgb;
using namespace map_fixture;

namespace {

class MapMenuSceneTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    g_SceneMgr.m_nScene = kSceneMapMenu;
  }
  cMapMenuScene* Menu() { return dynamic_cast<cMapMenuScene*>(Current()); }
  void ToMenu() {
    ASSERT_TRUE(StepUntilState(kMapMenuMenu));
    s_sounds.clear();
  }
  // Down to the row, then decide.
  void Choose(int row) {
    for (int i = 0; i < row; ++i) {
      Step(kDirDown);
      Step();
    }
    Step(0, kButtonDecide);
  }
  void Up() {
    Step(kDirUp);
    Step();
  }
};

TEST_F(MapMenuSceneTest, WindowFitsTheCaptionsAndTheTotalBoxItsDigits) {
  g_SystemData.m_bMapMenuTotal = 1;
  g_Progress.m_nTotal = 1234;
  ToMenu();
  Step();
  EXPECT_EQ(Menu()->m_nShown, 4);
  // The frame of colour 240 around 112 x 64 at (264, 192).
  const uint32_t frame = PaletteArgb(240);
  EXPECT_EQ(BackPixel(263, 191), frame);
  EXPECT_EQ(BackPixel(376, 256), frame);
  EXPECT_NE(BackPixel(377, 256), frame);
  EXPECT_NE(BackPixel(376, 257), frame);
  // "トータルスコア1234": 11 characters at (264, 260).
  EXPECT_EQ(BackPixel(264, 274), BoxColour());
  EXPECT_EQ(BackPixel(439, 274), BoxColour());
  EXPECT_NE(BackPixel(440, 274), BoxColour());
  EXPECT_EQ(BackPixel(10, 10), PaletteArgb(16));
  // Only the enabled entries are rows.
  g_SystemData.m_vMapMenu.At(1).m_nEnable = 0;
  g_SceneMgr.DeleteScenes();
  ToMenu();
  EXPECT_EQ(Menu()->m_nShown, 3);
  EXPECT_EQ(Menu()->m_nEntryKinds[1], kMenuBackToMap);
}

TEST_F(MapMenuSceneTest, SaveListStartsOnTheFirstSlotAndSavingWritesTheChosenOne) {
  ToMenu();
  Choose(0);
  EXPECT_EQ(Menu()->m_nState, kMapMenuSave);
  Step();
  EXPECT_EQ(g_Cursor.Current().nRow, 0);
  EXPECT_EQ(g_Cursor.Current().nY, kMapMenuSlotsY);
  Step(kDirDown);
  Step();
  Step(kDirDown);
  Step(0, kButtonDecide);
  EXPECT_EQ(g_Cursor.Current().nRow, 1);  // "no" preselected
  Up();
  s_sounds.clear();
  Step(0, kButtonDecide);
  EXPECT_EQ(s_sounds, std::vector<int>{kSoundSaveSlot});
  EXPECT_EQ(g_Progress.m_nSlot, 2);
  EXPECT_EQ(g_Progress.m_bSlotActive, 0);  // the slot alone is remembered
  EXPECT_TRUE(FileThere("user_data/story/Story03.dat"));
  EXPECT_EQ(g_SaveSlots.At(2).m_bUsed, 1);
  // Back in the list on the same slot; cancel returns to the menu's row.
  Step();
  EXPECT_EQ(g_Cursor.Current().nRow, 2);
  Step(0, kButtonCancel);
  EXPECT_EQ(Menu()->m_nState, kMapMenuMenu);
  EXPECT_EQ(g_Cursor.Depth(), 1);
  EXPECT_EQ(g_Cursor.Current().nRow, 0);
}

TEST_F(MapMenuSceneTest, SwitchingAutomaticSavingOnWritesAtOnce) {
  g_Progress.m_nSlot = 4;
  ToMenu();
  Choose(1);
  Step();
  EXPECT_EQ(Menu()->m_nPhase, 1);
  EXPECT_EQ(g_Cursor.Current().nRow, 1);  // off: the second answer
  Up();
  Step(0, kButtonDecide);
  EXPECT_EQ(g_Progress.m_bSlotActive, 1);
  cSaveData stored;
  ASSERT_TRUE(stored.LoadFile((m_dir.path() / "user_data/story/Story05.dat").string()));
  EXPECT_EQ(stored.m_bSlotActive, 1);  // continued, the story saves by itself
  EXPECT_EQ(Menu()->m_nState, kMapMenuMenu);
  EXPECT_EQ(g_Cursor.Current().nRow, 1);
}

// OFF sets the switch in the slot's file alone: the progress saved there stays
// as it was saved, not the progress played since. A slot without a file yet
// gets none.
TEST_F(MapMenuSceneTest, SwitchingAutomaticSavingOffSetsOnlyTheSwitchInTheSlot) {
  const std::filesystem::path file = m_dir.path() / "user_data/story/Story05.dat";
  g_Progress.m_nSlot = 4;
  g_Progress.m_bSlotActive = 1;
  g_Progress.m_nScore = 70;
  ASSERT_TRUE(g_Progress.SaveSlot(4));
  std::string expected = testing_support::ReadAll(file);
  // The slot's head: the version, the count of blocks, block 32 the switch.
  ASSERT_GE(expected.size(), 140u);
  ASSERT_EQ(expected.substr(136, 4), std::string("\1\0\0\0", 4));
  expected[136] = 0;
  g_Progress.m_nScore = 90;  // played on since, not saved
  for (int slot : {4, 5}) {
    g_SceneMgr.DeleteScenes();
    g_Progress.m_nSlot = slot;
    g_Progress.m_bSlotActive = 1;
    ToMenu();
    Choose(1);
    Step();
    EXPECT_EQ(g_Cursor.Current().nRow, 0);  // on: the first answer
    Step(kDirDown);
    Step();
    Step(0, kButtonDecide);
    EXPECT_EQ(g_Progress.m_bSlotActive, 0);
  }
  const std::string after = testing_support::ReadAll(file);
  EXPECT_EQ(after.size(), expected.size());
  const auto differ = std::mismatch(after.begin(), after.end(), expected.begin(), expected.end());
  EXPECT_TRUE(after == expected) << "first differing byte at " << differ.first - after.begin();
  EXPECT_FALSE(FileThere("user_data/story/Story06.dat"));
}

TEST_F(MapMenuSceneTest, WithoutASlotTheAutomaticSaveOnlyTellsSo) {
  for (int slot : {-1, 150}) {
    g_Progress.m_nSlot = slot;
    g_SceneMgr.DeleteScenes();
    ToMenu();
    Choose(1);
    Step();
    EXPECT_EQ(Menu()->m_nPhase, 2) << slot;
    Step(0, kButtonCancel);
    EXPECT_EQ(Menu()->m_nState, kMapMenuMenu) << slot;
    EXPECT_EQ(g_Progress.m_bSlotActive, 0);
  }
  EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "user_data" / "story" / "Story151.dat"));
  EXPECT_TRUE(std::filesystem::is_empty(m_dir.path() / "user_data" / "story"));
}

TEST_F(MapMenuSceneTest, BackToTitleAsksFirstAndCancelGoesBackToTheMap) {
  ToMenu();
  Choose(3);
  Step();
  EXPECT_EQ(g_Cursor.Current().nX, 256);
  EXPECT_EQ(g_Cursor.Current().nY, kMapMenuQuestionY + 16);
  Step(0, kButtonDecide);  // "no"
  EXPECT_EQ(Menu()->m_nState, kMapMenuMenu);
  EXPECT_EQ(g_Cursor.Current().nRow, 3);
  Step();
  Step(0, kButtonDecide);
  Up();
  Step(0, kButtonDecide);
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneTitle);
  EXPECT_EQ(Menu()->m_nState, kMapMenuEnd);
  // Cancel in the menu is "back to the map".
  g_SceneMgr.DeleteScenes();
  g_SceneMgr.m_nScene = kSceneMapMenu;
  ToMenu();
  Step(0, kButtonCancel);
  EXPECT_EQ(s_sounds, std::vector<int>{kSoundCancel});
  Step();
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneWorldMap);
  for (int i = 0; i < 40 && g_SceneMgr.m_nScene == kSceneMapMenu; ++i) Step();
  EXPECT_EQ(g_SceneMgr.m_nScene, kSceneWorldMap);
  EXPECT_EQ(g_SceneMgr.m_nPrevScene, kSceneMapMenu);
}

}  // namespace
