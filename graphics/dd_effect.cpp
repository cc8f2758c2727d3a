/*
 * Prepares and draws the textured quad that the large effects use under Direct3D. An effect
 * resolves its surfaces, fills the vertices with WriteQuad, opens the target with BeginQuad, sets
 * stage 0 and ends with DrawQuad. The vertices wait in the surface's own buffer, so a second
 * WriteQuad on it before DrawQuad replaces them.
 */
#include "graphics/dd_effect.h"

#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"

namespace dd_effect {

DDSURFACEDATA* Resolve(DDSURFACEDATA* lpSD) {
  if (!lpSD) return nullptr;
  DDSURFACEDATA* sd = DDResolveAlias(lpSD);
  // The alias goes first, because the virtual back buffer test must see the real descriptor.
  DDResolveVirtual(&sd);
  return sd;
}

bool UseQuad(const DDSURFACEDATA* lpDst, const DDSURFACEDATA* lpSrc) {
  if (!lpDTCon || !lpDst->lpDT || !lpSrc->lpDT) return false;
  return lpDst->lpDT->bRenderTarget && lpSrc->lpDT->nMemoryType != DTMEMORYTYPE_SYSTEM && lpSrc->lpDT->lpTexture;
}

bool WriteQuad(DDSURFACEDATA* lpSrc, int x, int y, int w, int h, uint32_t dwColor, int sx, int sy, int sw, int sh) {
  DTDATA* dt = lpSrc->lpDT;
  if (!dt || !dt->bHasVertexBuffer) return false;
  // Pixel centres lie at whole coordinates, so edges half a pixel earlier make texels fall exactly
  // on pixels.
  const float l = float(x) - 0.5f, t = float(y) - 0.5f, r = float(x + w) - 0.5f, b = float(y + h) - 0.5f;
  // An unset texture size counts as 1, which avoids a division by zero.
  const float tw = lpSrc->nTexWidth > 0 ? float(lpSrc->nTexWidth) : 1.f;
  const float th = lpSrc->nTexHeight > 0 ? float(lpSrc->nTexHeight) : 1.f;
  const float u0 = float(sx) / tw, v0 = float(sy) / th, u1 = float(sx + sw) / tw, v1 = float(sy + sh) / th;
  plat::D3DVertex* v = dt->vertexBuffer.data();
  v[0] = {l, t, 0.f, 1.f, dwColor, u0, v0};
  v[1] = {l, b, 0.f, 1.f, dwColor, u0, v1};
  v[2] = {r, t, 0.f, 1.f, dwColor, u1, v0};
  v[3] = {r, b, 0.f, 1.f, dwColor, u1, v1};
  return true;
}

bool BeginQuad(DDSURFACEDATA* lpDst) { return DDBeginScene() && DDSetRenderTarget(nullptr, lpDst); }

void SetStage0(uint32_t colorOp, uint32_t colorArg1, uint32_t colorArg2, uint32_t alphaOp, uint32_t alphaArg1,
               uint32_t alphaArg2) {
  lpDevice->SetTextureStageState(0, plat::D3DTSS_COLOROP, colorOp);
  lpDevice->SetTextureStageState(0, plat::D3DTSS_COLORARG1, colorArg1);
  lpDevice->SetTextureStageState(0, plat::D3DTSS_COLORARG2, colorArg2);
  lpDevice->SetTextureStageState(0, plat::D3DTSS_ALPHAOP, alphaOp);
  lpDevice->SetTextureStageState(0, plat::D3DTSS_ALPHAARG1, alphaArg1);
  lpDevice->SetTextureStageState(0, plat::D3DTSS_ALPHAARG2, alphaArg2);
}

void DrawQuad(DDSURFACEDATA* lpVertices, DDSURFACEDATA* lpTexture) {
  lpDevice->SetTexture(0, lpTexture && lpTexture->lpDT ? lpTexture->lpDT->lpTexture : nullptr);
  lpDevice->DrawPrimitiveUP(plat::D3DPT_TRIANGLESTRIP, 2, lpVertices->lpDT->vertexBuffer.data());
  // Undoes the target change of BeginQuad; a caller that skips DrawQuad after BeginQuad has to do
  // this itself.
  DDSetDefaultRenderTarget();
}

bool ScreenFormat(const DDSURFACEDATA* lpDst) {
  return lpDTCon && lpDst == &BackBuffer && lpDTCon->fmtScreen == plat::PixelFormat::R5G6B5;
}

}  // namespace dd_effect
