// The Direct3D-style device: pipeline formulas, quads, fill rule, presents.
#include <gtest/gtest.h>

#include "platform/video/d3d_device.h"
#include "platform/video/d3d_raster.h"
#include "platform/video/presenter.h"

using namespace plat;

TEST(D3DPipeline, StageOperationsAndBlend) {
  PipelineState s;
  struct Case {
    uint32_t op, arg1, arg2, texel, diffuse, expect;
  } cases[] = {
      {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFF8040FF, 0xFF808080, 0xFF402080},
      {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFF123456, 0xFF000000, 0xFF123456},
      {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFF123456, 0xFF654321, 0xFF654321},
      {D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFFF01010, 0xFF201010, 0xFFFF2020},
      {D3DTOP_BLENDDIFFUSEALPHA, D3DTA_TEXTURE, D3DTA_TFACTOR, 0xFFFF0000, 0xFF000000, 0xFFFF0000},
  };
  for (const Case& c : cases) {
    s.colorOp = c.op, s.colorArg1 = c.arg1, s.colorArg2 = c.arg2;
    s.alphaOp = D3DTOP_SELECTARG1, s.alphaArg1 = D3DTA_TEXTURE;
    EXPECT_EQ(ShadePixel(s, c.texel, c.diffuse), c.expect) << c.op;
  }
  s.blend = true, s.srcBlend = D3DBLEND_SRCALPHA, s.destBlend = D3DBLEND_INVSRCALPHA;
  // 50% red over blue: each channel div255(src*128 + dst*127); alpha div255(128*128 + 255*127) = 191.
  EXPECT_EQ(BlendPixel(s, 0x80FF0000, 0xFF0000FF), 0xBF80007F);
  EXPECT_EQ(BlendPixel(s, 0x00FF0000, 0xFF0000FF), 0xFF0000FF);  // alpha 0 keeps the destination
  EXPECT_EQ(BlendPixel(s, 0xFF00FF00, 0x000000FF), 0xFF00FF00);
}

namespace {
D3DVertex V(float x, float y, float u, float v, uint32_t c = 0xFFFFFFFF) { return {x, y, 0, 1, c, u, v}; }

// Quad over pixels [x, x + w) x [y, y + h) showing texels [sx, sx + sw) of a tw-wide texture.
void Quad(D3DVertex* q, float x, float y, float w, float h, float sx, float sy, float sw, float sh, float tw, float th) {
  q[0] = V(x - .5f, y - .5f, sx / tw, sy / th);
  q[1] = V(x - .5f, y + h - .5f, sx / tw, (sy + sh) / th);
  q[2] = V(x + w - .5f, y - .5f, (sx + sw) / tw, sy / th);
  q[3] = V(x + w - .5f, y + h - .5f, (sx + sw) / tw, (sy + sh) / th);
}

Surface Texture4x1() {
  Surface t(4, 1, PixelFormat::A8R8G8B8);
  const uint32_t px[] = {0xFF000001, 0xFF000002, 0x00000003, 0xFF000004};
  for (int x = 0; x < 4; ++x) t.SetPixel(x, 0, px[x]);
  return t;
}
}  // namespace

TEST(D3DRaster, QuadsCopyMirrorStretchAndClip) {
  PipelineState s;
  s.blend = true, s.srcBlend = D3DBLEND_SRCALPHA, s.destBlend = D3DBLEND_INVSRCALPHA;
  Surface tex = Texture4x1();
  struct Case {
    float x, w, sx, sw;
    uint32_t expect[6];  // low byte of target columns 0..5 (0xEE: untouched)
  } cases[] = {
      {1, 4, 0, 4, {0xEE, 1, 2, 0xEE, 4, 0xEE}},    // plain copy; the alpha-0 texel leaves the target
      {0, 4, 4, -4, {4, 0xEE, 2, 1, 0xEE, 0xEE}},   // mirrored
      {0, 2, 0, 4, {2, 4, 0xEE, 0xEE, 0xEE, 0xEE}}, // halved: texel floor((2j + 1) * 4 / 4)
      {0, 8, 0, 4, {1, 1, 2, 2, 0xEE, 0xEE}},       // doubled
      {-2, 4, 0, 4, {0xEE, 4, 0xEE, 0xEE, 0xEE, 0xEE}},  // clipped at the left edge
      {4, 4, 0, 4, {0xEE, 0xEE, 0xEE, 0xEE, 1, 2}},      // clipped at the right edge
  };
  for (const Case& c : cases) {
    Surface target(6, 1, PixelFormat::X8R8G8B8);
    for (int x = 0; x < 6; ++x) target.SetPixel(x, 0, 0xFF0000EE);
    D3DVertex q[4];
    Quad(q, c.x, 0, c.w, 1, c.sx, 0, c.sw, 1, 4, 1);
    RasterPrimitives(s, target, &tex, D3DPT_TRIANGLESTRIP, q, 2);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(target.GetPixel(x, 0) & 0xFF, c.expect[x]) << c.x << "," << c.sw << " @" << x;
  }
}

TEST(D3DRaster, GeneralTrianglesAgreeWithTheQuadPathAndShareEdges) {
  // A quad drawn as a triangle list (general path) covers each pixel once, like the strip.
  PipelineState s;
  s.colorOp = D3DTOP_SELECTARG2, s.colorArg2 = D3DTA_DIFFUSE, s.alphaOp = D3DTOP_SELECTARG2, s.alphaArg2 = D3DTA_DIFFUSE;
  s.blend = true, s.srcBlend = D3DBLEND_ONE, s.destBlend = D3DBLEND_ONE;  // additive: overlaps would show
  Surface a(8, 8, PixelFormat::X8R8G8B8), b(8, 8, PixelFormat::X8R8G8B8);
  const uint32_t c = 0xFF101010;
  D3DVertex strip[4] = {V(1.5f, 1.5f, 0, 0, c), V(1.5f, 5.5f, 0, 0, c), V(6.5f, 1.5f, 0, 0, c), V(6.5f, 5.5f, 0, 0, c)};
  D3DVertex list[6] = {strip[0], strip[1], strip[2], strip[1], strip[3], strip[2]};
  list[3].diffuse = 0xFF101011;  // breaks the quad shape check: forces the general path
  RasterPrimitives(s, a, nullptr, D3DPT_TRIANGLESTRIP, strip, 2);
  RasterPrimitives(s, b, nullptr, D3DPT_TRIANGLELIST, list, 2);
  int covered = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint32_t pa = a.GetPixel(x, y) & 0xF0F0F0, pb = b.GetPixel(x, y) & 0xF0F0F0;
      EXPECT_EQ(pa, pb) << x << "," << y;
      EXPECT_TRUE(pa == 0 || pa == 0x101010) << x << "," << y;  // never drawn twice
      covered += pa != 0;
    }
  EXPECT_EQ(covered, 5 * 4);  // pixels 2..6 x 2..5: centres inside [1.5, 6.5) x [1.5, 5.5)
}

TEST(D3DDevice, DrawsOnlyInSceneClearsAndPresents) {
  std::unique_ptr<D3DDevice> dev;
  ASSERT_EQ(D3DDevice::Create(PresentParameters{4, 2, PixelFormat::R5G6B5, false, false}, &dev), D3D_OK);
  D3DVertex q[4];
  Quad(q, 0, 0, 4, 2, 0, 0, 1, 1, 1, 1);
  EXPECT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q), D3DERR_INVALIDCALL);
  Rect r{1, 0, 9, 1};
  ASSERT_EQ(dev->Clear(&r, 0xFFFFFFFF), D3D_OK);  // clipped to the target
  EXPECT_EQ(dev->GetBackBuffer()->GetPixel(0, 0), 0u);
  EXPECT_EQ(dev->GetBackBuffer()->GetPixel(3, 0), 0xFFFFu);
  auto presenter = std::make_shared<NullPresenter>();
  SetPresenter(presenter);
  ASSERT_EQ(dev->Present(), D3D_OK);
  Frame f = presenter->LastFrame();
  EXPECT_EQ(f.At(3, 0), 0xFFFFFFu);
  EXPECT_EQ(f.At(0, 1), 0u);
  dev->SetLost(true);
  EXPECT_EQ(dev->Present(), D3DERR_DEVICELOST);
  SetPresenter(nullptr);
}
