// Blits, the stage-0 draw parameters, scenes and render targets.
#include "graphics/dd_blit.h"

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "graphics/dd_locked_copy.h"
#include "graphics/dd_sprite.h"
#include "graphics/dd_surface.h"
#include "platform/video/ddraw_blit.h"
#include "platform/video/pixel_work.h"

namespace {

// The four corners of a quad over the destination rectangle, textured with the
// source rectangle (in texels of a texture texW x texH).
void MakeQuad(plat::D3DVertex* v, int x, int y, int w, int h, uint32_t color, int sx, int sy, int sw, int sh,
              int texW, int texH) {
  // Direct3D of this kind puts pixel centres on whole coordinates, so the edges move by half a
  // pixel to line texels up with pixels: x 10 with width 32 runs from 9.5 to 41.5.
  const float l = float(x) - 0.5f, t = float(y) - 0.5f, r = float(x + w) - 0.5f, b = float(y + h) - 0.5f;
  // A texture size of 0 is taken as 1 to avoid a division by zero.
  const float tw = texW > 0 ? float(texW) : 1.f, th = texH > 0 ? float(texH) : 1.f;
  // A negative source width gives u1 below u0 and so a flipped picture: sx 64, sw -32 in a texture
  // of 128 gives 0.5 to 0.25.
  const float u0 = float(sx) / tw, v0 = float(sy) / th, u1 = float(sx + sw) / tw, v1 = float(sy + sh) / th;
  // Left top, left bottom, right top, right bottom: the order a strip of two triangles needs.
  v[0] = {l, t, 0.f, 1.f, color, u0, v0};
  v[1] = {l, b, 0.f, 1.f, color, u0, v1};
  v[2] = {r, t, 0.f, 1.f, color, u1, v0};
  v[3] = {r, b, 0.f, 1.f, color, u1, v1};
}

// The first argument is the texture for both colour and alpha; the caller picks the operations and
// the second arguments.
void SetStage0(uint32_t colorOp, uint32_t colorArg2, uint32_t alphaOp, uint32_t alphaArg2) {
  lpDevice->SetTextureStageState(0, plat::D3DTSS_COLOROP, colorOp);
  lpDevice->SetTextureStageState(0, plat::D3DTSS_COLORARG1, plat::D3DTA_TEXTURE);
  lpDevice->SetTextureStageState(0, plat::D3DTSS_COLORARG2, colorArg2);
  lpDevice->SetTextureStageState(0, plat::D3DTSS_ALPHAOP, alphaOp);
  lpDevice->SetTextureStageState(0, plat::D3DTSS_ALPHAARG1, plat::D3DTA_TEXTURE);
  lpDevice->SetTextureStageState(0, plat::D3DTSS_ALPHAARG2, alphaArg2);
}

// The copy on locked surfaces (a destination that is not a render target, or a
// source in system memory). Bounds are checked against both surfaces. Nothing is
// drawn through the device meanwhile, so render targets are locked in place.
bool LockedBlt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
               int mode) {
  cSurfaceLock ld(dst, DDSet.nBpp, true);
  if (!ld.IsLocked()) return false;
  cSurfaceLock ls(src, DDSet.nBpp, true);
  if (!ls.IsLocked()) return false;
  // The back buffer may be R5G6B5 while 16-bit surfaces use another layout, so such pixels must be
  // repacked on the way. lpDTCon is read without a test because DDBltCore gets here only under
  // Direct3D.
  const bool repack = dst == &BackBuffer && lpDTCon->fmtScreen == plat::PixelFormat::R5G6B5 && ls.m_nBytes == 2;
  LockedCopy(LockedPixels{ld.m_lpBits, ld.m_nPitch, ld.m_nBytes, dst->nWidth, dst->nHeight},
             LockedPixels{ls.m_lpBits, ls.m_nPitch, ls.m_nBytes, src->nWidth, src->nHeight},
             LockedCopyArgs{x, y, w, h, sx, sy, sw, sh, mode == 1, repack});
  return true;
}

}  // namespace

// The colour and the operations are kept in lpDTCon and apply to each later quad until reset.
// Without Direct3D the setters do nothing.
void DDSetDrawColor(uint32_t dwColor) {
  if (lpDTCon) lpDTCon->dwDrawColor = dwColor;
}
void DDResetDrawColor() { DDSetDrawColor(0xFFFFFFFF); }
void DDSetColorOp(uint32_t nOp) {
  if (lpDTCon) lpDTCon->nColorOp = nOp;
}
void DDResetColorOp() { DDSetColorOp(plat::D3DTOP_MODULATE); }
void DDSetAlphaOp(uint32_t nOp) {
  if (lpDTCon) lpDTCon->nAlphaOp = nOp;
}
// By default the texture's alpha is used alone, so the alpha byte of the draw colour has no effect
// until another operation is set.
void DDResetAlphaOp() { DDSetAlphaOp(plat::D3DTOP_SELECTARG1); }

bool DDBeginScene() {
  if (!lpDevice || !lpDTCon) return false;
  // A scene that is open already counts as success, so each blit can call this without pairing it
  // with DDEndScene.
  if (lpDTCon->bInScene) return true;
  plat::HRESULT hr = lpDevice->BeginScene();
  if (plat::FAILED(hr)) {
    WriteReportLogF("BeginScene Err %x", unsigned(hr));
    return false;
  }
  // Set only after the device has accepted the scene, so a failed start is tried again at the next
  // call.
  lpDTCon->bInScene = 1;
  return true;
}

void DDEndScene() {
  if (!lpDevice || !lpDTCon || !lpDTCon->bInScene) return;
  lpDevice->EndScene();
  lpDTCon->bInScene = 0;
}

// The first parameter is not used. A surface that was not made as a render target, or has no
// device surface, is refused before the device is touched.
bool DDSetRenderTarget(void*, DDSURFACEDATA* lpSD) {
  if (!lpDevice || !lpSD || !lpSD->lpDT || !lpSD->lpDT->bRenderTarget || !lpSD->lpDT->lpSurface) return false;
  plat::HRESULT hr = lpDevice->SetRenderTarget(lpSD->lpDT->lpSurface);
  if (plat::FAILED(hr)) {
    WriteReportLogF("SetRenderTarget Err %x (%s)", unsigned(hr), ShownPath(lpSD->szFileName).c_str());
    return false;
  }
  return true;
}

void DDSetDefaultRenderTarget() {
  if (lpDTCon && lpDTCon->lpDefaultRenderTarget) DDSetRenderTarget(nullptr, lpDTCon->lpDefaultRenderTarget);
}

// Copies without scaling. Under Direct3D it goes through DDBltCore and so follows mirrored cells;
// the DirectDraw way below does not.
void DDBlt(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
           int nSrcY, int nMode) {
  if (lpDTCon) {
    DDBltCore(lpDstSD, nX, nY, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, nWidth, nHeight, nMode);
    return;
  }
  int sw = nWidth, sh = nHeight;
  // Clipping adjusts both rectangles. The fast copy then takes only a position, and the clipped
  // source rectangle sets the size.
  if (!DDClipBlt(lpDstSD, &nX, &nY, &nWidth, &nHeight, lpSrcSD, &nSrcX, &nSrcY, &sw, &sh)) return;
  plat::Surface* d = lpDstSD->Pixels();
  plat::Surface* s = lpSrcSD->Pixels();
  if (!d || !s) return;
  plat::DDrawBltFast(*d, nX, nY, *s, plat::Rect{nSrcX, nSrcY, nSrcX + sw, nSrcY + sh}, nMode == 1);
}

bool DDBltCore(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
               int nSrcY, int nSrcWidth, int nSrcHeight, int nMode) {
  if (bQuit) return false;
  // Done before the aliases are resolved, so the mirroring follows the descriptor the caller
  // passed.
  DDMirrorSourceRect(lpSrcSD, &nSrcX, &nSrcY, &nSrcWidth, &nSrcHeight);
  if (!lpDTCon) {
    if (!DDClipBlt(lpDstSD, &nX, &nY, &nWidth, &nHeight, lpSrcSD, &nSrcX, &nSrcY, &nSrcWidth, &nSrcHeight))
      return false;
    plat::Surface* d = lpDstSD->Pixels();
    plat::Surface* s = lpSrcSD->Pixels();
    if (!d || !s) return false;
    return plat::DDrawBlt(*d, plat::Rect{nX, nY, nX + nWidth, nY + nHeight}, *s,
                          plat::Rect{nSrcX, nSrcY, nSrcX + nSrcWidth, nSrcY + nSrcHeight}, nMode == 1);
  }
  if (!lpDstSD || !lpSrcSD) return false;
  DDSURFACEDATA* dst = DDResolveAlias(lpDstSD);
  DDSURFACEDATA* src = DDResolveAlias(lpSrcSD);
  DDResolveVirtual(&dst);
  DDResolveVirtual(&src);
  // While this flag is set, the surfaces passed in are replaced: the copy goes from the virtual
  // back buffer to the real one.
  if (lpDTCon->bCopying) {
    dst = &BackBuffer;
    src = &VirBackBuffer;
  }
  DTDATA* d = dst->lpDT;
  DTDATA* s = src->lpDT;
  if (!d || !s || !d->lpSurface || !s->lpSurface) return false;
  // The device can draw only into a render target and from a texture outside system memory. Other
  // pairs are copied on locked memory, which checks the bounds itself and so comes before the
  // clipping.
  if (!(d->bRenderTarget && s->nMemoryType != DTMEMORYTYPE_SYSTEM && s->lpTexture))
    return LockedBlt(dst, nX, nY, nWidth, nHeight, src, nSrcX, nSrcY, nSrcWidth, nSrcHeight, nMode);

  if (!DDClipBlt(dst, &nX, &nY, &nWidth, &nHeight, src, &nSrcX, &nSrcY, &nSrcWidth, &nSrcHeight)) return false;
  // While the video layer skips its pixel work the quad is neither recorded
  // nor drawn: it would draw nothing.
  if (plat::PixelWorkSkipped()) return true;
  // An open sprite batch records the quad and draws it at its end.
  if (DDSpriteRecord(dst, nX, nY, nWidth, nHeight, src, nSrcX, nSrcY, nSrcWidth, nSrcHeight, nMode)) return true;
  // The vertices live in the source's own buffer and are rewritten for each draw. Texture
  // coordinates are fractions of the texture's size, which may differ from the picture's, hence
  // nTexWidth and nTexHeight.
  MakeQuad(s->vertexBuffer.data(), nX, nY, nWidth, nHeight, lpDTCon->dwDrawColor, nSrcX, nSrcY, nSrcWidth,
           nSrcHeight, src->nTexWidth, src->nTexHeight);
  DDBeginScene();
  if (!DDSetRenderTarget(nullptr, dst)) return false;
  SetStage0(lpDTCon->nColorOp, plat::D3DTA_DIFFUSE, lpDTCon->nAlphaOp, plat::D3DTA_DIFFUSE);
  lpDevice->SetTexture(0, s->lpTexture);
  if (nMode == 0 && s->bColorKey) {
    // Opaque: the rectangle is cleared to the transparent value under the keyed texels.
    const plat::Rect r{nX, nY, nX + nWidth, nY + nHeight};
    // The back buffer has a pixel format of its own, so it needs its own transparent value.
    lpDevice->ClearAndDraw(&r, dst == &BackBuffer ? lpDTCon->dwScreenTransValue : lpDTCon->dwTransValue,
                           plat::D3DPT_TRIANGLESTRIP, 2, s->vertexBuffer.data());
  } else {
    lpDevice->DrawPrimitiveUP(plat::D3DPT_TRIANGLESTRIP, 2, s->vertexBuffer.data());
  }
  // Later draws expect the default target, so it is put back after the quad.
  DDSetDefaultRenderTarget();
  return true;
}

// Without Direct3D the parameters are dropped and the copy is a plain one.
void DDBltEx(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
             int nSrcY, int nMode, const DDBLTPARAM* lpParam) {
  if (lpDTCon)
    DDBltCoreEx(lpDstSD, nX, nY, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, nWidth, nHeight, nMode, lpParam);
  else
    DDBlt(lpDstSD, nX, nY, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, nMode);
}

bool DDBltCoreEx(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
                 int nSrcY, int nSrcWidth, int nSrcHeight, int nMode, const DDBLTPARAM* lpParam) {
  if (!lpDTCon || !lpParam)
    return DDBltCore(lpDstSD, nX, nY, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, nSrcWidth, nSrcHeight, nMode);
  // The colour and operation are shared state, so they are set just for this one blit and reset
  // whatever its result. The reset restores the defaults, not the values a caller had set before.
  // The alpha operation is left as it is.
  DDSetDrawColor(lpParam->dwColor);
  DDSetColorOp(lpParam->nColorOp);
  bool r = DDBltCore(lpDstSD, nX, nY, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, nSrcWidth, nSrcHeight, nMode);
  DDResetDrawColor();
  DDResetColorOp();
  return r;
}
