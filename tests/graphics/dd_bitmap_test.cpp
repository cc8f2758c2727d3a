// Bitmap copies, mirrored cells, palette-index maps, reloads and surface lists.
#include <cstring>

#include "graphics/dd_bitmap.h"
#include "graphics/dd_init.h"
#include "graphics/dd_palette.h"
#include "graphics/dd_surface.h"
#include "support/bmp_fixture.h"
#include "support/graphics_fixture.h"

using testing_support::BmpSpec;
using testing_support::GraphicsTest;
using testing_support::MakeBmp;

class DDBitmapTest : public GraphicsTest {};

TEST_F(DDBitmapTest, SixteenBitCopyKeepsOpaquePixelsOffTheTransparentValue) {
  ASSERT_TRUE(Start({0, 16, 0}));
  DDSetTransmit(0, 0, 8);  // packed: blue 8 * 31 / 255 = 0 -> 0x0000
  lpDDCon->cbBmpBlue = 0xFF;  // file pixels of pure blue are the transparent ones
  WriteFile("b.bmp", MakeBmp(BmpSpec{3, 1, 24, false, {}, {0x000000, 0x0000FF, 0x000008}}));
  DDSURFACEDATA sd;
  ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "b.bmp", 1, 16, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(sd.Pixels()->GetPixel(0, 0), 0x0001u);  // black converts to the key: one blue step up
  EXPECT_EQ(sd.Pixels()->GetPixel(1, 0), DDSet.dwTransColor);
  EXPECT_EQ(sd.Pixels()->GetPixel(2, 0), 0x0001u);
  DDReleaseSurface(&sd);
}

TEST_F(DDBitmapTest, EightBitSurfacesTakeIndexesAndRefuseOtherSizes) {
  ASSERT_TRUE(Start({0, 8, 0}));
  BasePalette[40] = {0x11, 0x22, 0x33, 0};
  WriteFile("i.bmp", MakeBmp(BmpSpec{2, 1, 8, false, {0, 0, 0, 0xFFFFFF}, {3, 1}}));
  WriteFile("c.bmp", MakeBmp(BmpSpec{2, 1, 24, false, {}, {0x112233, 0x999999}}));
  DDSURFACEDATA sd;
  ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "i.bmp", 0, 8, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(sd.Pixels()->GetPixel(0, 0), 3u);
  ASSERT_TRUE(CopyBitmap(&sd, "c.bmp", 8, 0, 0, 0));
  EXPECT_EQ(sd.Pixels()->GetPixel(0, 0), 40u);  // colour found in the palette
  EXPECT_EQ(sd.Pixels()->GetPixel(1, 0), 0u);   // no such colour
  WriteFile("big.bmp", MakeBmp(BmpSpec{3, 1, 8, false, {0}, {0, 0, 0}}));
  EXPECT_TRUE(CopyBitmap(&sd, "big.bmp", 8, 0, 0, 0));  // logged, nothing copied
  EXPECT_EQ(sd.Pixels()->GetPixel(0, 0), 40u);
  DDReleaseSurface(&sd);
}

TEST_F(DDBitmapTest, MirroredCellsLeaveTheRemainderOut) {
  // 10 columns with 4-wide cells: two cells mirrored, columns 8 and 9 not copied.
  std::vector<uint32_t> px;
  for (int x = 0; x < 10; ++x) px.push_back(uint32_t(x + 1) << 16);
  WriteFile("m.bmp", MakeBmp(BmpSpec{10, 1, 24, false, {}, px}));
  for (int d3d : {0, 1}) {
    SCOPED_TRACE(d3d);
    ASSERT_TRUE(Start({d3d, 32, d3d}));
    DDSURFACEDATA sd;
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "m.bmp", 1, 32, 0, 0, 0, 0, 4, 0, 0), 0);
    std::string cols;
    for (int x = 0; x < 10; ++x) cols += char('0' + (Pixel(&sd, x, 0) >> 16 & 0xFF) % 10);
    EXPECT_EQ(cols.substr(0, 8), "43218765");
    // DirectDraw leaves the remainder blank; under Direct3D the loaded texture keeps
    // its unmirrored columns there (only a render target is cleared first).
    EXPECT_EQ(cols.substr(8), d3d ? "90" : "00");
    DDReleaseSurface(&sd);
    DDEnd();
  }
}

TEST_F(DDBitmapTest, PaletteIndexMapsMatchPackedColoursAndZeroTheRest) {
  for (int bpp : {16, 32}) {
    SCOPED_TRACE(bpp);
    ASSERT_TRUE(Start({1, bpp, 1}));
    for (auto& e : BasePalette) e = {1, 1, 1, 0};
    BasePalette[5] = {0xF8, 0x08, 0x80, 0};
    BasePalette[6] = {0xF8, 0x08, 0x80, 0};  // the first match wins
    WriteFile("p.bmp", MakeBmp(BmpSpec{3, 1, 24, false, {}, {0xF80880, 0x123456, 0xF80880}}));
    DDSURFACEDATA sd;
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "p.bmp", 1, bpp, 0, 0, 0, 1, 0, 0, 0), 0);
    const uint8_t* map = DDGetPaletteIndexMap(&sd);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map[0], 5);
    EXPECT_EQ(map[1], 0);
    EXPECT_EQ(map[2], 5);
    DDReleaseSurface(&sd);
    EXPECT_EQ(DDGetPaletteIndexMap(&sd), nullptr);
    DDEnd();
  }
}

TEST_F(DDBitmapTest, DirectDraw16PaletteIndexMapComparesRawChannels) {
  ASSERT_TRUE(Start({0, 16, 0}));
  for (auto& e : BasePalette) e = {1, 1, 1, 0};
  BasePalette[7] = {31, 2, 16, 0};  // raw R5G6B5 channels, as this mode keeps them
  // 0xFF0984 converts to (255 * 31 / 255, 9 * 63 / 255, 132 * 31 / 255) = (31, 2, 16).
  WriteFile("p.bmp", MakeBmp(BmpSpec{2, 1, 24, false, {}, {0xFF0984, 0x123456}}));
  DDSURFACEDATA sd;
  ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "p.bmp", 1, 16, 0, 0, 0, 1, 0, 0, 0), 0);
  const uint8_t* map = DDGetPaletteIndexMap(&sd);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map[0], 7);
  EXPECT_EQ(map[1], 0);
  DDReleaseSurface(&sd);
}

TEST_F(DDBitmapTest, ReloadHonoursOptionalEntries) {
  ASSERT_TRUE(Start({1, 32, 1}));
  WriteFile("bmp/ok.bmp", MakeBmp(BmpSpec{2, 2, 24, false, {}, {1, 2, 3, 4}}));
  DDSURFACEDATA table[3];
  cBmpDesc bmps[3];
  bmps[0].Set("bmp\\ok.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  bmps[1].Set("bmp\\missing.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0);
  bmps[2].Set("E", 1, 0, 0, 0, 0, 0, 0, 0, 16, 8);
  DDSet.lpSurfaceTable = table;
  DDSet.lpBmpTable = bmps;
  DDSet.nTableSize = 3;
  const int all[] = {0, 1, 2};
  ASSERT_TRUE(DDReloadSurfaces(table, all, 3));
  EXPECT_EQ(table[0].nWidth, 2);
  EXPECT_EQ(table[1].Pixels(), nullptr);
  EXPECT_EQ(table[2].nWidth, 16);
  EXPECT_TRUE(s_boxes.empty());
  bmps[1].m_bOptional = 0;
  EXPECT_FALSE(DDReloadSurfaces(table, all, 3));
  ASSERT_EQ(s_boxes.size(), 1u);
  EXPECT_EQ(s_boxes[0], "bmp/missing.bmp の読み込みに失敗！");
  DDEnd();  // releases the table while it still exists
  DDSet.lpSurfaceTable = nullptr;
  DDSet.lpBmpTable = nullptr;
}

TEST_F(DDBitmapTest, SurfaceListsGrowWithoutStalePointers) {
  ASSERT_TRUE(Start({1, 32, 1}));
  cVector<DDSURFACEDATA> vec;
  cVector<cBmpDesc> vecBmps;
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(DDAddSurface(vec, vecBmps, 4 + i, 4, 1, 0, 0, 0));
  // The device's surface list still reaches every texture after the vector moved them.
  for (DTDATA* dt : DTSurfaceList()) EXPECT_NE(dt->lpSurface, nullptr);
  DDReleaseSurfaceArray(vec);
  EXPECT_EQ(DTSurfaceList().size(), 2u);  // the virtual back buffer and the work surface

  cList<DDSURFACEDATA> list;
  cList<cBmpDesc> listBmps;
  for (int w : {1, 2, 3}) ASSERT_TRUE(DDListAddSurface(list, listBmps, w, 1, 0, 0, 0, 0));
  ASSERT_TRUE(DDListInsertSurface(list, listBmps, 5, 9, 1, 0, 0, 0, 0));   // past the end: appended
  ASSERT_TRUE(DDListInsertSurface(list, listBmps, -1, 7, 1, 0, 0, 0, 0));  // negative: at the front
  std::string widths;
  for (auto& sd : list) widths += char('0' + sd.nWidth);
  EXPECT_EQ(widths, "71239");
  EXPECT_EQ(listBmps.Count(), 5);
  ASSERT_TRUE(DDListRemoveSurface(list, listBmps, &list.At(1)));
  DDSURFACEDATA stranger;
  EXPECT_FALSE(DDListRemoveSurface(list, listBmps, &stranger));
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(listBmps.Count(), 4);
  DDReleaseSurfaceList(list);
}
