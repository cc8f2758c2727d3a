#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/text/text_font.h"
#include "support/kept_name.h"
#include "support/temp_dir.h"
#include "support/test_font.h"

using namespace testing_support;

namespace {

// An ink bitmap the spans are painted into.
struct Canvas {
  int width, height;
  std::vector<uint8_t> ink;
  Canvas(int w, int h) : width(w), height(h), ink(size_t(w) * h, 0) {}
  bool At(int x, int y) const { return ink[size_t(y) * width + x]; }
  int Count() const {
    int n = 0;
    for (uint8_t v : ink) n += v;
    return n;
  }
  static void Sink(void* ctx, int x, int y, int length) {
    auto* self = static_cast<Canvas*>(ctx);
    for (int i = 0; i < length; ++i) {
      ASSERT_TRUE(x + i >= 0 && x + i < self->width && y >= 0 && y < self->height)
          << "ink outside the canvas at " << x + i << "," << y;
      self->ink[size_t(y) * self->width + x + i] = 1;
    }
  }
};

TEST(Cp932Test, CharactersBecomeCodePointsOfTheWindowsCodePage) {
  struct Case {
    const char* bytes;
    int avail;
    uint32_t code;
    int used;
  } cases[] = {
      {"A", 1, 0x41, 1},
      {"\\", 1, 0x5C, 1},        // backslash, not the yen sign
      {"~", 1, 0x7E, 1},         // tilde, not the overline
      {"\xB1", 1, 0xFF71, 1},    // half-width katakana
      {"\x82\xA0", 2, 0x3042, 2},  // あ
      {"\x81\x60", 2, 0xFF5E, 2},  // the wave dash of the Windows code page
      {"\x87\x40", 2, 0x2460, 2},  // NEC extension: circled one
      {"\x82\xA0", 1, 0, 1},       // a lead byte cut off by the end of the text
      {"\x82\x0A", 2, 0, 1},       // a lead byte before a byte that cannot trail
  };
  for (const Case& c : cases) {
    int used = 0;
    EXPECT_EQ(plat::Cp932CharToUnicode(c.bytes, c.avail, &used), c.code) << c.bytes;
    EXPECT_EQ(used, c.used) << c.bytes;
  }
  EXPECT_EQ(plat::Cp932TextToUtf8("\x82\xA0" "A", 3), reinterpret_cast<const char*>(u8"あA"));
}

TEST(FontFaceTest, JapaneseGothicFacesMapToTheIpaFaces) {
  plat::FaceMatch fixed = plat::MatchFontFace("ＭＳ ゴシック");
  EXPECT_EQ(fixed.family, "IPAGothic");
  EXPECT_FALSE(fixed.fallback);
  plat::FaceMatch proportional = plat::MatchFontFace("ＭＳ Ｐゴシック");
  EXPECT_EQ(proportional.family, "IPAPGothic");
  EXPECT_FALSE(proportional.fallback);
  EXPECT_NE(fixed.file, proportional.file);

  plat::FaceMatch missing = plat::MatchFontFace("NoSuchFaceAnywhere");
  EXPECT_TRUE(missing.fallback);
  EXPECT_EQ(missing.family, "IPAGothic");
  EXPECT_EQ(missing.file, fixed.file);
}

// Matches asked while fontconfig's configuration is still being read on the
// preparing thread wait for it and find the same faces.
TEST(FontFacePreparationTest, MatchesDuringThePreparationWaitAndFindTheFaces) {
  plat::PrepareFontMatching();
  std::vector<plat::FaceMatch> found(3);
  std::vector<std::thread> askers;
  for (plat::FaceMatch& match : found) askers.emplace_back([&match] { match = plat::MatchFontFace("ＭＳ ゴシック"); });
  for (std::thread& t : askers) t.join();
  plat::PrepareFontMatching();  // once only: nothing more happens
  for (const plat::FaceMatch& match : found) {
    EXPECT_EQ(match.family, "IPAGothic");
    EXPECT_FALSE(match.fallback);
    EXPECT_EQ(match.file, found[0].file);
  }
}

TEST(FontFaceTest, RegisteredFontIsFoundByFamily) {
  TempDir dir;
  std::string file = InstallTestFont(dir.path());
  plat::FaceMatch match = plat::MatchFontFace(kTestFontFamily);
  EXPECT_EQ(match.file, file);
  EXPECT_FALSE(match.fallback);
  EXPECT_FALSE(plat::RegisterFontFile((dir.path() / "absent.bdf").string().c_str()));
}

TEST(TextFontTest, TestFontDrawsItsExactPixelsAndExtents) {
  TempDir dir;
  InstallTestFont(dir.path());
  auto font = plat::TextFont::Create(kTestFontFamily, 10, 0);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Height(), 10);
  EXPECT_EQ(font->Ascent(), 8);

  struct Extent {
    const char* text;
    int cx;
  } extents[] = {{"", 0}, {"A", 8}, {"AB", 16}, {"Aあ", 18}, {"\xB1", 8}, {"A B", 24}};
  for (const Extent& e : extents) {
    plat::TextExtent got = font->Measure(e.text, int(std::strlen(e.text)));
    EXPECT_EQ(got.cx, e.cx) << e.text;
    EXPECT_EQ(got.cy, 10) << e.text;
  }

  Canvas canvas(40, 16);
  const char* text = "Aあ";
  EXPECT_EQ(font->Draw(3, 2, text, int(std::strlen(text)), Canvas::Sink, &canvas), 3 + 18);
  int inked = 0;
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      bool expected = TestGlyphInk('A', x - 3, y - 2) || TestGlyphInk(0x3042, x - 11, y - 2);
      ASSERT_EQ(canvas.At(x, y), expected) << x << "," << y;
      inked += expected;
    }
  }
  EXPECT_GT(inked, 20);
}

// A file's name with a character that has no exact Shift-JIS form is kept in
// its UTF-8 bytes, which also read as Shift-JIS ("a〜b" as "a縲彙", the 'b'
// taken into a pair; "a¢b" as four half-width katakana): the font measures and
// draws it as its own three characters, and the Shift-JIS text after it as
// Shift-JIS.
TEST(TextFontTest, AKeptNameIsMeasuredAndDrawnAsItsOwnCharacters) {
  TempDir dir;
  InstallTestFont(dir.path());
  auto font = plat::TextFont::Create(kTestFontFamily, 10, 0);
  ASSERT_TRUE(font);
  const struct {
    const char8_t* name;
    uint32_t code;
  } cases[] = {{u8"a\u301Cb", 0x301C}, {u8"a\u2016b", 0x2016}, {u8"a\u00A2b", 0x00A2}};
  for (const auto& c : cases) {
    const std::string name = reinterpret_cast<const char*>(c.name);
    SCOPED_TRACE(name);
    const std::string text = ListedKeptName(dir.path() / "names", name) + "\x82\xA0";  // and あ
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(font->Measure(text.data(), int(text.size())).cx, 8 + 10 + 8 + 10);

    Canvas canvas(48, 12);
    EXPECT_EQ(font->Draw(1, 1, text.data(), int(text.size()), Canvas::Sink, &canvas), 1 + 36);
    for (int y = 0; y < canvas.height; ++y)
      for (int x = 0; x < canvas.width; ++x) {
        const bool expected = TestGlyphInk('a', x - 1, y - 1) || TestGlyphInk(c.code, x - 9, y - 1) ||
                              TestGlyphInk('b', x - 19, y - 1) || TestGlyphInk(0x3042, x - 27, y - 1);
        ASSERT_EQ(canvas.At(x, y), expected) << x << "," << y;
      }
  }
}

TEST(TextFontTest, GlyphsTheFaceHolds) {
  TempDir dir;
  InstallTestFont(dir.path());
  auto font = plat::TextFont::Create(kTestFontFamily, 10, 0);
  ASSERT_TRUE(font);
  struct Case {
    const char* text;
    int count;
    bool glyph;
  } cases[] = {
      {"A", 1, true},          {"\xB1", 1, true},   // printable ASCII, half-width katakana
      {"\x82\xA0", 2, true},   // あ
      {"\x82", 1, false},       // a lone lead byte
      {"\x1F", 1, false},       // a control code the face lacks
      {"\x88\x9F", 2, false},  // a kanji the face lacks
      {"", 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(font->HasGlyph(c.text, c.count), c.glyph) << c.text;
}

TEST(TextFontTest, JapaneseFontDrawsHiraganaMonochromeInsideItsCell) {
  auto font = plat::TextFont::Create("ＭＳ ゴシック", 16, 0);
  ASSERT_TRUE(font);
  const char* text = "はじめから";
  const int length = int(std::strlen(text));
  ASSERT_EQ(length, 10);
  plat::TextExtent extent = font->Measure(text, length);
  EXPECT_EQ(extent.cx, 80);
  EXPECT_EQ(extent.cy, 16);
  EXPECT_EQ(font->Measure("AB", 2).cx, 16);  // half-width glyphs are half as wide

  Canvas canvas(80, 16);
  font->Draw(0, 0, text, length, Canvas::Sink, &canvas);
  // Every one of the five characters leaves ink in its own 16-pixel cell.
  for (int i = 0; i < 5; ++i) {
    int cellInk = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = i * 16; x < i * 16 + 16; ++x) cellInk += canvas.At(x, y);
    EXPECT_GT(cellInk, 10) << "character " << i;
  }
}

}  // namespace
