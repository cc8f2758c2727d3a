// DDRotateBlt: a turned quad under Direct3D, an inverse-mapped copy on locked surfaces.
#include "graphics/dd_rotate.h"

#include <algorithm>
#include <cmath>

#include "graphics/dd_blit.h"
#include "graphics/dd_effect.h"

using namespace dd_effect;

namespace {

// Writes the four turned corners into the source record's own vertex buffer and draws them as one
// quad. Each path returns true, because false is kept for a failed lock.
bool RotateQuad(DDSURFACEDATA* dst, int x, int y, int w, int h, int px, int py, int angle, DDSURFACEDATA* lpSrcSD,
                DDSURFACEDATA* src, int sx, int sy) {
  DTDATA* dt = src->lpDT;
  if (!dt->bHasVertexBuffer) return true;
  const float a = float(angle * kDegreeToRadian);
  const float s = std::sin(a), c = std::cos(a);
  int sw = w, sh = h;
  // The texture rectangle is adjusted through the caller's descriptor, not the resolved one; the
  // corners below still use the unadjusted w and h.
  DDMirrorSourceRect(lpSrcSD, &sx, &sy, &sw, &sh);
  const float tw = src->nTexWidth > 0 ? float(src->nTexWidth) : 1.f;
  const float th = src->nTexHeight > 0 ? float(src->nTexHeight) : 1.f;
  const float u0 = float(sx) / tw, v0 = float(sy) / th, u1 = float(sx + sw) / tw, v1 = float(sy + sh) / th;
  const struct {
    int cx, cy;
    float u, v;
  } corners[4] = {{-px, -py, u0, v0}, {-px, h - py, u0, v1}, {w - px, -py, u1, v0}, {w - px, h - py, u1, v1}};
  const uint32_t color = lpDTCon->dwDrawColor;
  for (int k = 0; k < 4; ++k) {
    const float cx = float(corners[k].cx), cy = float(corners[k].cy);
    // The half pixel lines texels up with screen pixels in Direct3D 9. As y grows downwards, a
    // positive angle turns clockwise: at 90 degrees the offset (10, 0) becomes (0, 10).
    dt->vertexBuffer[k] = {float(x) - 0.5f + cx * c - cy * s, float(y) - 0.5f + cx * s + cy * c, 0.f, 1.f, color,
                           corners[k].u, corners[k].v};
  }
  if (!BeginQuad(dst)) return true;
  SetStage0(lpDTCon->nColorOp, plat::D3DTA_TEXTURE, plat::D3DTA_DIFFUSE, lpDTCon->nAlphaOp, plat::D3DTA_TEXTURE,
            plat::D3DTA_DIFFUSE);
  DrawQuad(src, src);
  return true;
}

}  // namespace

bool DDRotateBlt(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, int nPivotX, int nPivotY,
                 int nAngle, DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nMode) {
  DDSURFACEDATA* dst = Resolve(lpDstSD);
  DDSURFACEDATA* src = Resolve(lpSrcSD);
  if (!dst || !src || (lpDTCon && (!dst->lpDT || !src->lpDT))) return true;
  if (UseQuad(dst, src))
    return RotateQuad(dst, nX, nY, nWidth, nHeight, nPivotX, nPivotY, nAngle, lpSrcSD, src, nSrcX, nSrcY);

  cSurfaceLock ld(dst, DDSet.nBpp);
  if (!ld.IsLocked()) return false;
  cSurfaceLock ls(src, DDSet.nBpp);
  if (!ls.IsLocked()) return false;
  const int bytes = ld.m_nBytes;
  // Pixels are copied raw, so both surfaces need the same pixel size. Unsupported sizes draw
  // nothing and still return true.
  if (ls.m_nBytes != bytes || (lpDTCon ? bytes == 1 : false) || bytes == 3) return true;

  const double a = nAngle * kDegreeToRadian;
  // Fixed point with 10 fraction bits, where 1024 stands for 1.0: at 45 degrees S and C are both
  // 724.
  const int S = int(std::sin(a) * 1024), C = int(std::cos(a) * 1024);
  const int Si = int(std::sin(-a) * 1024), Ci = int(std::cos(-a) * 1024);
  const int px = nPivotX, py = nPivotY;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  const int cornerX[4] = {0, nWidth - 1, 0, nWidth - 1}, cornerY[4] = {0, 0, nHeight - 1, nHeight - 1};
  for (int k = 0; k < 4; ++k) {
    const int dx = cornerX[k] - px, dy = cornerY[k] - py;
    const int tx = px + ((dx * C - dy * S) >> 10), ty = py + ((dx * S + dy * C) >> 10);
    if (k == 0 || tx < minX) minX = tx;
    if (k == 0 || tx > maxX) maxX = tx;
    if (k == 0 || ty < minY) minY = ty;
    if (k == 0 || ty > maxY) maxY = ty;
  }
  const uint32_t trans = DDSet.dwTransColor;
  // The box around the turned corners is widened a little because the fixed-point results are
  // rounded; the range test on u and v rejects what lies outside the rectangle.
  for (int Y = minY - 2; Y < maxY + 2; ++Y) {
    const int ddy = nY + Y - py;
    if (ddy < 0 || ddy >= dst->nHeight) continue;
    uint8_t* row = ld.Row(ddy);
    for (int X = minX - 2; X < maxX + 2; ++X) {
      const int ddx = nX + X - px;
      if (ddx < 0 || ddx >= dst->nWidth) continue;
      const int dx = X - px, dy = Y - py;
      // Each destination pixel looks up its source by the opposite turn, so the turned picture has
      // no holes. At 90 degrees with pivot (0, 0), X = -3 and Y = 5 read u = 5 and v = 3.
      const int u = px + ((dx * Ci - dy * Si) >> 10), v = py + ((dx * Si + dy * Ci) >> 10);
      if (u < 0 || u >= nWidth || v < 0 || v >= nHeight) continue;
      const int sx = nSrcX + u, sy = nSrcY + v;
      // Neither before nor after the source surface.
      if (sx < 0 || sy < 0 || sx >= src->nWidth || sy >= src->nHeight) continue;
      const uint32_t p = plat::ReadPixel(ls.Row(sy) + sx * bytes, bytes);
      if (nMode == 1 && p == trans) continue;
      plat::WritePixel(row + ddx * bytes, bytes, p);
    }
  }
  return true;
}
