// Drawing characters through their effects: each kind's routine calls its
// blit with the values of the effect table (a recording double of the
// blits), damaged parameters raised to their minimum, the blink, the no-step
// flag, and kinds 0, 6, 11 and 14 by their pixels on both back ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text.h"
#include "fx_fixture.h"
#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "objects/chara/graphic_src.h"
#include "objects/chara/npc.h"
#include "objects/fx/chara_effect_draw.h"
#include "objects/fx/effect_obj.h"
#include "support/draw_fixture.h"

using namespace objects_test;

namespace {

// Shared by the recorders and the tests. It is emptied in Again, so a test that calls the draw
// table directly has to clear it first or it will see the calls of earlier draws.
std::vector<std::string> g_Calls;
// These surfaces serve only as identities: Name compares their addresses, and no pixel memory is
// set up for them. A recorder that read from them would have nothing to read.
DDSURFACEDATA g_A, g_B, g_T0, g_T1;

std::string Name(const DDSURFACEDATA* s) {
  if (s == &g_A) return "A";
  if (s == &g_B) return "B";
  if (s == &g_T0) return "T0";
  if (s == &g_T1) return "T1";
  return "?";
}

void Add(const std::string& text) { g_Calls.push_back(text); }
std::string I(int v) { return " " + std::to_string(v); }

// Starts from the real table and replaces entries one by one, so an entry not replaced here would
// still run its real blit. The lambdas capture nothing and therefore write to the file-level log.
// Unnamed parameters are left out of the recorded text, so a row cannot check them.
cFxBlits Recorders() {
  cFxBlits b = RealFxBlits();
  b.Plain = [](const cChara&, DDSURFACEDATA*, const cGraphicSrc&) { Add("Plain"); };
  b.BltCore = [](DDSURFACEDATA*, int x, int y, int w, int h, DDSURFACEDATA* s, int sx, int sy, int sw, int sh, int) {
    Add("Core" + I(x) + I(y) + I(w) + I(h) + " " + Name(s) + I(sx) + I(sy) + I(sw) + I(sh));
    return true;
  };
  b.QuarterBlt = [](DDSURFACEDATA*, int x, int y, int w, int h, DDSURFACEDATA* s, int sx, int sy, int d, int) {
    Add("Quarter" + I(x) + I(y) + I(w) + I(h) + " " + Name(s) + I(sx) + I(sy) + I(d));
  };
  b.StripeBlt = [](DDSURFACEDATA*, int x, int y, int w, int h, int band, int off, DDSURFACEDATA* s, int sx, int sy,
                   int, int dir) {
    Add("Stripe" + I(x) + I(y) + I(w) + I(h) + I(band) + I(off) + " " + Name(s) + I(sx) + I(sy) + I(dir));
  };
  b.WaveBlt = [](DDSURFACEDATA*, int x, int y, int w, int h, int waves, double amp, int phase, int band,
                 DDSURFACEDATA* s, int sx, int sy, int, int dir) {
    // The amplitude is a double and is cut to a whole number here, so 4.0 and 4.9 both read as 4
    // in the text.
    Add("Wave" + I(x) + I(y) + I(w) + I(h) + I(waves) + I(static_cast<int>(amp)) + I(phase) + I(band) + " " + Name(s) +
        I(sx) + I(sy) + I(dir));
  };
  b.RotateBlt = [](DDSURFACEDATA*, int x, int y, int w, int h, int px, int py, int a, DDSURFACEDATA* s, int sx, int sy,
                   int) {
    Add("Rotate" + I(x) + I(y) + I(w) + I(h) + I(px) + I(py) + I(a) + " " + Name(s) + I(sx) + I(sy));
    return true;
  };
  b.TurnBlt = [](DDSURFACEDATA*, int x, int y, int w, int h, DDSURFACEDATA* f, int fx, int fy, DDSURFACEDATA* k,
                 int kx, int ky, int sw, int sh, int, int progress, int dir) {
    Add("Turn" + I(x) + I(y) + I(w) + I(h) + " " + Name(f) + I(fx) + I(fy) + " " + Name(k) + I(kx) + I(ky) + I(sw) +
        I(sh) + I(progress) + I(dir));
  };
  b.CircleBlt = [](DDSURFACEDATA*, int x, int y, int hw, int hh, int r, int band, DDSURFACEDATA* s, int sx, int sy,
                   int) { Add("Circle" + I(x) + I(y) + I(hw) + I(hh) + I(r) + I(band) + " " + Name(s) + I(sx) + I(sy)); };
  b.BltTint = [](DDSURFACEDATA*, int x, int y, int w, int h, DDSURFACEDATA* s, int sx, int sy, int,
                 const PALETTEENTRY*, const uint8_t*, int colour, int level, const DDBLTPARAM*) {
    Add("Tint" + I(x) + I(y) + I(w) + I(h) + " " + Name(s) + I(sx) + I(sy) + I(colour) + I(level));
    return true;
  };
  b.BltHalf = [](DDSURFACEDATA*, int x, int y, int w, int h, DDSURFACEDATA* s, int sx, int sy, int, const uint8_t*) {
    Add("Half" + I(x) + I(y) + I(w) + I(h) + " " + Name(s) + I(sx) + I(sy));
    return true;
  };
  b.Mosaic = [](DDSURFACEDATA*, int x, int y, int w, int h, int cell, DDSURFACEDATA* s, int sx, int sy, int,
                const DDCOLOREFFECT*) {
    Add("Mosaic" + I(x) + I(y) + I(w) + I(h) + I(cell) + " " + Name(s) + I(sx) + I(sy));
    return true;
  };
  b.Blur = [](DDSURFACEDATA*, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* s, int sx, int sy, int,
              const DDCOLOREFFECT*) {
    Add("Blur" + I(x) + I(y) + I(w) + I(h) + I(rx) + I(ry) + " " + Name(s) + I(sx) + I(sy));
    return true;
  };
  return b;
}

// A 32 x 32 character at screen (10, 20), not enlarged, whose cell is at (64, 0).
struct FxChara {
  cNpc chara;
  cGraphicSrc src;
  FxChara() {
    chara.m_rcScreen.m_nLeft = 10;
    chara.m_rcScreen.m_nTop = 20;
    chara.m_nGfxW = chara.m_nGfxH = 32;
    chara.m_nBaseGfxW = chara.m_nBaseGfxH = 32;
    chara.m_Def.m_cScale = 1;
    // The two entries get different surfaces so that the recorded name shows which one a kind
    // reads: in the rows below kinds 1 to 5 and 10 take A, and kinds 7, 8, 11 and 13 to 16 take B.
    // Only the turn, kind 9, takes T0 and T1.
    src.m_pSurf[0][0] = &g_A;
    src.m_pSurf[0][1] = &g_B;
    src.m_pTurn[0] = &g_T0;
    src.m_pTurn[1] = &g_T1;
    src.m_nSrcX = 64;
  }
  // Starts definition `index` and draws once; the calls made.
  std::vector<std::string> Draw(int index, int noStep = 0) {
    // Indexes count from 1 in the order given to UseEffects; index 0 stands for no effect and ends
    // in the plain draw.
    chara.m_Effect.Start(index, 0, 0);
    return Again(noStep);
  }
  // Draws without starting again, so successive calls continue the same effect and each one counts
  // as a frame unless noStep is set.
  std::vector<std::string> Again(int noStep = 0) {
    g_Calls.clear();
    // The null target works only because the recorders ignore it. The last argument is the draw
    // flag and is 1 here; the test that needs 0 calls the table itself.
    CharaEffectDrawTable[chara.m_Effect.m_nKind](nullptr, chara, src, noStep, 1);
    return g_Calls;
  }
};

class FxDrawRecorded : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table is global, so the copy has to be taken before the recorders go in; TearDown puts
    // it back for the pixel tests, which need the real blits.
    m_Saved = FxBlits();
    FxBlits() = Recorders();
  }
  void TearDown() override { FxBlits() = m_Saved; }
  cFxBlits m_Saved;
};

// Each row is drawn once straight after its start, so the text shows the starting value, before
// any step has changed it. The geometry follows from the 32 x 32 frame at (10, 20): its centre is
// (26, 36), and the circle's source centre is 64 + 16 = 80. The zoom to 40 adds 8 pixels, 4 on
// each side, which gives 6 and 16.
TEST_F(FxDrawRecorded, EachKindCallsItsBlitWithTheTableValues) {
  struct Row {
    FxDef def;
    const char* call;
  };
  const Row rows[] = {
      {{1, {5, 6, 30, 0, 0}}, "Quarter 10 20 32 32 A 64 0 6"},
      {{2, {5, 3, 30, 5, 0}}, "Stripe 10 20 32 32 7 3 A 64 0 0"},  // bands of ceil(32 / 5)
      {{3, {5, 3, 30, 5, 0}}, "Stripe 10 20 32 32 7 3 A 64 0 1"},
      {{4, {5, 4, 30, 3, 2}}, "Wave 10 20 32 32 3 4 0 2 A 64 0 0"},
      {{5, {5, 4, 30, 3, 2}}, "Wave 10 20 32 32 3 4 0 2 A 64 0 1"},
      {{7, {10, 45, 90, 0, 0}}, "Rotate 26 36 32 32 16 16 45 B 64 0"},
      {{8, {10, 45, 90, 0, 0}}, "Rotate 26 36 32 32 16 16 45 B 64 0"},
      {{9, {10, 8, 256, 0, 0}}, "Turn 10 20 32 32 T0 64 0 T1 64 0 32 32 8 0"},
      {{10, {5, 20, 0, 3, 0}}, "Circle 26 36 16 16 20 3 A 80 16"},
      {{11, {10, 40, 64, 0, 0}}, "Core 6 16 40 40 B 64 0 32 32"},  // e = 8
      {{13, {10, 2, 4, 50, 0}}, "Tint 10 20 32 32 B 64 0 50 2"},
      {{14, {10, 9999, 0, 0, 0}}, "Half 10 20 32 32 B 64 0"},
      {{15, {10, 3, 8, 0, 0}}, "Mosaic 10 20 32 32 3 B 64 0"},
      {{16, {10, 2, 4, 0, 0}}, "Blur 10 20 32 32 2 2 B 64 0"},
      // damaged parameters raised to their minimum: 2 bands, strength 1, roughness 1
      {{2, {5, 3, 30, 0, 0}}, "Stripe 10 20 32 32 16 3 A 64 0 0"},
      {{15, {10, 0, 0, 0, 0}}, "Mosaic 10 20 32 32 1 B 64 0"},
      {{16, {10, -4, -4, 0, 0}}, "Blur 10 20 32 32 1 1 B 64 0"},
      {{4, {5, 4, 30, 0, 0}}, "Wave 10 20 32 32 2 4 0 1 A 64 0 0"},
  };
  std::vector<FxDef> defs;
  // Same order as the rows, so row i is definition i + 1 in the loop below.
  for (const Row& r : rows) defs.push_back(r.def);
  UseEffects(defs);
  FxChara c;
  for (size_t i = 0; i < std::size(rows); ++i) {
    const std::vector<std::string> calls = c.Draw(static_cast<int>(i) + 1);
    // Has to stop the test on a wrong count, since calls[0] is read next.
    ASSERT_EQ(calls.size(), 1u) << i;
    EXPECT_EQ(calls[0], rows[i].call) << i;
  }
}

TEST_F(FxDrawRecorded, KindZeroDrawsPlainlyAndDrawFlagZeroDrawsNothing) {
  UseEffects({{1, {5, 0, 30, 0, 0}}});
  FxChara c;
  EXPECT_EQ(c.Draw(0), std::vector<std::string>{"Plain"});
  c.chara.m_Effect.Start(1, 0, 0);
  g_Calls.clear();
  EXPECT_EQ(CharaEffectDrawTable[1](nullptr, c.chara, c.src, 0, 0), 0);
  EXPECT_TRUE(g_Calls.empty());
  EXPECT_EQ(c.chara.m_Effect.m_dValue, 1);  // stepped all the same
}

// With an interval of 2 the first phase takes three draws and the later ones two each. Kind 14
// gives the exact opposite picture, because it draws while the flag is clear and kind 6 while it
// is set.
TEST_F(FxDrawRecorded, BlinkHidesThreeFramesThenTurnsEveryInterval) {
  UseEffects({{6, {10, 2, 0, 0, 0}}, {14, {10, 2, 0, 0, 0}}});
  FxChara c;
  std::string shown;
  c.chara.m_Effect.Start(1, 0, 0);
  for (int f = 0; f < 9; ++f) shown += c.Again().empty() ? '.' : 'X';
  EXPECT_EQ(shown, "...XX..XX");
  // The string is appended to, so the first pattern must go before the second is built.
  shown.clear();
  c.chara.m_Effect.Start(2, 0, 0);  // half transparent while the flag is clear
  for (int f = 0; f < 9; ++f) shown += c.Again().empty() ? '.' : 'H';
  EXPECT_EQ(shown, "HHH..HH..");
}

TEST_F(FxDrawRecorded, NoStepKeepsTheValueAndNeverEnds) {
  UseEffects({{1, {1, 5, 30, 0, 0}}, {4, {1, 4, 30, 3, 2}}});
  FxChara c;
  c.chara.m_Effect.Start(1, 0, 0);
  // The definition has the short time 1, so 100 stepping calls would run well past its end; with
  // the no-step flag each call returns 0, and the value is still 5 afterwards.
  for (int f = 0; f < 100; ++f) ASSERT_EQ(CharaEffectDrawTable[1](nullptr, c.chara, c.src, 1, 1), 0);
  EXPECT_EQ(c.Again(1), std::vector<std::string>{"Quarter 10 20 32 32 A 64 0 5"});
  c.chara.m_Effect.Start(2, 0, 0);
  for (int f = 0; f < 5; ++f) c.Again(1);
  EXPECT_EQ(c.chara.m_Effect.m_nFrame, 0);  // the wave phase stands too
  // Counting starts at 1 because the call that ends the loop does not reach the increment: six
  // calls return 0, the seventh returns non-zero, and the count is 7. The limit of 100 keeps an
  // effect that never ends from hanging the test.
  int frames = 1;
  while (!CharaEffectDrawTable[4](nullptr, c.chara, c.src, 0, 1) && frames < 100) ++frames;
  EXPECT_EQ(frames, 7);
  EXPECT_EQ(c.chara.m_Effect.m_nFrame, 7);
}

// Pixels: a 32 x 32 cell of colour 40 with a 2 x 2 corner of colour 41, drawn
// onto a target of colour 16.
class FxDrawPixels : public testing_support::BothBackEnds {
 protected:
  // The surfaces are made after the base set-up and released before the base tear-down, so they
  // exist only while the chosen back end is up.
  void SetUp() override {
    BothBackEnds::SetUp();
    testing_support::MakeSurface(&m_Cell, 32, 32, 40);
    // The odd corner marks the cell's top left, so a test can tell a shifted or stretched picture
    // from a plain fill.
    DDBoxFill(&m_Cell, 0, 0, 2, 2, 41);
    testing_support::MakeSurface(&m_Target, 80, 80, 16);
    // Both entries share the one cell, so a kind finds the same picture whichever it reads. The
    // source x returns to 0 because the cell surface is just 32 wide and the default of 64 would
    // lie outside it.
    c.src.m_pSurf[0][0] = c.src.m_pSurf[0][1] = &m_Cell;
    c.src.m_nSrcX = 0;
  }
  void TearDown() override {
    DDReleaseSurface(&m_Cell);
    DDReleaseSurface(&m_Target);
    BothBackEnds::TearDown();
  }
  int Draw() { return CharaEffectDrawTable[c.chara.m_Effect.m_nKind](&m_Target, c.chara, c.src, 0, 1); }
  uint32_t At(int x, int y) { return testing_support::PixelAt(&m_Target, x, y); }
  static uint32_t Colour(int i) { return testing_support::PaletteArgb(i); }
  DDSURFACEDATA m_Cell, m_Target;
  FxChara c;
};

TEST_P(FxDrawPixels, PlainBlinkZoomAndHalf) {
  UseEffects({{6, {10, 2, 0, 0, 0}}, {11, {10, 40, 64, 0, 0}}, {14, {10, 9999, 0, 0, 0}}});
  c.chara.m_Effect.Start(0, 0, 0);
  Draw();
  EXPECT_EQ(At(10, 20), Colour(41));
  EXPECT_EQ(At(41, 51), Colour(40));
  EXPECT_EQ(At(42, 52), Colour(16));

  // Without this repaint the plain picture would still be there, and a hidden blink could not be
  // told from a shown one.
  DDBoxFill(&m_Target, 0, 0, 80, 80, 16);
  c.chara.m_Effect.Start(1, 0, 0);
  Draw();
  EXPECT_EQ(At(20, 30), Colour(16));  // 点滅 starts hidden
  // One draw is already done, so these are draws 2 to 4, and the fourth is the first that shows.
  for (int f = 0; f < 3; ++f) Draw();
  EXPECT_EQ(At(20, 30), Colour(40));

  DDBoxFill(&m_Target, 0, 0, 80, 80, 16);
  c.chara.m_Effect.Start(2, 0, 0);  // 拡大 at 40: 8 pixels wider and higher, centred
  Draw();
  EXPECT_EQ(At(6, 16), Colour(41));
  EXPECT_EQ(At(5, 15), Colour(16));
  EXPECT_EQ(At(45, 55), Colour(40));
  EXPECT_EQ(At(46, 56), Colour(16));

  DDBoxFill(&m_Target, 0, 0, 80, 80, 16);
  c.chara.m_Effect.Start(3, 0, 0);  // 半透明 from the first frame
  Draw();
  // Compared only for being neither the cell's colour nor the target's, so the exact blend is not
  // fixed here.
  const uint32_t mix = At(20, 30);
  EXPECT_NE(mix, Colour(40));
  EXPECT_NE(mix, Colour(16));
  EXPECT_EQ(At(9, 19), Colour(16));
}

// Enlarged (scale 2): the frame is stretched into the work surface first and
// the effect blit takes it from there, with pixel amounts doubled.
TEST_P(FxDrawPixels, EnlargedGoesThroughTheWorkSurface) {
  UseEffects({{1, {10, 0, 30, 0, 0}}, {1, {10, 3, 30, 0, 0}}});
  DDSURFACEDATA& work = g_Surfaces[g_StageDraw.m_nWork];
  testing_support::MakeSurface(&work, 128, 128, 0);
  c.chara.m_Def.m_cScale = 2;
  // The drawn size is the base size of 32 times the scale of 2; the base size stays as it was. At
  // (8, 8) the frame covers 8 to 71 on both axes.
  c.chara.m_nGfxW = c.chara.m_nGfxH = 64;
  c.chara.m_rcScreen.m_nLeft = c.chara.m_rcScreen.m_nTop = 8;
  c.chara.m_Effect.Start(1, 0, 0);  // 破裂 at 0: the enlarged frame itself
  Draw();
  // The 2 x 2 corner is now 4 x 4 and covers 8 to 11, so 11 is its last pixel and 12 the first of
  // the fill.
  EXPECT_EQ(At(11, 11), Colour(41));
  EXPECT_EQ(At(12, 12), Colour(40));
  EXPECT_EQ(At(71, 71), Colour(40));
  EXPECT_EQ(At(72, 72), Colour(16));
  DDBoxFill(&m_Target, 0, 0, 80, 80, 16);
  // The distance 3 doubles to 6, so the top left quadrant starts at 2. Target pixel 8 then shows
  // frame pixel 6, which is past the 4-pixel corner and has the fill colour. The opposite quadrant
  // reaches 71 + 6 = 77 and still fits the target of 80.
  c.chara.m_Effect.Start(2, 0, 0);  // 破裂 at 3: quadrants 6 pixels out
  Draw();
  EXPECT_EQ(At(8 - 6, 8 - 6), Colour(41));
  EXPECT_EQ(At(8, 8), Colour(40));
  DDReleaseSurface(&work);
}

// An effect animation draws the cell of its current frame (frame x width
// across), copied at its size or stretched when enlarged.
TEST_P(FxDrawPixels, EffectObjectDrawsItsFrameCell) {
  g_Database.m_vEffect.assign(2, cEffectDef());
  cEffectDef& def = g_Database.m_vEffect[1];
  def.m_nWidth = def.m_nHeight = 16;
  def.m_vFrame.assign(2, cEffectFrame());
  def.m_vFrame[1].m_nImage = 1;
  UseEffects({});
  g_EffectSurfaces.resize(2);
  for (DDSURFACEDATA& sheet : g_EffectSurfaces) {
    // Each sheet holds two 16-pixel cells, the left in colour 40 and the right in 41, so frame 1
    // is read from x = 1 x 16 and shows as 41.
    testing_support::MakeSurface(&sheet, 32, 16, 40);
    DDBoxFill(&sheet, 16, 0, 16, 16, 41);
  }
  // The first object has the size of its cell and is copied to 10 to 25; the second is twice as
  // large and is stretched over 40 to 71.
  cEffectObj plain(1, 10, 10, 16, 16, 0, 0), big(1, 40, 40, 32, 32, 0, 0);
  plain.Draw(&m_Target, 0);
  EXPECT_EQ(At(10, 10), Colour(40));
  EXPECT_EQ(At(25, 25), Colour(40));
  EXPECT_EQ(At(26, 26), Colour(16));
  // Drawing also advances the animation: these five and the draw above make six, and the sixth
  // already paints the next frame.
  for (int i = 0; i < 5; ++i) plain.Draw(&m_Target, 0);
  EXPECT_EQ(At(10, 10), Colour(41));  // frame 1 after 6 ticks
  big.Draw(&m_Target, 0);
  EXPECT_EQ(At(40, 40), Colour(40));
  EXPECT_EQ(At(71, 71), Colour(40));
  EXPECT_EQ(At(72, 72), Colour(16));
  // The list is global, so the sheets are released while their descriptors still exist and the
  // list is then emptied for the tests that follow.
  for (DDSURFACEDATA& sheet : g_EffectSurfaces) DDReleaseSurface(&sheet);
  g_EffectSurfaces.clear();
}

// Runs each pixel test twice, once for each value of the flag; the recorded tests run once, as
// their doubles draw nothing.
INSTANTIATE_TEST_SUITE_P(BackEnds, FxDrawPixels, ::testing::Bool());

}  // namespace
