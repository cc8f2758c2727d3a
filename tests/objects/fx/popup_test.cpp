// Pop-up texts: the escapes, measuring, placement by mode, keeping inside the
// screen, timing and rising, refresh with its pool surface, zoom and the
// choice cursor.
#include "objects/fx/popup.h"

#include <gtest/gtest.h>

#include "objects/chara/npc.h"
#include "popup_fixture.h"
#include "project/progress_globals.h"

using namespace popup_test;
using objects_test::ScopedSwitch;

namespace {

// One call of ExpandPopupText: whether escapes are replaced at all, whether it is a refresh, and
// the text that must come out.
struct EscapeCase {
  const char* text;
  int expand, refresh;
  const char* want;
};

}  // namespace

TEST_F(PopupFixture, VariableEscapes) {
  cNpc& c = objects_test::AddAwake(world, objects_test::Walker(), 2, 2);
  // "#V" reads the variables of the executing character, so one has to be set before the table
  // runs.
  world.m_pCurChara = &c;
  c.m_vVars.At(1) = 7;
  c.m_vVars.At(2) = -5;
  c.m_vVars.At(3) = 5;
  g_Progress.m_vVars.At(1) = 42;
  world.m_vStageVars.At(1) = -5;
  // 999 is the last stage variable the escapes accept; "#S1000" stays in the text as written.
  world.m_vStageVars.At(999) = 9;
  // Flow variables are numbered from 1 in the text but stored from 0, so "#F1" reads flowVars[0].
  flowVars[0] = 11;
  flowVars[1] = -12;
  // Derived from the count, so the checks at the end of the range hold for whatever size the
  // character's list has.
  const int lastCharaVar = c.m_vVars.Count() - 1;
  c.m_vVars.At(lastCharaVar) = 3;
  const std::string beyondChara = "#V" + std::to_string(lastCharaVar + 1);
  // After "_" the last digit is the width, "Z" fills with zeros and "P" writes a plus sign. The
  // sign stands outside the width: -5 at width 3 is "-" and then "  5". A dot right behind an
  // escape is swallowed, and letters count in either case.
  const EscapeCase cases[] = {
      {"HP #V1_3Z", 1, 0, "HP 007"},
      {"#V2_P", 1, 0, "-5"},
      {"#V3_P", 1, 0, "+5"},
      {"#C1.", 1, 0, "42"},
      {"#c1. and", 1, 0, "42 and"},
      {"#C0", 1, 0, "#C0"},
      {"#Cx", 1, 0, "#Cx"},
      {"#S1_3", 1, 0, "-  5"},
      {"#S1_3Z", 1, 0, "-005"},
      {"#s1_p3z", 1, 0, "-005"},
      {"#C1_14", 1, 0, "  42"},  // the last width digit counts
      {"#S999", 1, 0, "9"},
      {"#S1000", 1, 0, "#S1000"},
      {"#F1/#f2", 1, 0, "11/-12"},
      {"#F3", 1, 0, "#F3"},
      {"#V0", 1, 0, "#V0"},
      {"# #", 1, 0, "# #"},
      {"#C1", 0, 0, "#C1"},
      // While refreshing, character and flow variables show "?".
      {"#V1 #F1 #C1", 1, 1, "? ? 42"},
  };
  for (const EscapeCase& k : cases)
    EXPECT_EQ(ExpandPopupText(k.text, k.expand, 0, nullptr, k.refresh), k.want) << k.text;
  EXPECT_EQ(ExpandPopupText(beyondChara, 1, 0, nullptr, 0), beyondChara);
  EXPECT_EQ(ExpandPopupText("#V" + std::to_string(lastCharaVar), 1, 0, nullptr, 0), "3");
  // Without an executing character its variables stay as written.
  world.m_pCurChara = nullptr;
  EXPECT_EQ(ExpandPopupText("#V1", 1, 0, nullptr, 0), "#V1");
}

TEST_F(PopupFixture, ChoiceEscapes) {
  cNpc& c = objects_test::AddAwake(world, objects_test::Walker(), 2, 2);
  world.m_pCurChara = &c;
  const int lastCharaVar = c.m_vVars.Count() - 1;
  cVector<cChoiceRec> choices;
  // Each choice leaves one blank character in the text. The dot after "S1000" goes with its
  // escape, while "#R" without a number stays and makes no choice.
  const std::string text = ExpandPopupText(
      "Yes#R1_D No#R2_S1000.\n#r3_c5000 #R4_V0 #R5_v99999 #R6_F7 #R7 #R9999999_x\n#R and あ#R8", 0, 1, &choices, 0);
  EXPECT_EQ(text, "Yes  No \n           _x\n#R and あ ");
  // Where a choice must stand and what it must carry. x and line are pixels within the text, 16
  // per character and per line: "Yes" puts the first choice at 48, and its blank plus " No" puts
  // the second at 48 + 16 + 48 = 112. Rules are 1 for "D", 2 for "C", 3 for "S", 4 for "V", 5 for
  // "F" and 0 for none; an index out of range is held to the nearest end.
  struct Want {
    int x, line, value, rule, index;
  };
  const Want want[] = {
      {48, 0, 1, 1, 0},     // "D": this one
      {112, 0, 2, 3, 999},  // "S" held to the last stage variable
      {0, 16, 3, 2, 1000},  // "C" held to 1000
      {32, 16, 4, 4, 1},    // "V" at least 1
      {64, 16, 5, 4, lastCharaVar},
      {96, 16, 6, 5, 2},        // "F" 1 or 2
      {128, 16, 7, 0, 0},       // no rule
      {160, 16, 999999, 0, 0},  // value held; "_x" is not a rule
      {128, 32, 8, 0, 0},       // after a double-byte character
  };
  // Stops here on a wrong count, because the loop reads nine records by index.
  ASSERT_EQ(choices.Count(), 9);
  for (int i = 0; i < 9; ++i) {
    const cChoiceRec& r = choices.At(i);
    EXPECT_EQ(r.m_nX, want[i].x) << i;
    EXPECT_EQ(r.m_nLineY, want[i].line) << i;
    EXPECT_EQ(r.m_nValue, want[i].value) << i;
    EXPECT_EQ(r.m_nRule, want[i].rule) << i;
    EXPECT_EQ(r.m_nIndex, want[i].index) << i;
  }
  // Choices are read only with the inline-elements flag.
  EXPECT_EQ(ExpandPopupText("#R1", 1, 0, &choices, 0), "#R1");
}

TEST_F(PopupFixture, MeasureAddsTwoPixelsEachWay) {
  const SIZE one = MeasureText("HP 007");
  EXPECT_EQ(one.cx, 6 * 16 + 2);
  EXPECT_EQ(one.cy, 16 + 2);
  // The longest line sets the width and the number of lines the height: four characters and two
  // lines give 66 x 34.
  const SIZE two = MeasureText("ab\ncdef");
  EXPECT_EQ(two.cx, 4 * 16 + 2);
  EXPECT_EQ(two.cy, 2 * 16 + 2);
  // Width goes by characters, not bytes: a double-byte character takes the same 16 pixels as a
  // single-byte one.
  const SIZE wide = MeasureText("あい");
  EXPECT_EQ(wide.cx, 2 * 16 + 2);
}

TEST_F(PopupFixture, PlacementByMode) {
  cNpc& c = objects_test::AddAwake(world, objects_test::Walker(), 2, 2);
  // Fractions on the position and the scroll check the cutting: the character's left edge ends up
  // at 190 on the screen, and half its width of 32 less half the text's 34 centres the text on it.
  c.m_rcPos.m_dLeft = 200.7;
  c.m_rcPos.m_dTop = 100.2;
  c.m_nGfxW = 32;
  c.m_nGfxH = 32;
  c.m_nGfxOffX = 4;
  c.m_nGfxOffY = 2;
  world.m_ScrollX.m_dPos = 10.5;
  world.m_ScrollY.m_dPos = 0;
  const int originX = world.m_ScrollX.m_nOrigin, originY = world.m_ScrollY.m_nOrigin;
  // The results 378 and 397 in the last two rows are worked out with this origin: 320 + 64 + 5 -
  // 10.5 = 378.5 and 320 + 100 + 5 - 17 - 10.5 = 397.5.
  ASSERT_EQ(originX, 320);
  struct Case {
    int mode, unit, x, y, wantX, wantY;
  };
  // "ab": 34 x 18; offsets (5, 6). sx 10.5 (int 10), sy 0.
  const Case cases[] = {
      {1, 1, 0, 0, 5 + 190 + 16 - 17 - 4, 100 + 6 - 2 - 18},
      {2, 1, 0, 0, 5 + 190 + 16 - 17 - 4, 100 + 32 - 2 + 1 + 6},
      {3, 1, 0, 0, 5 + 190 + 16 - 17 - 4, 100 + 16 + 6 - 9 - 2},
      {7, 0, 2, 3, 5 + 64, 96 + 6},
      {7, 1, 100, 50, 105, 56},
      {8, 0, 2, 3, 5 + 64 + 16 - 17, 96 + 6 + 16 - 9},
      {8, 1, 100, 50, 105 - 17, 56 - 9},
      {9, 0, 2, 3, 378, 96 + originY + 6},          // 378.5 cut
      {10, 1, 100, 50, 397, originY + 6 + 50 - 9},  // 397.5 cut
  };
  for (const Case& k : cases) {
    // A new popup for each case, since a popup remembers where it was first placed.
    cPopup p;
    p.Setup(POPUP_TEXT, "ab", 0, 0, 0, k.mode, k.unit, k.x, k.y, 5, 6, 0, 1, 1, 0, 0, c.m_nId, 1, 0, 0, 0, 0, 0, 0, 0,
            nullptr, 1);
    int x = 0, y = 0;
    ASSERT_TRUE(p.Place(&x, &y));
    // Stage positions subtract the unrounded scroll: 10.5 leaves x.5, cut.
    EXPECT_EQ(x, k.wantX) << k.mode << "/" << k.unit;
    EXPECT_EQ(y, k.wantY) << k.mode << "/" << k.unit;
  }
}

TEST_F(PopupFixture, ScreenModesMoveWithTheStageUnlessFixed) {
  world.m_ScrollX.m_dPos = 10.5;
  cPopup moving, fixed;
  for (cPopup* p : {&moving, &fixed})
    p->Setup(POPUP_TEXT, "ab", 0, 0, 0, POPPOS_CENTRE, 0, 0, 0, 0, 0, 0, p == &fixed, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
             0, nullptr, 1);
  int x = 0, y = 0;
  ASSERT_TRUE(moving.Place(&x, &y));
  // Half the screen less half the text: 320 - 17.
  EXPECT_EQ(x, 303);
  world.m_ScrollX.m_dPos = 50.5;
  moving.Place(&x, &y);
  EXPECT_EQ(x, 263);  // remembered 314 (303 + 10.5 rounded) minus 50.5
  // First placed only after the scroll has changed, and still at the plain screen position: a
  // fixed popup in a screen mode leaves the scroll out altogether.
  fixed.Place(&x, &y);
  EXPECT_EQ(x, 303);
}

TEST_F(PopupFixture, CharacterModeFixedStaysWhereItAppeared) {
  cNpc& c = objects_test::AddAwake(world, objects_test::Walker(), 2, 2);
  c.m_rcPos.m_dLeft = 100;
  c.m_rcPos.m_dTop = 100;
  c.m_nGfxW = c.m_nGfxH = 32;
  c.m_nGfxOffX = c.m_nGfxOffY = 0;
  cPopup p;
  p.Setup(POPUP_TEXT, "ab", 0, 0, 0, POPPOS_ABOVE, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, c.m_nId, 1, 0, 0, 0, 0, 0, 0, 0,
          nullptr, 1);
  int x0 = 0, y0 = 0, x = 0, y = 0;
  // The first placement is the one remembered. A popup that followed the character would be 40
  // further right in the second.
  p.Place(&x0, &y0);
  c.m_rcPos.m_dLeft += 40;
  p.Place(&x, &y);
  EXPECT_EQ(x, x0);
  EXPECT_EQ(y, y0);
}

TEST_F(PopupFixture, KeepInsideTheScreen) {
  world.m_ScrollX.m_dPos = world.m_ScrollY.m_dPos = 0;
  cNpc& c = objects_test::AddAwake(world, objects_test::Walker(), 2, 2);
  c.m_nGfxW = c.m_nGfxH = 32;
  c.m_nGfxOffX = c.m_nGfxOffY = 0;
  c.m_rcPos.m_dTop = 5;  // above the character: y = 5 - 18
  c.m_rcPos.m_dLeft = 620;
  cPopup p;
  p.Setup(POPUP_TEXT, "ab", 0, 0, 0, POPPOS_ABOVE, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, c.m_nId, 1, 0, 0, 0, 0, 0, 0, 0,
          nullptr, 1);
  int x = 0, y = 0;
  p.Place(&x, &y);
  // -13 is brought down to 20, not to 0. In x, 620 + 16 - 17 = 619 would end at 653, so the text
  // moves back to 606.
  EXPECT_EQ(y, 20);
  EXPECT_EQ(x, 640 - 34);
  // The right edge is tested against 638 (x = left - 1): x + w = 638 stays,
  // 639 moves to 640 - w.
  c.m_rcPos.m_dLeft = 605;
  c.m_rcPos.m_dTop = 490;
  p.Place(&x, &y);
  EXPECT_EQ(x, 604);
  EXPECT_EQ(y, 480 - 18);  // 472 + 18 passes 478
  c.m_rcPos.m_dLeft = 606;
  p.Place(&x, &y);
  EXPECT_EQ(x, 640 - 34);
  c.m_rcPos.m_dLeft = -100;
  p.Place(&x, &y);
  // Starting from -101, the left side is held at 0 with no margin like the one at the top.
  EXPECT_EQ(x, 0);
}

TEST_F(PopupFixture, GoneCharacterEndsEveryKind) {
  cNpc& c = objects_test::AddAwake(world, objects_test::Walker(), 2, 2);
  for (int kind : {POPUP_TEXT, POPUP_GRAPHIC, POPUP_ICON}) {
    cPopup& p = world.m_lPopups.emplace_back();
    // No character has this id, so the popup has nobody to stand on.
    p.Setup(kind, "ab", 0, 0, 0, POPPOS_ON, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, c.m_nId + 100, 1, 0, 0, 0, 0, 0, 0, 0,
            nullptr, 0);
  }
  // Of the three kinds only the text takes a surface from the pool; the drawing below must give it
  // back along with removing the popups.
  ASSERT_EQ(g_PopupSurfaces.Count(), 1);
  DrawPopupList(&target, 0);
  EXPECT_TRUE(world.m_lPopups.empty());
  EXPECT_EQ(g_PopupSurfaces.Count(), 0);
}

TEST_F(PopupFixture, TimedIconRisesSevenPixelsOverThirtyFrames) {
  cPopup p;
  p.Setup(POPUP_ICON, "", 0, 0, 0, POPPOS_SCREEN, 1, 100, 100, 0, 0, 0, 1, kDispTimed, 30, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
          nullptr, 1);
  EXPECT_EQ(p.m_nW, 16);
  const uint32_t icon = testing_support::PaletteArgb(kInterfaceColour);
  // The rise is the elapsed frames divided by 4 in whole numbers, so (30 - 29) / 4 = 0 keeps the
  // icon on its own row.
  ASSERT_EQ(p.Update(&target, 0), 0);  // 29 left: not yet risen
  EXPECT_EQ(At(100, 100), icon);
  EXPECT_NE(At(100, 99), icon);
  // Held drawings without the count flag do not count.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(p.Update(nullptr, 1), 0);
  EXPECT_EQ(p.m_nFrames, 29);
  // Brings the count from 29 to 1, so that the next drawing is the one that reaches 0.
  for (int i = 0; i < 28; ++i) ASSERT_EQ(p.Update(nullptr, 0), 0);
  Paper();
  ASSERT_EQ(p.Update(&target, 0), 0);  // 0 left: (30 - 0) / 4 = 7
  EXPECT_EQ(At(100, 93), icon);
  EXPECT_NE(At(100, 92), icon);
  // Thirty counted updates return 0; the one after them reports the end.
  EXPECT_EQ(p.Update(&target, 0), 1);
}

TEST_F(PopupFixture, TimedTextGivesItsSurfaceBack) {
  cPopup& p = world.m_lPopups.emplace_back();
  // Two frames, and the 1 behind them makes held drawings count as well.
  p.Setup(POPUP_TEXT, "ab", 0, 0, 0, POPPOS_SCREEN, 1, 10, 10, 0, 0, 0, 1, kDispTimed, 2, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0,
          nullptr, 0);
  ASSERT_EQ(g_PopupSurfaces.Count(), 1);
  DrawPopupList(&target, 1);  // held, but counting
  DrawPopupList(&target, 1);
  // Both frames are used up, but the popup leaves the list only with the next drawing.
  EXPECT_EQ(world.m_lPopups.size(), 1u);
  DrawPopupList(&target, 0);
  EXPECT_TRUE(world.m_lPopups.empty());
  EXPECT_EQ(g_PopupSurfaces.Count(), 0);
}

TEST_F(PopupFixture, TextSetUpWithoutASurfaceTakesOneWhenDrawn) {
  cPopup& p = world.m_lPopups.emplace_back();
  // The last argument is 1 here: Setup then takes no surface, and the first drawing has to.
  p.Setup(POPUP_TEXT, "abc", 0, 0, 0, POPPOS_SCREEN, 1, 10, 10, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, nullptr,
          1);
  EXPECT_EQ(g_PopupSurfaces.Count(), 0);
  DrawPopupList(&target, 0);
  ASSERT_EQ(g_PopupSurfaces.Count(), 1);
  EXPECT_EQ(p.m_pSurface, &g_PopupSurfaces.front());
  // "abc" measures 3 * 16 + 2 = 50 by 18, the whole area searched for ink.
  EXPECT_GT(Inked(10, 10, 50, 18), 0);
}

TEST_F(PopupFixture, RefreshShowsTheNewValueAndRemakesTheSurfaceInPlace) {
  world.m_vStageVars.At(1) = 5;
  cPopup& p = world.m_lPopups.emplace_back();
  // Expanded and refreshed, with an interval of 10 frames.
  TextAt(p, "#S1", 10, 10, 1, 1, 10);
  // The reference p stays in use after this insertion, and so does its surface pointer, so both
  // containers must leave existing elements where they are.
  cPopup& other = world.m_lPopups.emplace_back();
  TextAt(other, "zz", 10, 100);
  ASSERT_EQ(g_PopupSurfaces.Count(), 2);
  EXPECT_EQ(p.m_strText, "5");
  EXPECT_EQ(g_PopupSurfaces.front().nWidth, 18);
  world.m_vStageVars.At(1) = 12345;
  // Counters 1 to 9 lie between two refreshes, so the changed variable must not show yet.
  for (int frame = 1; frame < 10; ++frame) {
    world.m_nFrameCounter = frame;
    DrawPopupList(&target, 0);
  }
  EXPECT_EQ(p.m_strText, "5");
  world.m_nFrameCounter = 10;
  Paper();
  DrawPopupList(&target, 0);
  EXPECT_EQ(p.m_strText, "12345");
  EXPECT_EQ(p.m_nW, 5 * 16 + 2);
  // Still two surfaces with the same one in front: the wider one replaces the old in its place,
  // and the second popup's pointer stays valid.
  ASSERT_EQ(g_PopupSurfaces.Count(), 2);
  EXPECT_EQ(&g_PopupSurfaces.front(), p.m_pSurface);
  EXPECT_EQ(g_PopupSurfaces.front().nWidth, 82);
  EXPECT_EQ(&g_PopupSurfaces.back(), other.m_pSurface);
  // The first surface was only 18 wide, so ink this far right needs the remade one of 82.
  EXPECT_GT(Inked(10 + 66, 10, 16, 18), 0);  // the fifth digit is drawn
  // An interval below 1 refreshes every frame.
  cPopup& every = world.m_lPopups.emplace_back();
  TextAt(every, "#S1", 10, 200, 1, 1, 0);
  world.m_vStageVars.At(1) = 7;
  // 11 is no refresh frame for an interval of 10, so the new value can come only from the interval
  // of 0.
  world.m_nFrameCounter = 11;
  DrawPopupList(&target, 0);
  EXPECT_EQ(every.m_strText, "7");
}

TEST_F(PopupFixture, OutlinedTextZoomsInAndPlainTextWaits) {
  cPopup& outlined = world.m_lPopups.emplace_back();
  cPopup& plain = world.m_lPopups.emplace_back();
  // Display mode 0 zooms; 4 characters: 66 x 18.
  outlined.Setup(POPUP_TEXT, "WWWW", 0, 0, 0, POPPOS_SCREEN, 1, 100, 100, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0,
                 0, nullptr, 0);
  plain.Setup(POPUP_TEXT, "WWWW", 0, 0, 0, POPPOS_SCREEN, 1, 100, 300, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
              nullptr, 0);
  // Setup turns the zoom on; the two popups differ in the one argument for the outline and in
  // their height on the screen.
  ASSERT_EQ(outlined.m_bZoom, 1);
  for (int i = 0; i < 10; ++i) {
    Paper();
    DrawPopupList(&target, 0);
  }
  // Counter 10: half size, centred; the plain text is not drawn.
  EXPECT_GT(Inked(116, 104, 33, 9), 0);
  // Half of 66 x 18 is 33 x 9, centred at 100 + 33 / 2 = 116 and 100 + 9 / 2 = 104. Equal ink in
  // the full and the half rectangle means that nothing is drawn around the small one.
  EXPECT_EQ(Inked(100, 100, 66, 18), Inked(116, 104, 33, 9));
  EXPECT_EQ(Inked(100, 300, 66, 18), 0);
  // Ten more drawings make twenty, the end of the zoom and of the plain text's wait.
  for (int i = 10; i < 20; ++i) {
    Paper();
    DrawPopupList(&target, 0);
  }
  // From the 20th drawing on both are copied at full size.
  EXPECT_GT(Inked(100, 100, 16, 18), 0);
  EXPECT_GT(Inked(100, 300, 16, 18), 0);
  EXPECT_EQ(Inked(100, 300, 66, 18), Inked(100, 100, 66, 18));
}

TEST_F(PopupFixture, ChoiceCursorAtTheChosenChoice) {
  cPopup& p = world.m_lPopups.emplace_back();
  cVector<cChoiceRec> choices;
  p.Setup(POPUP_TEXT, "#R1 a\n#R2 b", 0, 0, 0, POPPOS_SCREEN, 1, 100, 100, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
          1, &choices, 0);
  ASSERT_EQ(choices.Count(), 2);
  const uint32_t cursor = testing_support::PaletteArgb(kInterfaceColour);
  world.m_WaitRequest.m_nChosen = 1;
  DrawPopupList(&target, 0);
  EXPECT_EQ(At(100, 116), cursor);
  EXPECT_EQ(At(115, 131), cursor);
  EXPECT_NE(At(100, 100), cursor);
  Paper();
  world.m_WaitRequest.m_nChosen = 2;  // outside the choices: no cursor
  DrawPopupList(&target, 0);
  for (int y = 100; y < 132; ++y) EXPECT_NE(At(100, y), cursor) << y;
  // Inline elements only in display mode 0.
  cPopup timed;
  // The inline flag is passed as 1, but the timed display mode clears it, so "#R1" remains plain
  // text and no list of choices is needed.
  timed.Setup(POPUP_TEXT, "#R1", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kDispTimed, 5, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, nullptr,
              1);
  EXPECT_EQ(timed.m_bInline, 0);
  EXPECT_EQ(timed.m_strText, "#R1");
}
