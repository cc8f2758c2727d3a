// The ranking panel, the result box and their number texts, drawn with the
// test font (16-pixel cells) on a blank surface and read back pixel by pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ini/system_ini.h"
#include "app/program/program_objects.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "frontend/number_text.h"
#include "frontend/rank_draw.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "support/draw_fixture.h"
#include "support/scene_harness.h"
#include "support/test_font.h"

using namespace testing_support;

namespace {

// The digit count leaves out the sign: -42 gives 2, and 0 gives 1. The smallest int is the hard
// case, since its positive counterpart does not fit an int.
TEST(NumberText, DigitsPaddingSignsAndTimes) {
  struct Digits {
    int n, digits;
  } digits[] = {{0, 1}, {9, 1}, {10, 2}, {-42, 2}, {999999, 6}, {2147483647, 10}, {-2147483647 - 1, 10}};
  for (const Digits& d : digits) EXPECT_EQ(GetDigitNum(d.n), d.digits) << d.n;

  // width counts digits. The sign stands in front and comes on top, so -5 in width 3 takes four
  // characters. A width that is too small cuts nothing, as 1234 in width 2 shows, and plus also
  // puts a sign before zero.
  struct Zero {
    int n, width, zeroPad, plus;
    const char* text;
  } zeros[] = {
      {5, 3, 0, 0, "  5"},
      {5, 3, 1, 0, "005"},
      {-5, 3, 0, 0, "-  5"},
      {-5, 3, 1, 0, "-005"},
      {0, 3, 0, 0, "  0"},
      {0, 0, 0, 0, "0"},
      {1234, 2, 0, 0, "1234"},
      {7, 0, 1, 1, "+7"},
      {0, 2, 1, 1, "+00"},
      {-7, 2, 1, 1, "-07"},
      {100, 5, 0, 0, "  100"},
      {-2147483647 - 1, 0, 0, 0, "-2147483648"},
      {2147483647, 12, 1, 0, "002147483647"},
  };
  for (const Zero& z : zeros) {
    // The old text must be replaced, not added to.
    std::string out = "old";
    IntToStrZero(out, z.n, z.width, z.zeroPad, z.plus);
    EXPECT_EQ(out, z.text) << z.n << " width " << z.width;
  }

  // Times are in hundredths of a second: 6012 is 1 x 6000 + 12, so 01:00.12. From 600000 on the
  // minutes need a third digit and the text grows.
  struct Time {
    int t;
    const char* text;
  } times[] = {{0, "00:00.00"},       {6012, "01:00.12"}, {599999, "99:59.99"},
               {600000, "100:00.00"}, {5, "00:00.05"},    {-6012, "-01:00.-12"}};
  for (const Time& t : times) {
    std::string out;
    TimeToStr(out, t.t);
    EXPECT_EQ(out, t.text) << t.t;
  }
}

// Four different palette indexes, so the colour of a pixel tells whether text, bare surface, the
// box picture or a letter picture was drawn there.
constexpr int kInk = 200, kPaper = 3, kBox = 50, kLetter = 90;
constexpr uint32_t kMarker = 0x008301;  // Accessory.bmp's cell at (16, 48)

// Draws onto canvas_ and judges the result by pixel colours. What the drawing depends on is
// global: the ranking set, the system texts, the stage's result lines and the play kind. SetUp
// therefore fills in a full default with all five kinds on, and a test changes the part it is
// about.
class RankDraw : public SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    ASSERT_EQ(OpenReport("Report_Game.txt"), 1);
    WriteTitleBitmaps();
    // Loads the surfaces from the bitmaps written just before, so the order matters. The marker's
    // picture is among them.
    ASSERT_TRUE(LoadSurfaceEntries(g_Surfaces, MenuSurfaceEntries()));
    InstallTestFont(m_dir.path());
    MakeSurface(&box_, 640, 480, kBox, 0);
    // A strip of 26 cells of 16 pixels. The font gets it in just one test.
    MakeSurface(&letters_, 16 * 26, 16, kLetter, 0);
    ASSERT_TRUE(g_Fonts[1].Create(kTestFontFamily, 0, 10, 16, 16, kInk, 0, &box_, 0, 0, nullptr, 0));
    MakeSurface(&canvas_, 640, 480, kPaper, 0);
    const char* labels[5] = {"score", "rest", "time", "hp", "sp"};
    // The lengths 5, 4, 4, 2 and 2 matter: the longest label shown sets the label column of the
    // result box.
    for (int i = 0; i < 5; ++i) g_SystemData.m_vSysTexts.At(5 + i) = labels[i];
    g_SystemData.m_vSysTexts.At(28) = "ft";
    // Must be the index that SetRankKinds fills, or its switches would have no effect on the
    // drawing.
    g_SceneMgr.m_nPlayKind = 1;
    SetRankKinds({1, 1, 1, 1, 1});
    g_PlayStage.m_vResultLines.assign(5, 1);
    g_SysIni.m_nEnglish = 0;
    bEditorStart = 0;
  }
  void TearDown() override {
    // The font was given box_, and in one test letters_, so it is released before those surfaces.
    g_Fonts[1].Release();
    DDReleaseSurface(&canvas_);
    DDReleaseSurface(&box_);
    DDReleaseSurface(&letters_);
    g_RankSet = cRankSet();
    bEditorStart = 0;
    SceneHarness::TearDown();
  }
  // Needs at least five values, as the loop reads indexes 0 to 4 unchecked. Ranking itself stays
  // switched on even when all five are 0.
  void SetRankKinds(std::vector<int> on) {
    cSysIntRec& rank = g_SystemData.m_vRankSettings.At(1);
    rank.m_bRanking = 1;
    for (int i = 0; i < 5; ++i) rank.m_vRankTables.At(i) = int8_t(on[size_t(i)]);
  }
  int Count(int x, int y, int w, int h, uint32_t argb) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) n += PixelAt(&canvas_, i, j) == argb;
    return n;
  }
  // The tests compare this count with zero and not with an exact number, so they do not depend on
  // the shapes of the glyphs.
  int Ink(int x, int y, int w = 16, int h = 16) { return Count(x, y, w, h, PaletteArgb(kInk)); }
  uint32_t At(int x, int y) { return PixelAt(&canvas_, x, y); }
  static cRankEntry Used(const std::string& name, int value) {
    cRankEntry e;
    e.m_bUsed = 1;
    e.m_strName = name;
    e.m_nValue = value;
    return e;
  }
  DDSURFACEDATA canvas_, box_, letters_;
};

TEST_F(RankDraw, PanelRightAlignsValuesToTheFirstEntrysDigitsAndLeavesUnusedRowsEmpty) {
  cRankTable& table = g_RankSet.m_vTables[0];
  table.m_vEntries[0] = Used("ab", 12345);
  table.m_vEntries[1] = Used("c", 7);
  table.m_vEntries[3] = Used("d", 123456);  // wider than the column: starts further left
  const int x = 20, y = 10;
  // The last argument is the entry to mark. With -1 no marker is asked for, and the result is -1
  // as well.
  EXPECT_EQ(DrawRanking(g_RankSet, &canvas_, x, y, 0, -1), -1);
  // The box (270 x 351 at x + 1, y + 1).
  EXPECT_EQ(At(x + 1, y + 351), PaletteArgb(kBox));
  EXPECT_EQ(At(x + 270, y + 351), PaletteArgb(kBox));
  EXPECT_EQ(At(x + 271, y + 100), PaletteArgb(kPaper));
  EXPECT_EQ(At(x + 100, y + 352), PaletteArgb(kPaper));
  // Row 1: rank, name, five digits from x + 144.
  const int r1 = y + 16, r2 = y + 32, r3 = y + 48, r4 = y + 64;
  EXPECT_GT(Ink(x + 16, r1), 0);
  EXPECT_GT(Ink(x + 64, r1, 32), 0);
  EXPECT_EQ(Ink(x + 128, r1), 0);
  EXPECT_GT(Ink(x + 144, r1, 80), 0);
  // Row 2: one digit at x + 16 x (5 - 1 + 9).
  EXPECT_EQ(Ink(x + 144, r2, 64), 0);
  EXPECT_GT(Ink(x + 208, r2), 0);
  // Row 3 is unused: nothing in it.
  EXPECT_EQ(Ink(x, r3, 271), 0);
  // Row 4: six digits from x + 16 x (5 - 6 + 9).
  EXPECT_GT(Ink(x + 128, r4), 0);
  EXPECT_EQ(Ink(x + 112, r4), 0);
  // All five kinds ranked: the footer "ft" centred on x + 136, below the 20 rows.
  EXPECT_GT(Ink(x + 120, y + 16 * 21, 32), 0);
  EXPECT_EQ(Ink(x, y + 16 * 21, 120), 0);
}

TEST_F(RankDraw, TimePanelMarkerRowAndFooterOnlyForTwoRankedKinds) {
  g_RankSet.m_vTables[2].m_vEntries[0] = Used("t", 6012);
  SetRankKinds({0, 0, 1, 0, 0});
  const int x = 40, y = 0;
  // Entry 3 is unused, yet its line gets the marker. Entries count from 0 below the title line.
  EXPECT_EQ(DrawRanking(g_RankSet, &canvas_, x, y, 2, 3), 1);
  // Eight characters of 16 pixels take 128 pixels from the value column on.
  EXPECT_GT(Ink(x + 144, 16, 128), 0);  // "01:00.12"
  EXPECT_EQ(Ink(x + 96, 16, 48), 0);
  // The marker on row 3 (y + 16 x 3 + 16).
  EXPECT_EQ(At(x, 64), Argb(kMarker));
  EXPECT_EQ(At(x + 15, 79), Argb(kMarker));
  EXPECT_NE(At(x, 63), Argb(kMarker));
  EXPECT_EQ(Ink(x, 16 * 21, 271), 0);  // one ranked kind: no footer
}

TEST_F(RankDraw, EmptyTableDrawsItsFrameTitleAndFooterButNoRows) {
  g_RankSet.m_vTables[1].m_vEntries.clear();
  const int x = 0, y = 100;
  // Asks for a marker on entry 0 although the table has none. The result is 1 and the marker lands
  // on the line below the title, where the footer stands too.
  EXPECT_EQ(DrawRanking(g_RankSet, &canvas_, x, y, 1, 0), 1);
  EXPECT_EQ(At(x + 1, y + 1), PaletteArgb(kBox));
  EXPECT_GT(Ink(x, y, 271, 16), 0);        // the title
  EXPECT_GT(Ink(x + 120, y + 16, 32), 0);  // the footer right below it
  EXPECT_EQ(Ink(x, y + 32, 271, 300), 0);  // no rows
  EXPECT_EQ(At(x, y + 16), Argb(kMarker));
  // The value column is measured from the first entry, which does not exist here. That must not
  // end in the bounds error.
  EXPECT_EQ(bQuit, 0);
}

// Letter pictures would replace the plain glyphs of "score" and "ab". The drawing has to switch
// them off for the title and the names and on again for the footer and for later users of the
// font.
TEST_F(RankDraw, NamesAndTitleStayPlainWhileTheLetterPicturesAreOn) {
  g_Fonts[1].SetLetterImage(&letters_);
  g_SystemData.m_nFontOptionA = 1;
  g_RankSet.m_vTables[0].m_vEntries[0] = Used("ab", 1);
  DrawRanking(g_RankSet, &canvas_, 0, 0, 0, -1);
  EXPECT_TRUE(g_Fonts[1].LetterPictures());  // on again afterwards
  const uint32_t picture = PaletteArgb(kLetter);
  EXPECT_EQ(Count(0, 0, 271, 16, picture), 0);   // title "ランキング    score"
  EXPECT_EQ(Count(64, 16, 32, 16, picture), 0);  // the name
  // Proves that the name was drawn at all; a missing name would pass the two zero counts as well.
  EXPECT_GT(Ink(64, 16, 32), 0);
  EXPECT_GT(Count(120, 16 * 21, 32, 16, picture), 0);  // the footer keeps them
}

TEST_F(RankDraw, KindOutsideTheSetIsTheBoundsError) {
  // The set has five tables, so 7 is outside. The error shows in the quit flag and a close request
  // besides the -1.
  EXPECT_EQ(DrawRanking(g_RankSet, &canvas_, 0, 0, 7, -1), -1);
  EXPECT_EQ(bQuit, 1);
  EXPECT_GT(s_closes, 0);
  // The flag is global and would otherwise stay set for the tests that follow.
  bQuit = 0;
}

// A kind gets a row when both the stage and the mode switch it on; with the editor flag set the
// mode is not asked. In the first case the longest label and the longest value have 5 characters
// each, so the box is (5 + 5 + 2) x 16 = 192 wide and 2 x 16 = 32 high.
TEST_F(RankDraw, ResultBoxSizesLabelsAndValuesOfTheShownKinds) {
  struct Case {
    const char* what;
    std::vector<int> stageLines, modeKinds;
    int editor;
    int rows, labelChars, valueChars;
  } cases[] = {
      {"score and hp", {1, 0, 0, 1, 0}, {1, 1, 1, 1, 1}, 0, 2, 5, 5},
      {"the time alone", {0, 0, 1, 0, 0}, {1, 1, 1, 1, 1}, 0, 1, 4, 8},
      {"the mode shows none", {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, 0, 0, 0, 0},
      {"started from the command line", {0, 1, 0, 0, 1}, {0, 0, 0, 0, 0}, 1, 2, 4, 2},
  };
  g_Progress.m_nTotalScore = 12345;
  g_Progress.m_nResult1 = 42;
  g_Progress.m_nResult2 = 6012;
  g_Progress.m_nResult3 = 7;
  g_Progress.m_nResult4 = 3;
  const int x = 100, y = 50;
  for (const Case& c : cases) {
    // Wipes the box of the previous case, which may have been larger and would spoil the checks
    // outside the new one.
    DDFillSurface(&canvas_, kPaper);
    g_PlayStage.m_vResultLines.assign(c.stageLines.begin(), c.stageLines.end());
    SetRankKinds(c.modeKinds);
    bEditorStart = c.editor;
    DrawResultBox(&canvas_, x, y, {-1, -1, -1, -1, -1});
    if (c.rows == 0) {
      // Without rows not even an empty box is drawn: the whole canvas keeps its colour.
      EXPECT_EQ(Count(0, 0, 640, 480, PaletteArgb(kPaper)), 640 * 480) << c.what;
      continue;
    }
    const int w = (c.labelChars + c.valueChars + 2) * 16, h = c.rows * 16;
    EXPECT_EQ(At(x, y), PaletteArgb(kBox)) << c.what;
    EXPECT_EQ(At(x + w - 1, y + h - 1), PaletteArgb(kBox)) << c.what;
    EXPECT_EQ(At(x + w, y + h - 1), PaletteArgb(kPaper)) << c.what;
    EXPECT_EQ(At(x + w - 1, y + h), PaletteArgb(kPaper)) << c.what;
    // Labels at x + 16, values at x + 32 + 16 x labels, nothing between.
    const int vx = x + 32 + 16 * c.labelChars;
    for (int r = 0; r < c.rows; ++r) {
      EXPECT_GT(Ink(x + 16, y + 16 * r), 0) << c.what << r;
      EXPECT_EQ(Ink(vx - 16, y + 16 * r), 0) << c.what << r;
      // The first value cell has ink in each row, so short values start at the left edge of the
      // column too.
      EXPECT_GT(Ink(vx, y + 16 * r), 0) << c.what << r;
    }
  }
}

TEST_F(RankDraw, ResultBoxMarksEachReachedPositionDownFromTheTop) {
  g_PlayStage.m_vResultLines.assign(2, 1);  // a stage file of two lines: the rest are off
  // Two kinds, 1 and 3, have reached a position. The markers are stacked from the top, on rows 0
  // and 1, and do not stand beside the rows of their kinds.
  DrawResultBox(&canvas_, 10, 20, {-1, 3, -1, 0, -1});
  EXPECT_EQ(bQuit, 0);
  EXPECT_EQ(At(10, 20), Argb(kMarker));
  EXPECT_EQ(At(10, 36), Argb(kMarker));
  EXPECT_NE(At(10, 52), Argb(kMarker));
}

}  // namespace
