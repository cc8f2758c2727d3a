// Fills, the quad batch, pixels and circles.
#include <algorithm>
#include <vector>

#include "graphics/dd_blit.h"
#include "graphics/dd_palette.h"
#include "graphics/dd_surface.h"
#include "platform/video/ddraw_blit.h"

namespace {

// A fill waiting in the batch. The surface is already resolved and the rectangle already clipped,
// so FillQuad checks neither again. The pointer is not owned: the surface must live until
// DDQuadBatchDraw.
struct QuadRecord {
  DDSURFACEDATA* lpSD;
  int x, y, w, h;
  uint32_t color;
};
// Open between DDQuadBatchRelease and DDQuadBatchDraw. Only quad fills wait here; colour-key
// clears and fills of locked surfaces happen at once, ahead of quads queued earlier.
struct QuadBatch {
  std::vector<QuadRecord> records;
  bool open = false;
} g_quads;

// Cuts the rectangle to the surface: x -5 with width 20 becomes x 0 with width 15. When nothing is
// left it returns false and leaves the arguments unchanged.
bool ClipRect(const DDSURFACEDATA* sd, int* x, int* y, int* w, int* h) {
  int l = std::max(*x, 0), t = std::max(*y, 0);
  int r = std::min(*x + *w, sd->nWidth), b = std::min(*y + *h, sd->nHeight);
  if (r <= l || b <= t) return false;
  *x = l, *y = t, *w = r - l, *h = b - t;
  return true;
}

void FillQuad(DDSURFACEDATA* sd, int x, int y, int w, int h, uint32_t color, bool fromBatch) {
  plat::D3DVertex v[4];
  const float l = float(x) - 0.5f, t = float(y) - 0.5f, r = float(x + w) - 0.5f, b = float(y + h) - 0.5f;
  v[0] = {l, t, 0.f, 1.f, color, 0.f, 0.f};
  v[1] = {l, b, 0.f, 1.f, color, 0.f, 0.f};
  v[2] = {r, t, 0.f, 1.f, color, 0.f, 0.f};
  v[3] = {r, b, 0.f, 1.f, color, 0.f, 0.f};
  DDBeginScene();
  if (!DDSetRenderTarget(nullptr, sd)) return;
  if (fromBatch) {
    // Quad batch: the diffuse colour, alpha as it comes (stage 0 has only the diffuse).
    lpDevice->SetTextureStageState(0, plat::D3DTSS_COLOROP, plat::D3DTOP_SELECTARG2);
    lpDevice->SetTextureStageState(0, plat::D3DTSS_COLORARG2, plat::D3DTA_DIFFUSE);
    lpDevice->SetTextureStageState(0, plat::D3DTSS_ALPHAOP, plat::D3DTOP_DISABLE);
    lpDevice->SetTexture(0, WorkSD.lpDT ? WorkSD.lpDT->lpTexture : nullptr);
  } else {
    // A single fill takes colour and alpha from the texture factor, so the vertex colours play no
    // part.
    lpDevice->SetRenderState(plat::D3DRS_TEXTUREFACTOR, color);
    lpDevice->SetTextureStageState(0, plat::D3DTSS_COLOROP, plat::D3DTOP_SELECTARG2);
    lpDevice->SetTextureStageState(0, plat::D3DTSS_COLORARG2, plat::D3DTA_TFACTOR);
    lpDevice->SetTextureStageState(0, plat::D3DTSS_ALPHAOP, plat::D3DTOP_SELECTARG2);
    lpDevice->SetTextureStageState(0, plat::D3DTSS_ALPHAARG2, plat::D3DTA_TFACTOR);
  }
  lpDevice->DrawPrimitiveUP(plat::D3DPT_TRIANGLESTRIP, 2, v);
  // Later drawing expects the default target, so every fill that changed it puts it back.
  DDSetDefaultRenderTarget();
}

// 16-bit value of an ARGB colour, channel by channel (value x maximum / 255).
uint32_t Pack16(uint32_t argb, bool screen565) {
  const DDPIXELSHIFTS& f = pfSurface;
  uint32_t a = argb >> 24, r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
  // Scaling by the maximum keeps the ends exact: 255 gives the maximum, 0 gives 0, and 128 with
  // maximum 31 gives 15.
  uint32_t rr = r * f.nRMax / 255, gg = g * f.nGMax / 255, bb = b * f.nBMax / 255;
  // Green was scaled to the surface format's range; doubling moves a five-bit value into the
  // six-bit field, so 31 becomes 62.
  if (screen565) return rr << 11 | (gg * 2) << 5 | bb;
  return rr << f.nRShift | gg << f.nGShift | bb << f.nBShift | (f.nAMax ? (a * f.nAMax / 255) << f.nAShift : 0);
}

}  // namespace

void DDBoxFill(DDSURFACEDATA* lpSD, int nX, int nY, int nWidth, int nHeight, uint32_t dwPalNum) {
  if (!lpSD) return;
  if (lpDTCon) {
    DDBoxFillRGB(lpSD, nX, nY, nWidth, nHeight, PalNumToRGB(dwPalNum));
    return;
  }
  if (!ClipRect(lpSD, &nX, &nY, &nWidth, &nHeight) || !lpSD->Pixels()) return;
  // The right and bottom edges of the rectangle are exclusive.
  plat::DDrawColorFill(*lpSD->Pixels(), plat::Rect{nX, nY, nX + nWidth, nY + nHeight}, PalNumToRGB(dwPalNum));
}

void DDFillSurface(DDSURFACEDATA* lpSD, uint32_t dwPalNum) {
  if (lpSD) DDBoxFill(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, dwPalNum);
}

void DDBoxFillRGB(DDSURFACEDATA* lpSD, int nX, int nY, int nWidth, int nHeight, uint32_t dwARGB) {
  if (!lpSD || !lpDTCon) return;
  // Resolving comes first, so clipping, the batch record and the comparison with BackBuffer all
  // use the surface really drawn to.
  DDSURFACEDATA* sd = DDResolveAlias(lpSD);
  DDResolveVirtual(&sd);
  DTDATA* dt = sd->lpDT;
  if (!dt || !dt->lpSurface) return;
  if (dt->bRenderTarget) {
    if (!ClipRect(sd, &nX, &nY, &nWidth, &nHeight)) return;
    // The back buffer has a transparent value of its own, separate from the one for other
    // surfaces.
    const uint32_t trans = sd == &BackBuffer ? lpDTCon->dwScreenTransValue : lpDTCon->dwTransValue;
    // The transparent colour has to land in the pixels exactly as given. Clear writes it without
    // blending, which a quad could not promise.
    if (dt->bColorKey && (DDSet.nBpp == 16 || DDSet.nBpp == 32) && dwARGB == trans) {
      DDBeginScene();
      if (!DDSetRenderTarget(nullptr, sd)) return;
      const plat::Rect r{nX, nY, nX + nWidth, nY + nHeight};
      lpDevice->Clear(&r, dwARGB);
      DDSetDefaultRenderTarget();
    } else if (g_quads.open) {
      g_quads.records.push_back({sd, nX, nY, nWidth, nHeight, dwARGB});
    } else {
      FillQuad(sd, nX, nY, nWidth, nHeight, dwARGB, false);
    }
    return;
  }
  // A surface that is no render target cannot take a quad, so its pixels are written one by one
  // under a lock.
  cSurfaceLock lock(sd, DDSet.nBpp);
  if (!lock.IsLocked()) return;
  const bool screen565 = sd == &BackBuffer && lpDTCon->fmtScreen == plat::PixelFormat::R5G6B5;
  // Only 16-bit pixels need packing; other sizes take the ARGB value as it is.
  const uint32_t value = lock.m_nBytes == 2 ? Pack16(dwARGB, screen565) : dwARGB;
  if (!ClipRect(sd, &nX, &nY, &nWidth, &nHeight)) return;
  for (int y = nY; y < nY + nHeight; ++y)
    for (int x = nX; x < nX + nWidth; ++x) plat::WritePixel(lock.Row(y) + x * lock.m_nBytes, lock.m_nBytes, value);
}

void DDFillSurfaceRGB(DDSURFACEDATA* lpSD, uint32_t dwARGB) {
  if (lpSD) DDBoxFillRGB(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, dwARGB);
}

// Empties the batch and opens it for the fills that follow; under DirectDraw it stays closed and
// fills are drawn directly.
void DDQuadBatchRelease() {
  g_quads.records.clear();
  g_quads.open = lpDTCon != nullptr;
}

void DDQuadBatchDraw() {
  g_quads.open = false;
  // Records are drawn in the order they were queued, so later fills cover earlier ones.
  if (lpDTCon)
    for (const QuadRecord& q : g_quads.records) FillQuad(q.lpSD, q.x, q.y, q.w, q.h, q.color, true);
  g_quads.records.clear();
}

void DDPutPixel(DDSURFACEDATA* lpSD, int nX, int nY, uint32_t dwPalNum) {
  if (!lpSD || nX < 0 || nY < 0 || nX >= lpSD->nWidth || nY >= lpSD->nHeight) return;
  // Every pixel goes through the whole fill path, which makes large numbers of them costly.
  DDBoxFill(lpSD, nX, nY, 1, 1, dwPalNum);
}

void DDCircle(DDSURFACEDATA* lpSD, int nCenterX, int nCenterY, int nRadius, uint32_t dwPalNum) {
  if (nRadius < 1) return;
  // Integer circle: d tells whether the next point stays on row y or moves one in. Only one eighth
  // is walked and mirrored eight ways. Radius 3 visits (0,3), (1,3) and (2,2), with d going -3, 3,
  // 5.
  int x = 0, y = nRadius, d = 3 - 2 * nRadius;
  while (x <= y) {
    const int pts[8][2] = {{x, y}, {-x, y}, {x, -y}, {-x, -y}, {y, x}, {-y, x}, {y, -x}, {-y, -x}};
    for (const auto& p : pts) DDPutPixel(lpSD, nCenterX + p[0], nCenterY + p[1], dwPalNum);
    if (d < 0) {
      d += 4 * x + 6;
    } else {
      // Uses y before it is lowered; swapping these two lines would change the curve.
      d += 4 * (x - y) + 10;
      --y;
    }
    ++x;
  }
}
