// Screen effects drawn over a small synthetic frame: colour 5 everywhere and
// a 40 x 40 box of colour 9 at (100, 100). Each case says where the box must
// land, worked out by hand from the effect's parameters; uncovered parts of
// the screen show colour 16.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "objects/fx/screen_effect.h"
#include "stage/screen_effect_draw.h"
#include "stage/stage.h"
#include "support/graphics_fixture.h"

using testing_support::GraphicsMode;

namespace {

constexpr int kBack = 5, kBox = 9, kFill = 16;

class ScreenEffectTest : public testing_support::GraphicsTest, public ::testing::WithParamInterface<GraphicsMode> {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(Start(GetParam()));
    for (int e : {kScreenFxWork1, kScreenFxWork2, kScreenFxZoomWork})
      ASSERT_TRUE(DDCreateSurface(&g_Surfaces[e], e == kScreenFxZoomWork ? 1024 : 640,
                                  e == kScreenFxZoomWork ? 1024 : 480, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    Paint();
  }
  void TearDown() override {
    for (int e : {kScreenFxWork1, kScreenFxWork2, kScreenFxZoomWork}) DDReleaseSurface(&g_Surfaces[e]);
    GraphicsTest::TearDown();
  }
  static void Paint() {
    DDFillSurface(&BackBuffer, kBack);
    DDBoxFill(&BackBuffer, 100, 100, 40, 40, kBox);
  }
  // The palette index shown at (x, y): the test palette's red channel is the index.
  int Index(int x, int y) {
    if (DDSet.nBpp == 8) return static_cast<int>(BackBuffer.Pixels()->GetPixel(x, y));
    return static_cast<int>(Pixel(&BackBuffer, x, y) >> 16 & 0xFF);
  }
  struct Probe {
    int x, y, index;
  };
  void Expect(std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) EXPECT_EQ(Index(p.x, p.y), p.index) << "at " << p.x << "," << p.y;
  }
  // An effect of a kind with its duration and parameters, at value t.
  static cScreenEffect Effect(int kind, int d, int p1, int p2, int p3, int p4, double t) {
    cScreenEffect fx;
    fx.m_nIndex = 1;
    fx.m_nKind = kind;
    const int params[5] = {d, p1, p2, p3, p4};
    for (int i = 0; i < 5; ++i) fx.m_nParam[i] = params[i];
    fx.m_nTime = d;
    fx.m_dValue = t;
    if (cScreenEffect::KindCountsTime(kind)) {
      fx.m_dStep = 1.0 / 6.0;
    } else {
      fx.m_nStart = p1;
      fx.m_nEnd = p2;
      fx.m_dStep = 1.0;
    }
    return fx;
  }
  cScreenFxFrame m_frame;
};

// Move from (0, 0) to (100, -60) over 1 s: half way the frame stands at
// (50, -30); a duration of 0 draws the end point.
TEST_P(ScreenEffectTest, MoveStandsAtItsShareOfTheWay) {
  cScreenEffect fx = Effect(1, 10, 0, 0, 100, -60, 5.0);
  EXPECT_EQ(DrawScreenEffectKind(fx, 0, m_frame), 0);
  Expect({{150, 70, kBox}, {149, 70, kBack}, {189, 109, kBox}, {190, 109, kBack}, {49, 0, kFill}, {50, 0, kBack},
          {320, 449, kBack}, {320, 450, kFill}});
  EXPECT_DOUBLE_EQ(fx.m_dValue, 5.0 + 1.0 / 6.0);

  Paint();
  cScreenEffect atOnce = Effect(1, 0, 0, 0, 100, -60, 0.0);
  DrawScreenEffectKind(atOnce, 0, m_frame);
  Expect({{200, 40, kBox}, {199, 40, kBack}, {99, 0, kFill}, {100, 0, kBack}});
}

// Zoom at 640 leaves the frame as it is; at 320 the whole frame is shown half
// size in the middle (160, 120, 320 x 240); at 1280 the quarter around the
// centre (clamped into the screen) fills it.
TEST_P(ScreenEffectTest, ZoomShowsTheFrameUnchangedSmallerOrLarger) {
  cScreenEffect same = Effect(11, 10, 640, 640, 0, 0, 640);
  DrawScreenEffectKind(same, 0, m_frame);
  Expect({{0, 0, kBack}, {100, 100, kBox}, {139, 139, kBox}, {140, 140, kBack}, {639, 479, kBack}});

  Paint();
  cScreenEffect smaller = Effect(11, 10, 320, 320, 0, 0, 320);
  DrawScreenEffectKind(smaller, 0, m_frame);
  Expect({{159, 119, kFill}, {161, 121, kBack}, {211, 171, kBox}, {228, 188, kBox}, {232, 192, kBack},
          {478, 358, kBack}, {481, 361, kFill}});

  Paint();
  cScreenEffect larger = Effect(11, 10, 1280, 1280, 0, 0, 1280);
  m_frame.centreX = m_frame.centreY = 120;  // source (0, 0, 320, 240)
  DrawScreenEffectKind(larger, 0, m_frame);
  Expect({{198, 198, kBack}, {202, 202, kBox}, {277, 277, kBox}, {282, 282, kBack}});
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenEffectTest,
                         ::testing::Values(GraphicsMode{1, 32, 1}, GraphicsMode{0, 32, 1}, GraphicsMode{0, 8, 0}),
                         testing_support::ModeNames());

// The cases below draw alike on every back end: Direct3D at 32 bits.
class ScreenEffect32 : public ScreenEffectTest {};

// Band count 0 is taken as 2: rows 0..239 move right by t, rows 240..479 left.
TEST_P(ScreenEffect32, SplitBelowTwoBandsUsesTwo) {
  cScreenEffect fx = Effect(4, 10, 20, 40, 0, 0, 20);
  DrawScreenEffectKind(fx, 0, m_frame);
  Expect({{19, 105, kFill}, {20, 105, kBack}, {119, 105, kBack}, {120, 105, kBox}, {159, 105, kBox},
          {160, 105, kBack}, {619, 300, kBack}, {620, 300, kFill}});
}

// Mosaic cells take their top-left pixel: with cell 8 the box's cells from 96
// and 104 show the cell at 96 (background) and 104 (box); a cell below 1 is 1.
TEST_P(ScreenEffect32, MosaicTakesEachCellsCornerAndCellZeroIsOne) {
  cScreenEffect fx = Effect(13, 10, 8, 8, 0, 0, 8);
  DrawScreenEffectKind(fx, 0, m_frame);
  Expect({{100, 100, kBack}, {103, 103, kBack}, {104, 104, kBox}, {135, 135, kBox}, {136, 136, kBox},
          {143, 143, kBox}, {144, 144, kBack}});

  Paint();
  cScreenEffect zero = Effect(13, 10, 0, 0, 0, 0, 0);
  DrawScreenEffectKind(zero, 0, m_frame);
  Expect({{99, 99, kBack}, {100, 100, kBox}, {139, 139, kBox}, {140, 140, kBack}});
}

// Shake of amplitude 8, 2 shakes over 0.6 s: s = 4 x 2 x 8 / 36 per frame, so
// the frames are drawn at offsets 0, 1 (1.78), 3 (3.56), 5 (5.33); the last one
// held keeps its offset and clock.
TEST_P(ScreenEffect32, ShakeSwingsByItsStepAndHoldKeepsIt) {
  cScreenEffect fx = Effect(2, 6, 8, 2, 0, 0, 0);
  const int offsets[] = {0, 1, 3, 5};
  for (int i = 0; i < 4; ++i) {
    const int offset = offsets[i];
    SCOPED_TRACE(offset);
    Paint();
    const double shake = fx.m_dShake, value = fx.m_dValue;
    DrawScreenEffectKind(fx, i == 3 ? 1 : 0, m_frame);
    Expect({{99 + offset, 120, kBack}, {100 + offset, 120, kBox}});
    if (offset > 0) Expect({{offset - 1, 300, kFill}, {offset, 300, kBack}});
    if (i == 3) {
      EXPECT_EQ(fx.m_dShake, shake);
      EXPECT_EQ(fx.m_dValue, value);
    }
  }
}

// Amplitude 0 keeps the picture in place and still lasts its duration: 0.6 s
// is 36 frames, and the frame that passes the end finishes it.
TEST_P(ScreenEffect32, ShakeOfAmplitudeZeroKeepsThePictureForItsDuration) {
  cScreenEffect fx = Effect(3, 6, 0, 4, 0, 0, 0);
  int frames = 0;
  while (!DrawScreenEffectKind(fx, 0, m_frame) && frames < 100) {
    ++frames;
    Paint();
  }
  EXPECT_GE(frames + 1, 36);
  EXPECT_LE(frames + 1, 43);
  Expect({{99, 99, kBack}, {100, 100, kBox}, {139, 139, kBox}, {140, 140, kBack}, {0, 0, kBack}, {639, 479, kBack}});
}

// The wave's phase runs 0..359 and wraps; the blink toggles its phase every P1
// frames and draws the backgrounds while the phase is 0; hold stops both.
TEST_P(ScreenEffect32, WavePhaseAndBlinkCounterAdvanceUnlessHeld) {
  cScreenEffect wave = Effect(6, 10, 4, 8, 2, 8, 4);
  wave.m_nPosX = 358;
  DrawScreenEffectKind(wave, 1, m_frame);
  EXPECT_EQ(wave.m_nPosX, 358);
  EXPECT_EQ(wave.m_dValue, 4);
  DrawScreenEffectKind(wave, 0, m_frame);
  DrawScreenEffectKind(wave, 0, m_frame);
  EXPECT_EQ(wave.m_nPosX, 0);
  EXPECT_EQ(wave.m_dValue, 6);

  cScreenEffect blink = Effect(8, 10, 2, 0, 0, 0, 0);
  int drawn = 0;
  m_frame.drawBackgrounds = [&drawn] { ++drawn; };
  std::vector<int> phases;
  for (int i = 0; i < 5; ++i) {
    DrawScreenEffectKind(blink, 0, m_frame);
    phases.push_back(blink.m_nPhase);
  }
  EXPECT_EQ(phases, (std::vector<int>{0, 1, 1, 0, 0}));
  EXPECT_EQ(drawn, 3);  // frames 1, 2 and 5
  DrawScreenEffectKind(blink, 1, m_frame);
  EXPECT_EQ(blink.m_nCounter, 1);
  EXPECT_EQ(blink.m_nPhase, 0);
}

// The stage ends a finished effect (its number becomes 0); kind 0 never ends.
TEST_P(ScreenEffect32, TheStageEndsAFinishedEffectAndKeepsKindZero) {
  cStage stage;
  stage.m_ScreenEffect = Effect(9, 0, 10, 10, 0, 0, 10);
  stage.m_ScreenEffect.m_dStep = 1;
  stage.DrawScreenEffect(1);
  EXPECT_EQ(stage.m_ScreenEffect.m_nIndex, 1);
  stage.DrawScreenEffect(0);
  EXPECT_EQ(stage.m_ScreenEffect.m_nIndex, 0);

  stage.m_ScreenEffect = Effect(0, 0, 0, 0, 0, 0, 0);
  for (int i = 0; i < 10; ++i) stage.DrawScreenEffect(0);
  EXPECT_EQ(stage.m_ScreenEffect.m_nIndex, 1);
}

INSTANTIATE_TEST_SUITE_P(D3D, ScreenEffect32, ::testing::Values(GraphicsMode{1, 32, 1}), testing_support::ModeNames());

}  // namespace
