// The free-play list on folders of stage files: the empty list, the heading and
// the scroll bar, the choice remembered in Free.dat, refusals and the decide
// that starts the stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/program/program_objects.h"
#include "app/program/program_state.h"
#include "app/scene/cursor.h"
#include "app/scene/scene_mgr.h"
#include "frontend/free_play_scene.h"
#include "frontend/front_scene.h"
#include "frontend/list_screen.h"
#include "frontend/stage_file_list.h"
#include "graphics/surface_table.h"
#include "project/global_records.h"
#include "project/player_settings.h"
#include "project/progress_globals.h"
#include "support/draw_fixture.h"
#include "support/scene_harness.h"
#include "support/temp_dir.h"
#include "support/test_font.h"
#include "tools/builder/project/project_builder.h"

using testing_support::Argb;
using testing_support::PixelAt;

namespace {

namespace fs = std::filesystem;

// Steps the free-play list through folders of stage files and judges it by the scene's counters,
// the cursor, the recorded sounds and the pixels drawn. Text is drawn in a single palette colour
// and each 16 x 16 cell of the accessory bitmap has a colour of its own, so one pixel tells which
// piece lies there. The stage files and g_FreeData have to be ready before the first Step, as the
// scene lists the folder and checks the remembered choice when it opens. Fonts, file list and
// free-play record are globals, which is why TearDown puts them back.
constexpr int kInk = 200;
// Accessory.bmp's cells (see WriteTitleBitmaps): the track piece at (80, 16), the thumb at (64, 16).
constexpr uint32_t kTrack = 0x008105, kThumb = 0x008104;

class FreePlayTest : public testing_support::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    WriteBitmaps();
    // The font family has to be installed before the two Create calls ask for it by name. Font 1
    // draws the 16-pixel rows and font 2 the 32-pixel heading.
    testing_support::InstallTestFont(m_dir.path());
    ASSERT_TRUE(g_Fonts[1].Create(testing_support::kTestFontFamily, 0, 10, 16, 16, kInk, 0, nullptr, 0, 0, nullptr, 0));
    ASSERT_TRUE(g_Fonts[2].Create(testing_support::kTestFontFamily, 0, 10, 32, 32, kInk, 0, nullptr, 0, 0, nullptr, 0));
    fs::create_directories(m_dir.path() / "data" / "stg4");
    fs::create_directories(m_dir.path() / "user_data");
    g_FreeData = cFreeData();
    g_SceneMgr.m_nScene = kSceneFreePlay;
  }
  void TearDown() override {
    g_Fonts[1].Release();
    g_Fonts[2].Release();
    g_StageFiles.clear();
    g_FreeData = cFreeData();
    SceneHarness::TearDown();
  }
  // The menu bitmaps with an Accessory.bmp wide enough for the bar's pieces.
  void WriteBitmaps() {
    // The common bitmaps are written first, so that the wider Accessory.bmp replaces theirs. It
    // needs 96 pixels to reach the track cell at x 80 to 95.
    WriteTitleBitmaps();
    WriteBitmap("Accessory.bmp", 96, 128,
                [](int x, int y) { return 0x008000u + uint32_t(y / 16) * 0x100 + uint32_t(x / 16); });
  }
  cFreePlayScene* Scene() { return dynamic_cast<cFreePlayScene*>(Current()); }
  // n empty stage files s00.stg4, s01.stg4 ...
  void StageFiles(int n) {
    // Two padded digits keep name order equal to number order, so row i shows file i for up to 100
    // files. The one byte inside is enough for listing but is no stage.
    for (int i = 0; i < n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "s%02d.stg4", i);
      testing_support::WriteAll(m_dir.path() / "data" / "stg4" / name, "x");
    }
  }
  // Clears the sounds once the list is up, so later checks start from an empty record.
  void ToList() {
    ASSERT_TRUE(StepUntilState(kFreePlayList));
    s_sounds.clear();
  }
  DDSURFACEDATA* Screen() { return ListScreenSurface(); }
  // True at the first pixel of text colour; it proves that something was written there, not what.
  bool InkIn(int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (PixelAt(Screen(), i, j) == testing_support::PaletteArgb(kInk)) return true;
    return false;
  }
};

TEST_F(FreePlayTest, EmptyFolderShowsDashesWithoutABarAndRefusesDecide) {
  ToList();
  EXPECT_EQ(Scene()->m_nCount, 0);
  EXPECT_EQ(Scene()->m_nShownRows, 0);
  EXPECT_TRUE(InkIn(32, 160, 16 * 16, 16));
  // Steps of 8 touch every 16-pixel piece that a track in this column would be made of.
  for (int y = 160; y < 480; y += 8) EXPECT_NE(PixelAt(Screen(), 627, y), Argb(kTrack)) << y;
  Step(0, kButtonDecide);
  EXPECT_EQ(s_sounds, std::vector<int>{kSoundRefuse});
  EXPECT_EQ(Scene()->m_nState, kFreePlayList);
}

TEST_F(FreePlayTest, HeadingIsCentredByCharactersAndTheBarFollowsTheScroll) {
  // Three characters in four bytes: centred on characters, x 320 - 3 x 16.
  g_SystemData.m_vTitleMenu.At(3).m_strCaption = "aあb";
  StageFiles(25);
  BuildStageFileList();
  g_FreeData.m_nLastRow = 22;
  g_FreeData.m_strLastFile = "s22.stg4";
  ToList();
  // With 25 files and 20 shown the scroll stops at 25 - 20 = 5, which puts row 22 on shown row 17.
  EXPECT_EQ(Scene()->m_nScroll, 5);
  EXPECT_EQ(g_Cursor.Current().nRow, 22);
  // Counting more than three characters would start the heading left of 272, so this strip has to
  // stay empty.
  EXPECT_FALSE(InkIn(0, 32, 272, 32));
  EXPECT_TRUE(InkIn(272, 32, 32, 32));
  // Track 320 high from y 160; thumb at 160 + 5 x 320 / 25 = 224, 20 x 320 / 25 = 256 high.
  EXPECT_EQ(PixelAt(Screen(), 627, 160), Argb(kTrack));
  // Row 223 is the last above the thumb and 224 its first; 224 + 256 - 1 = 479 is its last.
  EXPECT_EQ(PixelAt(Screen(), 627, 223), Argb(kTrack));
  EXPECT_EQ(PixelAt(Screen(), 620, 224), Argb(kThumb));
  EXPECT_EQ(PixelAt(Screen(), 635, 479), Argb(kThumb));
  // Rows from y 160; the names are drawn proportionally and the width comes back.
  EXPECT_TRUE(InkIn(32, 160, 64, 16));
  EXPECT_TRUE(InkIn(32, 160 + 19 * 16, 64, 16));
  EXPECT_EQ(g_Fonts[1].Advance(), kListFontAdvance);
  // The screen is on the back buffer and the cursor on row 22 (shown row 17).
  Step();
  EXPECT_EQ(g_Cursor.Current().nY, 160 + 17 * 16);
  // By the formula in WriteBitmaps this is the cell at (0, 64): 0x008000 + 4 x 0x100 + 0.
  EXPECT_EQ(BackPixel(16, 160 + 17 * 16), Argb(0x008400));
  EXPECT_EQ(BackPixel(627, 230), Argb(kThumb));
}

TEST_F(FreePlayTest, RememberedChoiceHoldsOnlyForTheSameFileAtThatRow) {
  struct Case {
    int row;
    const char* name;
    int wantRow, wantScroll;
  } cases[] = {
      {27, "s27.stg4", 27, 10},  // scroll not above count - 20
      {3, "s03.stg4", 3, 3},
      {27, "s26.stg4", 0, 0},    // another name at that row
      {27, "S27.STG4", 0, 0},    // equal means byte-equal
      {-1, "s00.stg4", 0, 0},    // a damaged Free.dat
      {30, "s29.stg4", 0, 0},    // beyond the list
  };
  StageFiles(30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Without this the scene of the previous case would live on and not look at the new
    // g_FreeData.
    g_SceneMgr.DeleteScenes();
    g_SceneMgr.m_nScene = kSceneFreePlay;
    g_FreeData.m_nLastRow = c.row;
    g_FreeData.m_strLastFile = c.name;
    Step();
    EXPECT_EQ(g_Cursor.Current().nRow, c.wantRow);
    // The scroll is the smaller of the row and 30 - 20 = 10, so row 27 gives 10 and row 3 gives 3.
    EXPECT_EQ(Scene()->m_nScroll, c.wantScroll);
    EXPECT_EQ(Scene()->m_nShownRows, 20);
    // A choice that does not match is also wiped from the record, not just passed over.
    if (c.wantRow == 0) {
      EXPECT_EQ(g_FreeData.m_nLastRow, 0);
      EXPECT_EQ(g_FreeData.m_strLastFile, "");
    }
  }
}

TEST_F(FreePlayTest, MovesWrapAndAFileRemovedSinceTheListingIsRefused) {
  StageFiles(3);
  ToList();
  // Up from row 0 wraps to row 2, the row of s02.stg4, which is then deleted.
  Step(kDirUp);
  EXPECT_EQ(g_Cursor.Current().nRow, 2);
  fs::remove(m_dir.path() / "data" / "stg4" / "s02.stg4");
  Step();
  Step(0, kButtonDecide);
  EXPECT_EQ(s_sounds, std::vector<int>{kSoundRefuse});
  EXPECT_EQ(Scene()->m_nState, kFreePlayList);
  // The decide looks at the disk again, but its refusal does not rebuild the list.
  EXPECT_EQ(Scene()->m_nCount, 3);  // the list stays
  Step();
  Step(0, kButtonCancel);
  EXPECT_EQ(s_sounds, (std::vector<int>{kSoundRefuse, kSoundCancel}));
  EXPECT_EQ(Scene()->m_nState, kFreePlayEnd);
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneTitle);
}

TEST_F(FreePlayTest, DecidePlaysTheStageAndFreeDatKeepsTheChoice) {
  // Real stages are built here, because this decide has to start one and the files from StageFiles
  // hold a single byte.
  builder::cProjectBuilder project;
  for (const char* name : {"A", "B"}) {
    builder::cStageBuilder& s = project.AddStage(name, 20, 15);
    s.BlockRow(s.AddBlock(builder::SolidBlock(1)), 0, 19, 14);
    s.Hero(s.AddChara(builder::HeroDef()), 1, 1);
  }
  project.Write(m_dir.path());
  WriteBitmaps();
  ToList();
  ASSERT_EQ(Scene()->m_nCount, 2);
  // Taken from the list, so the test does not depend on how the builder names its files.
  const std::string name = g_StageFiles.At(1).m_strName;
  Step(kDirDown);
  Step();
  Step(0, kButtonDecide);
  EXPECT_EQ(s_sounds, std::vector<int>{kSoundDecide});
  EXPECT_EQ(bQuit, 0);
  EXPECT_EQ(Scene()->m_nState, kFreePlayEnd);
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneStage);
  EXPECT_EQ(g_SceneMgr.m_nPrevScene, kSceneFreePlay);
  SavePlayerSettingsAtExit();
  // Five little-endian 32-bit numbers, the first 0x03DC = 988, then the name's length with its
  // closing zero counted, the name and that zero. The explicit 20 is needed because the literal
  // contains zero bytes and would otherwise end after two. The length is built from one char and
  // three zeros, which suits short names only.
  const std::string want = std::string("\xDC\x03\0\0" "\x02\0\0\0" "\x01\0\0\0" "\0\0\0\0" "\x01\0\0\0", 20) +
                           char(name.size() + 1) + std::string(3, '\0') + name + std::string(1, '\0');
  EXPECT_EQ(testing_support::ReadAll(m_dir.path() / "user_data" / "Free.dat"), want);
}

}  // namespace
