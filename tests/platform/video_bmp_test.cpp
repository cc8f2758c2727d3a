// BMP decoding: every depth, both row orders, and refusals.
#include <gtest/gtest.h>

#include "platform/video/bmp.h"
#include "platform/video/presenter.h"
#include "support/bmp_fixture.h"
#include "support/temp_dir.h"

using namespace plat;
using testing_support::BmpSpec;
using testing_support::MakeBmp;

namespace {
// The length is passed along with the pointer, so zero bytes inside the data don't end it early.
bool Decode(const std::string& bytes, DibImage* out) {
  return DecodeDib(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
}
}  // namespace

TEST(Bmp, DecodesEachDepthInBothRowOrders) {
  const std::vector<uint32_t> table = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  struct Case {
    int bits;
    // Pixels are palette indices or raw values, left to right from the top row, whichever order
    // the file stores its rows in; expect leaves out the alpha. At 16 bits, 0x4210 has 16 in each
    // five-bit channel, and repeating the top bits below gives 16 * 8 + 16 / 4 = 132, or 0x84.
    std::vector<uint32_t> colors, pixels, expect;
  } cases[] = {
      {1, {0x102030, 0xA0B0C0}, {1, 0, 0, 1, 1, 1}, {0xA0B0C0, 0x102030, 0x102030, 0xA0B0C0, 0xA0B0C0, 0xA0B0C0}},
      {4, table, {3, 2, 1, 0, 1, 2}, {0x0000FF, 0x00FF00, 0xFF0000, 0, 0xFF0000, 0x00FF00}},
      {8, table, {1, 1, 2, 3, 0, 9}, {0xFF0000, 0xFF0000, 0x00FF00, 0x0000FF, 0, 0}},  // index 9: beyond the table
      {16, {}, {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0, 0x4210}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0x848484}},
      {24, {}, {0x123456, 1, 2, 3, 4, 0xFFFFFF}, {0x123456, 1, 2, 3, 4, 0xFFFFFF}},
      {32, {}, {0x123456, 1, 2, 3, 4, 0xFFFFFF}, {0x123456, 1, 2, 3, 4, 0xFFFFFF}},
  };
  for (const Case& c : cases)
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.bits << (topDown ? " top-down" : " bottom-up"));
      BmpSpec layout{3, 2, c.bits, topDown, c.colors, c.pixels};  // odd width: padded rows
      DibImage img;
      ASSERT_TRUE(Decode(MakeBmp(layout), &img));
      EXPECT_EQ(img.width, 3);
      EXPECT_EQ(img.height, 2);
      // Index 4 is column 1 of row 1. Alpha must come out as 0xFF at every depth, even at 32 bits,
      // where the pixels given have a zero top byte.
      for (int i = 0; i < 6; ++i) EXPECT_EQ(img.ArgbAt(i % 3, i / 3), 0xFF000000u | c.expect[i]) << i;
      for (int y = 0; y < 2; ++y) {
        uint32_t row[3];
        img.ArgbRow(y, row);
        for (int x = 0; x < 3; ++x) EXPECT_EQ(row[x], 0xFF000000u | c.expect[y * 3 + x]) << "row " << y << ", " << x;
      }
      // Only depths up to 8 bits hold indices. Pixel 3 starts the second row, so a wrong row order
      // would show here as well.
      if (c.bits <= 8) {
        EXPECT_EQ(img.IndexAt(0, 1), c.pixels[3]);
      }
    }
}

// A loaded bitmap's rows are written into surfaces of every format a row at a
// time; the bytes are those of the pixels written one by one.
TEST(Bmp, ColourRowsBecomePixelRowsOfEachFormat) {
  const std::vector<uint32_t> colours = {0xFF123456, 0x00000000, 0x80FF8040, 0xFFFFFFFF, 0x7F0000FF};
  const int n = int(colours.size());
  for (PixelFormat f : {PixelFormat::I8, PixelFormat::R5G6B5, PixelFormat::X1R5G5B5, PixelFormat::A1R5G5B5,
                        PixelFormat::R8G8B8, PixelFormat::X8R8G8B8, PixelFormat::A8R8G8B8}) {
    SCOPED_TRACE(FormatName(f));
    const int bytes = BytesPerPixel(f);
    // One spare pixel filled with 0xEE follows the row in both buffers, so a write past n pixels
    // makes the comparison fail.
    std::vector<uint8_t> row(size_t(n + 1) * bytes, 0xEE), expected = row;
    for (int i = 0; i < n; ++i) WritePixel(&expected[size_t(i) * bytes], bytes, FromArgb(f, colours[i]));
    FromArgbRow(f, colours.data(), row.data(), n);
    EXPECT_EQ(row, expected);  // the byte after the row untouched
  }
}

TEST(Bmp, RefusesOtherDataAndDamage) {
  // The explicit length of 33 is needed because the literal contains zero bytes: an 8-byte
  // signature plus a 25-byte IHDR chunk.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x06\0\0\0\x1f\x15\xc4\x89", 33);
  std::string good = MakeBmp(BmpSpec{2, 2, 24, false, {}, {1, 2, 3, 4}});
  // Each row is 6 colour bytes and 2 of padding, so losing 3 bytes cuts into a pixel and not just
  // the padding.
  std::string truncated = good.substr(0, good.size() - 3);
  std::string rle = good;
  // The compression field starts 16 bytes into the info header, which follows the 14-byte file
  // header.
  rle[30] = 1;  // BI_RLE8
  DibImage img;
  for (const std::string& bad : {png, truncated, rle, std::string("BM")}) EXPECT_FALSE(Decode(bad, &img));

  testing_support::TempDir dir;
  // The names given to LoadDib below are relative, so the working directory must be the temporary
  // one.
  dir.ChangeInto();
  testing_support::WriteAll(dir.path() / "pic.bmp", png);  // PNG data under a .bmp name
  std::string why;
  EXPECT_FALSE(LoadDib("pic.bmp", &img, &why));
  EXPECT_FALSE(LoadDib("missing.bmp", &img, &why));
  testing_support::WriteAll(dir.path() / "BMP" / "Ok.bmp", good);
  EXPECT_TRUE(LoadDib("BMP\\Ok.bmp", &img, &why)) << why;  // a game path through the file layer
}

TEST(Presenter, NullKeepsLastFrameAndDumpWritesBmp) {
  testing_support::TempDir dir;
  NullPresenter p;
  p.SetDumpFolder(dir.str());
  Surface s(2, 1, PixelFormat::I8);
  auto pal = std::make_shared<Palette>();
  pal->entries[5] = {0x11, 0x22, 0x33, 0};
  s.SetPalette(pal);
  // Pixel 0 is left unset and is expected to come out black in the dump.
  s.SetPixel(1, 0, 5);
  p.Present(FrameFromSurface(s), false);
  EXPECT_EQ(p.LastFrame().At(1, 0), 0x112233u);
  const std::string file = testing_support::ReadAll(dir.path() / "frame_000000.bmp");
  // The headers take 14 + 40 bytes; the single row of two 3-byte pixels is padded from 6 to 8.
  ASSERT_EQ(file.size(), 54u + 8u);
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(file.substr(54, 8), std::string("\0\0\0\x33\x22\x11\0\0", 8));  // BGR, row padded to 8 bytes
}
