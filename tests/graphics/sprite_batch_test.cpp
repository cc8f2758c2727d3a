#include <gtest/gtest.h>

#include "graphics/dd_blit.h"
#include "graphics/dd_sprite.h"
#include "graphics/dd_surface.h"
#include "support/draw_fixture.h"

using namespace testing_support;

namespace {

class SpriteBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartGraphics(true);
    MakeSurface(&a, 8, 8, 5);
    MakeSurface(&b, 8, 8, 9);
    MakeSurface(&c, 8, 8, 12);
    DDFillSurface(&BackBuffer, 1);
  }
  void TearDown() override {
    DDReleaseSurface(&a);
    DDReleaseSurface(&b);
    DDReleaseSurface(&c);
    StopGraphics();
  }
  // Every blit goes to the same place: the colour left there is the last one drawn.
  void Blit(DDSURFACEDATA* sd, int sx = 0) { DDBlt(&BackBuffer, 0, 0, 4, 4, sd, sx, 0, 1); }
  uint32_t Top() { return PixelAt(&BackBuffer, 1, 1); }
  DDSURFACEDATA a, b, c;
};

TEST_F(SpriteBatchTest, WithoutLayersRecordsDrawInSubmissionOrderAtTheEnd) {
  DDSpriteBegin(0);
  Blit(&a);
  Blit(&b);
  Blit(&a);
  EXPECT_EQ(Top(), PaletteArgb(1)) << "nothing is drawn before the end";
  DDSpriteEnd();
  EXPECT_EQ(Top(), PaletteArgb(5));
  EXPECT_EQ(DDSpriteDepth(), 0);
}

TEST_F(SpriteBatchTest, WithLayersDrawsOfOneImageComeTogether) {
  DDSpriteBegin(1);
  Blit(&a);
  Blit(&b);
  Blit(&a);  // sorted next to the first A: A1 A2 B1
  DDSpriteEnd();
  EXPECT_EQ(Top(), PaletteArgb(9));
}

TEST_F(SpriteBatchTest, RegisteredLayersDrawLastInTheOrderTheyWereRegistered) {
  DDSpriteBegin(1);
  DDSpriteAddLayer(&c);
  DDSpriteAddLayer(&a);
  DDSpriteAddLayer(&c);  // already registered: no new layer
  Blit(&a);
  Blit(&c);
  Blit(&b);
  DDSpriteEnd();
  EXPECT_EQ(Top(), PaletteArgb(5)) << "layer A was registered after layer C";

  // An exact layer only catches its own source position.
  DDFillSurface(&BackBuffer, 1);
  DDSpriteBegin(1);
  DDSpriteAddLayerEx(&a, 4, 0);
  Blit(&a, 4);
  Blit(&b);
  DDSpriteEnd();
  EXPECT_EQ(Top(), PaletteArgb(5));
  DDFillSurface(&BackBuffer, 1);
  DDSpriteBegin(1);
  DDSpriteAddLayerEx(&a, 4, 0);
  Blit(&a, 0);
  Blit(&b);
  DDSpriteEnd();
  EXPECT_EQ(Top(), PaletteArgb(9));
}

TEST_F(SpriteBatchTest, ALayerOfTheSurfaceAlreadyThereMakesAPlainLayerCallDoNothing) {
  DDSpriteBegin(1);
  DDSpriteAddLayerEx(&a, 4, 0);
  DDSpriteAddLayer(&a);  // A has a layer (an exact one): no plain layer is added
  Blit(&a, 0);           // not the exact layer's position: an ordinary draw
  Blit(&b);
  DDSpriteEnd();
  EXPECT_EQ(Top(), PaletteArgb(9));
}

// A list made once registers its surfaces in each batch as the calls one by
// one would: each once, in the order first listed; in a batch that has layers
// already, only the surfaces without one.
TEST_F(SpriteBatchTest, ALayerListRegistersAsTheCallsOneByOne) {
  cSpriteLayers list;
  list.Add(&c);
  list.Add(&a);
  list.Add(&c);
  ASSERT_EQ(list.Surfaces().size(), 2u);
  for (int round = 0; round < 2; ++round) {  // the second batch is a kept one
    DDFillSurface(&BackBuffer, 1);
    DDSpriteBegin(1);
    ASSERT_TRUE(DDSpriteTakesLayers());
    DDSpriteAddLayers(list);
    Blit(&a);
    Blit(&c);
    Blit(&b);
    DDSpriteEnd();
    EXPECT_EQ(Top(), PaletteArgb(5)) << "layer A was registered after layer C";
  }
  DDFillSurface(&BackBuffer, 1);
  DDSpriteBegin(1);
  DDSpriteAddLayerEx(&a, 4, 0);
  DDSpriteAddLayers(list);  // C is added; A has its exact layer
  Blit(&a, 0);
  Blit(&c);
  Blit(&b);
  DDSpriteEnd();
  EXPECT_EQ(Top(), PaletteArgb(12));
  // A batch taken from the kept ones starts without the last one's layers.
  DDFillSurface(&BackBuffer, 1);
  DDSpriteBegin(1);
  Blit(&a);
  Blit(&b);
  DDSpriteEnd();
  EXPECT_EQ(Top(), PaletteArgb(9));
  // No batch, or one without layers, takes none.
  EXPECT_FALSE(DDSpriteTakesLayers());
  DDSpriteBegin(0);
  EXPECT_FALSE(DDSpriteTakesLayers());
  DDSpriteEnd();
}

TEST_F(SpriteBatchTest, InnerBatchDrawsAtItsEndBeforeTheOuterOne) {
  DDSpriteBegin(0);
  Blit(&a);
  DDSpriteBegin(0);
  Blit(&b);
  DDSpriteEnd();
  EXPECT_EQ(Top(), PaletteArgb(9));
  EXPECT_EQ(DDSpriteDepth(), 1);
  DDSpriteEnd();
  EXPECT_EQ(Top(), PaletteArgb(5));

  // Suspended, blits draw at once.
  DDSpriteBegin(0);
  DDSpriteSuspend();
  Blit(&c);
  EXPECT_EQ(Top(), PaletteArgb(12));
  DDSpriteResume();
  Blit(&b);
  EXPECT_EQ(Top(), PaletteArgb(12));
  DDSpriteEnd();
  EXPECT_EQ(Top(), PaletteArgb(9));
}

TEST_F(SpriteBatchTest, AtMostOneHundredBatchesOpen) {
  for (int i = 0; i < 101; ++i) DDSpriteBegin(0);
  EXPECT_EQ(DDSpriteDepth(), 100);
  DDSpriteEnd();
  EXPECT_EQ(DDSpriteDepth(), 99);
}

TEST(SpriteBatchDirectDrawTest, DoesNothingAndBlitsDrawAtOnce) {
  StartGraphics(false);
  DDSURFACEDATA a;
  MakeSurface(&a, 8, 8, 5);
  DDFillSurface(&BackBuffer, 1);
  DDSpriteBegin(1);
  DDSpriteAddLayer(&a);
  EXPECT_EQ(DDSpriteDepth(), 0);
  DDBlt(&BackBuffer, 0, 0, 4, 4, &a, 0, 0, 1);
  EXPECT_EQ(PixelAt(&BackBuffer, 1, 1), PaletteArgb(5));
  DDSpriteEnd();
  DDReleaseSurface(&a);
  StopGraphics();
}

}  // namespace
