#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/dd_blit.h"
#include "graphics/dd_draw_helpers.h"
#include "graphics/dd_surface.h"
#include "graphics/font.h"
#include "graphics/glyph_cache.h"
#include "support/draw_fixture.h"
#include "support/kept_name.h"
#include "support/temp_dir.h"
#include "support/test_font.h"

using namespace testing_support;

namespace {

constexpr int kInk = 200, kPaper = 3;

class FontTest : public BothBackEnds {
 protected:
  void SetUp() override {
    BothBackEnds::SetUp();
    InstallTestFont(dir.path());
  }
  void TearDown() override {
    DDReleaseSurface(&canvas);
    DDReleaseSurface(&other);
    BothBackEnds::TearDown();
  }
  // The test font, fixed pitch 10 on 16-pixel lines.
  void MakeFont(cFont* font, int cache) {
    font->Create(kTestFontFamily, 0, 10, 10, 16, kInk, 0, nullptr, 1, 240, nullptr, cache);
  }
  bool IsInk(DDSURFACEDATA* sd, int x, int y) { return PixelAt(sd, x, y) == PaletteArgb(kInk); }
  TempDir dir;
  DDSURFACEDATA canvas, other;
};

TEST_P(FontTest, GlyphsLandOnTheAdvanceGridWithTheSingleByteOffset) {
  cFont font;
  MakeFont(&font, 0);
  MakeSurface(&canvas, 64, 40, kPaper, 0);
  font.DrawText(&canvas, 2, 3, "Aあ\nB");
  // A single byte goes advance/8 right and lineHeight/16 - 1 down; a pair at the pen.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 64; ++x) {
      bool expected = TestGlyphInk('A', x - 3, y - 3) || TestGlyphInk(0x3042, x - 12, y - 3) ||
                      TestGlyphInk('B', x - 3, y - 19);
      ASSERT_EQ(IsInk(&canvas, x, y), expected) << x << "," << y;
      if (!expected) {
        ASSERT_EQ(PixelAt(&canvas, x, y), PaletteArgb(kPaper)) << x << "," << y;
      }
    }
  }
}

// A listed file name with 〜 (U+301C), which keeps its UTF-8 bytes: on the
// advance grid it takes a cell for each of its own three characters, cached
// or not ("a縲彙" would take two), and measures so; the text after it keeps
// its place. 〜 sits at the pen, as a double-byte glyph does.
TEST_P(FontTest, AKeptNameTakesACellForEachOfItsCharacters) {
  const std::string text = ListedKeptName(dir.path() / "names", reinterpret_cast<const char*>(u8"a\u301Cb")) + "あ";
  ASSERT_FALSE(HasFailure());
  for (int cache : {0, 1}) {
    SCOPED_TRACE(cache ? "cached" : "direct");
    cFont font;
    MakeFont(&font, cache);
    EXPECT_EQ(font.MeasureText(text.c_str()).cx, 40);
    MakeSurface(&canvas, 64, 20, kPaper, 0);
    font.DrawText(&canvas, 2, 3, text.c_str());
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool expected = TestGlyphInk('a', x - 3, y - 3) || TestGlyphInk(0x301C, x - 12, y - 3) ||
                              TestGlyphInk('b', x - 23, y - 3) || TestGlyphInk(0x3042, x - 32, y - 3);
        ASSERT_EQ(IsInk(&canvas, x, y), expected) << x << "," << y;
      }
    DDReleaseSurface(&canvas);
  }
}

TEST_P(FontTest, CachedTextDrawsTheSamePixelsAsDirectText) {
  cFont direct, cached;
  MakeFont(&direct, 0);
  MakeFont(&cached, 1);
  ASSERT_TRUE(cached.HalfCache() && cached.FullCache());
  // Preloaded (あ ト), added on first use (ド), half-width katakana, a space, a newline.
  const char* text = "AzあトドA\n\xB1 ~0０";
  EXPECT_EQ(cached.FullCache()->Find("ド"), nullptr);
  MakeSurface(&canvas, 120, 40, kPaper, 0);
  MakeSurface(&other, 120, 40, kPaper, 0);
  direct.DrawText(&canvas, 5, 4, text);
  cached.DrawText(&other, 5, 4, text);
  EXPECT_NE(cached.FullCache()->Find("ド"), nullptr);
  int ink = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) {
      ASSERT_EQ(PixelAt(&canvas, x, y), PixelAt(&other, x, y)) << x << "," << y;
      ink += IsInk(&canvas, x, y);
    }
  }
  EXPECT_GT(ink, 100);
  // Drawn again, now all from the cache.
  cached.DrawText(&other, 5, 4, text);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(PixelAt(&canvas, x, y), PixelAt(&other, x, y)) << x << "," << y;
}

// Start-up turns the centring and the shadow after the fonts have filled their
// caches: the glyphs already cached (half-width, preloaded) move as a glyph
// drawn directly does, and so do those added afterwards.
TEST_P(FontTest, CachedGlyphsFollowTheSwitchesTurnedAfterCreation) {
  const struct {
    const char* name;
    bool centring, shadow;
  } kCases[] = {{"centring on", true, true}, {"shadow off", false, false}, {"centring on, shadow off", true, false}};
  const char* text = "AあトドA";  // ド is added on first use
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    cFont direct, cached;
    for (cFont* font : {&direct, &cached}) {
      font->Create(kTestFontFamily, 0, 10, 16, 16, kInk, 1, nullptr, 1, 240, nullptr, font == &cached);
      font->SetCentring(c.centring);
      font->SetShadow(c.shadow);
    }
    ASSERT_NE(cached.FullCache()->Find("ト"), nullptr);
    MakeSurface(&canvas, 96, 16, kPaper, 0);
    MakeSurface(&other, 96, 16, kPaper, 0);
    direct.DrawText(&canvas, 8, 0, text);
    cached.DrawText(&other, 8, 0, text);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 96; ++x) ASSERT_EQ(PixelAt(&canvas, x, y), PixelAt(&other, x, y)) << x << "," << y;
    DDReleaseSurface(&canvas);
    DDReleaseSurface(&other);
  }
}

TEST_P(FontTest, RebuiltCachesDrawTheSame) {
  cFont font;
  MakeFont(&font, 1);
  MakeSurface(&canvas, 64, 20, kPaper, 0);
  MakeSurface(&other, 64, 20, kPaper, 0);
  font.DrawText(&canvas, 0, 0, "Aド");
  DDFillSurface(&font.HalfCache()->m_Surface, 0);
  DDFillSurface(&font.FullCache()->m_Surface, 0);
  font.HalfCache()->m_Surface.bContentsLost = 1;
  font.FullCache()->m_Surface.bContentsLost = 1;
  font.RebuildCaches();
  font.DrawText(&other, 0, 0, "Aド");
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(PixelAt(&canvas, x, y), PixelAt(&other, x, y)) << x << "," << y;
}

TEST_P(FontTest, ReleasedFontIsNewAgainAndCanBeMadeAgain) {
  cFont font;
  MakeFont(&font, 2);
  font.SetCentring(true);
  ASSERT_NE(font.Face(), nullptr);
  ASSERT_NE(font.FullCache(), nullptr);
  ASSERT_EQ(std::count(LiveFonts().begin(), LiveFonts().end(), &font), 1);
  font.Release();
  EXPECT_EQ(font.Face(), nullptr);
  EXPECT_EQ(font.HalfCache(), nullptr);
  EXPECT_EQ(font.FullCache(), nullptr);
  EXPECT_FALSE(font.Centring());
  EXPECT_EQ(font.Advance(), 0);
  EXPECT_EQ(std::count(LiveFonts().begin(), LiveFonts().end(), &font), 0);
  MakeFont(&font, 2);
  EXPECT_NE(font.Face(), nullptr);
  EXPECT_NE(font.FullCache(), nullptr);
  EXPECT_EQ(std::count(LiveFonts().begin(), LiveFonts().end(), &font), 1);
}

// A centred glyph, with its shadow where the back end draws one (Direct3D),
// leaves the spare columns of its 16 x 16 cell split evenly, the odd one on the
// right: the full-width glyph fills its 10 x 10 box, the half-width one keeps a
// column either side of its ink in its 8-pixel advance.
TEST_P(FontTest, CentredGlyphsSplitTheSpareColumnsOfTheirCell) {
  cFont font;
  font.Create(kTestFontFamily, 0, 10, 16, 16, kInk, 1, nullptr, 1, 240, nullptr, 0);
  font.SetCentring(true);
  ASSERT_EQ(font.Shadow(), GetParam());
  for (const char* glyph : {"あ", "A"}) {
    SCOPED_TRACE(glyph);
    MakeSurface(&canvas, 16, 16, kPaper, 0);
    font.DrawText(&canvas, 0, 0, glyph);
    int left = 16, right = -1, top = 16, bottom = -1;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (PixelAt(&canvas, x, y) != PaletteArgb(kPaper))
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    ASSERT_GE(right, 0) << "nothing drawn";
    const int spareLeft = left, spareRight = 15 - right;
    EXPECT_LE(spareLeft, spareRight);
    EXPECT_LE(spareRight, spareLeft + 1);
    if (std::strcmp(glyph, "あ") == 0) {  // its ink is its whole box, so the rows split as the columns do
      EXPECT_LE(top, 15 - bottom);
      EXPECT_LE(15 - bottom, top + 1);
    }
    DDReleaseSurface(&canvas);
  }
}

TEST_P(FontTest, AdvanceZeroLaysTextOutProportionally) {
  cFont font;
  MakeFont(&font, 0);
  EXPECT_EQ(font.MeasureText("iiii").cx, 40);
  font.SetAdvance(0);
  EXPECT_LT(font.MeasureText("iiii").cx, 40);
  font.SetAdvance(10);
  EXPECT_EQ(font.MeasureText("iiii").cx, 40);
}

TEST_P(FontTest, FullWidthCacheSizeByBackEnd) {
  cFont big;
  big.Create(kTestFontFamily, 0, 16, 16, 16, kInk, 0, nullptr, 1, 240, nullptr, 1);
  cFastFont* cache = big.FullCache();
  ASSERT_TRUE(cache);
  if (GetParam()) {
    EXPECT_EQ(cache->m_nCapacity, 32 * 32);
  } else {
    EXPECT_EQ(cache->m_nCapacity, 32 * 30);
  }
  EXPECT_EQ(cache->m_nCount, 258) << "every preload character fits";
  char ch[2] = {'\x88', '\x9F'};
  while (cache->AddChar(ch)) ++ch[1];
  EXPECT_EQ(cache->m_nCount, cache->m_nCapacity);
  EXPECT_EQ(cache->AddChar("ド"), 0);

  cFont noPitch;
  noPitch.Create(kTestFontFamily, 0, 10, 0, 16, kInk, 0, nullptr, 1, 240, nullptr, 1);
  EXPECT_EQ(noPitch.FullCache(), nullptr) << "caches need an advance";
}

TEST_P(FontTest, JapaneseFaceDrawsTitleMenuText) {
  cFont font;
  font.Create("ＭＳ ゴシック", 0, 16, 16, 16, kInk, 1, nullptr, 1, 240, nullptr, 1);
  ASSERT_TRUE(font.Face());
  EXPECT_FALSE(font.Face()->Match().fallback);
  MakeSurface(&canvas, 100, 20, kPaper, 0);
  font.DrawText(&canvas, 0, 0, "はじめから");
  for (int i = 0; i < 5; ++i) {
    int ink = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = i * 16; x < i * 16 + 16; ++x) ink += IsInk(&canvas, x, y);
    EXPECT_GT(ink, 10) << "character " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, FontTest, ::testing::Values(true, false), testing_support::BackEndNames());

class FontMeasureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartGraphics(true);
    InstallTestFont(dir.path());
  }
  void TearDown() override { StopGraphics(); }
  TempDir dir;
};

TEST_F(FontMeasureTest, ExtentsOfLines) {
  cFont fixed, proportional;
  fixed.Create(kTestFontFamily, 0, 10, 10, 16, kInk, 0, nullptr, 1, 240, nullptr, 0);
  proportional.Create(kTestFontFamily, 0, 10, 0, 12, kInk, 0, nullptr, 1, 240, nullptr, 0);
  struct Case {
    const char* text;
    int fixedWidth, propWidth, lines;  // propWidth -1: not checked
  } cases[] = {
      {"", 0, 0, 1},
      {"\n", 0, 0, 2},
      {"AB\nあ", 20, 16, 2},
      {"Aあ", 20, 18, 1},
      {"A\x82", 20, -1, 1},  // a lead byte at the end is a byte of its own
  };
  for (const Case& c : cases) {
    SIZE f = fixed.MeasureText(c.text);
    EXPECT_EQ(f.cx, c.fixedWidth) << c.text;
    EXPECT_EQ(f.cy, 16 * c.lines) << c.text;
    SIZE p = proportional.MeasureText(c.text);
    if (c.propWidth >= 0) {
      EXPECT_EQ(p.cx, c.propWidth) << c.text;
    }
    EXPECT_EQ(p.cy, 12 * c.lines) << c.text;
  }
}

TEST_F(FontMeasureTest, BoxesCentreOnTheBoxImageAndFrameOutside) {
  DDSURFACEDATA box, canvas;
  MakeSurface(&box, 200, 100, 7, 0);
  MakeSurface(&canvas, 400, 200, kPaper, 0);
  cFont font;
  font.Create(kTestFontFamily, 0, 10, 10, 16, kInk, 0, &box, 2, 240, nullptr, 0);
  font.DrawTextInBox(&canvas, 10000, 10000, 0, 0, "AB", 4);
  // Width 4 + 20, height 16, centred on the 200x100 box image: (88, 42).
  EXPECT_EQ(PixelAt(&canvas, 88, 42), PaletteArgb(7));
  EXPECT_EQ(PixelAt(&canvas, 86, 40), PaletteArgb(240));  // frame of 2 outside
  EXPECT_EQ(PixelAt(&canvas, 85, 42), PaletteArgb(kPaper));
  EXPECT_EQ(PixelAt(&canvas, 112, 58), PaletteArgb(240));
  DDReleaseSurface(&box);
  DDReleaseSurface(&canvas);
}

TEST_F(FontMeasureTest, DigitStripFeedsNumbers) {
  cFont font;
  font.Create(kTestFontFamily, 0, 10, 10, 16, kInk, 0, nullptr, 1, 240, nullptr, 1);
  DDSURFACEDATA strip, canvas, direct;
  cBmpDesc desc;
  desc.Set("E", 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0, 0, 0);
  cFontDesc fd{};
  fd.advance = 10;
  fd.lineHeight = 16;
  ASSERT_TRUE(CreateNumberImages(&strip, &desc, 1, &font, &fd));
  EXPECT_EQ(strip.nWidth, 100);
  MakeSurface(&canvas, 80, 16, kPaper, 0);
  MakeSurface(&direct, 80, 16, kPaper, 0);
  DDDrawNumber(&canvas, 0, 0, 10, 16, &strip, 0, 0, 1, 7, 3, 0);  // one digit at x + 20
  font.DrawText(&direct, 20, 0, "7");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_EQ(PixelAt(&canvas, x, y), PixelAt(&direct, x, y)) << x << "," << y;
  DDReleaseSurface(&strip);
  DDReleaseSurface(&canvas);
  DDReleaseSurface(&direct);
}

}  // namespace
