// Fade steps on both back ends, palette tint and rotation, DDFade_UnPal.
#include "graphics/dd_fade.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/log.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_effect.h"

using namespace dd_effect;

namespace {

// The defaults are the starting angles. MoveAngle puts them back when a fade completes, and
// FadeDDraw recognises the first step of a fade by them.
struct FadeAngles {
  double out = 90, in = 0;
};
FadeAngles g_d3dAngles, g_ddAngles;

double SinDeg(double angle) { return std::sin(angle * 3.14159265358979323846 / 180.0); }

// Moves the angle of a fade by one step: true when it had reached its end (and
// is set back for the next fade).
bool MoveAngle(double& angle, bool out, double step) {
  // Callers draw before they move the angle, and clamping makes the last picture fall exactly on
  // the end. A fade-out with step 40 draws at 90, 50, 10 and 0; the fourth call returns true and
  // restores 90.
  if (out) {
    if (angle > 0) {
      angle = std::max(0.0, angle - step);
      return false;
    }
    angle = 90;
    return true;
  }
  if (angle < 90) {
    angle = std::min(90.0, angle + step);
    return false;
  }
  angle = 0;
  return true;
}

bool FadeD3D(bool out, double step, bool finish) {
  double& angle = out ? g_d3dAngles.out : g_d3dAngles.in;
  // Jumps to the end angle, so this call draws the last picture and MoveAngle then reports the
  // end.
  if (finish) angle = out ? 0 : 90;
  // Full brightness at 90 degrees gives 0, 30 degrees gives 255 - 127 = 128, and 0 degrees gives
  // 255.
  const uint32_t darkness = 255 - uint32_t(int(255 * SinDeg(angle)));
  DDSURFACEDATA* target = Resolve(&BackBuffer);
  if (!target || !target->lpDT) return false;
  // Only the alpha byte is set, so the quad is black. The vertices go into the target's own
  // buffer, since the quad has no source surface.
  const bool hasVertices = WriteQuad(target, 0, 0, target->nWidth, target->nHeight, darkness << 24, 0, 0,
                                     target->nWidth, target->nHeight);
  // Failing here leaves the angle unmoved, so the same step is tried again on the next call.
  if (!BeginQuad(target)) return false;
  if (hasVertices) {
    // Both operations select argument 2, the diffuse colour, so no texture is needed.
    SetStage0(plat::D3DTOP_SELECTARG2, plat::D3DTA_TEXTURE, plat::D3DTA_DIFFUSE, plat::D3DTOP_SELECTARG2,
              plat::D3DTA_TEXTURE, plat::D3DTA_DIFFUSE);
    DrawQuad(target, nullptr);
  } else {
    // BeginQuad has already changed the render target, and without DrawQuad nothing else would set
    // it back.
    DDSetDefaultRenderTarget();
  }
  return MoveAngle(angle, out, step);
}

bool FadeDDraw(bool out, PALETTEENTRY* outPal, int first, int last, uint8_t r, uint8_t g, uint8_t b, double step,
               const PALETTEENTRY* srcPal, bool finish) {
  double& angle = out ? g_ddAngles.out : g_ddAngles.in;
  plat::Surface* back = BackBuffer.Pixels();
  // Without a back buffer the depth is 0: nothing is drawn, but the angle still moves and the fade
  // ends in time.
  const int bpp = back ? back->Bpp() * 8 : 0;
  // Saves the untouched frame on the first step; later steps mix from this copy, so the darkening
  // does not build up on itself. The test must come before bFinish overwrites the angle. Comparing
  // doubles for equality works because the start angles are assigned, not computed.
  if (bpp >= 16 && angle == (out ? 90 : 0)) {
    plat::Surface* save = SaveSD.Pixels();
    if (save) save->CopyFrom(*back);
  }
  if (finish) angle = out ? 0 : 90;
  const int factor = int(256 * SinDeg(angle));
  if (bpp == 8) {
    if (outPal && srcPal) {
      DDTintPalette(outPal, first, last, factor, r, g, b, srcPal);
      // Writing the live palette changes the picture without touching a pixel; the indexes are
      // clamped to its 256 entries.
      if (lpDDPalette)
        for (int i = std::max(first, 0); i <= std::min(last, 255); ++i) lpDDPalette->entries[i] = outPal[i];
    }
  } else if (bpp >= 16) {
    DDFade_UnPal(&BackBuffer, factor, r, g, b, &SaveSD);
  }
  return MoveAngle(angle, out, step);
}

}  // namespace

bool DDFadeOut(PALETTEENTRY* lpOutPal, int nFirst, int nLast, uint8_t bRed, uint8_t bGreen, uint8_t bBlue,
               double dStep, const PALETTEENTRY* lpSrcPal, uint8_t bFinish) {
  // Direct3D takes only the step and the finish flag: it fades to and from black whatever colour
  // or palette is passed.
  if (lpDTCon) return FadeD3D(true, dStep, bFinish);
  return FadeDDraw(true, lpOutPal, nFirst, nLast, bRed, bGreen, bBlue, dStep, lpSrcPal, bFinish);
}

bool DDFadeIn(PALETTEENTRY* lpOutPal, int nFirst, int nLast, uint8_t bRed, uint8_t bGreen, uint8_t bBlue,
              double dStep, const PALETTEENTRY* lpSrcPal, uint8_t bFinish) {
  if (lpDTCon) return FadeD3D(false, dStep, bFinish);
  return FadeDDraw(false, lpOutPal, nFirst, nLast, bRed, bGreen, bBlue, dStep, lpSrcPal, bFinish);
}

void DDTintPalette(PALETTEENTRY* lpOutPal, int nFirst, int nLast, int nFactor, uint8_t bRed, uint8_t bGreen,
                   uint8_t bBlue, const PALETTEENTRY* lpSrcPal) {
  if (!lpOutPal || !lpSrcPal) return;
  nFirst = std::max(nFirst, 0);
  nLast = std::min(nLast, 255);
  // The weights add up to 256, so a factor from 0 to 256 cannot overflow a byte. Factor 64 with
  // colour 0 and source 200 gives 200 * 64 >> 8 = 50.
  const int u = 256 - nFactor;
  for (int i = nFirst; i <= nLast; ++i) {
    const PALETTEENTRY s = lpSrcPal[i];
    lpOutPal[i] = {uint8_t((bRed * u + s.peRed * nFactor) >> 8), uint8_t((bGreen * u + s.peGreen * nFactor) >> 8),
                   uint8_t((bBlue * u + s.peBlue * nFactor) >> 8), 1};
  }
}

void DDRotatePalette(PALETTEENTRY* lpOutPal, int nFirst, int nLast, int nCount, int nDirection,
                     const PALETTEENTRY* lpSrcPal) {
  if (!lpOutPal || !lpSrcPal || (DDSet.nBpp != 8 && DDSet.nBpp != 16 && DDSet.nBpp != 32)) return;
  // The local copy lets output and source be the same array. Both must hold 256 entries, whatever
  // the range.
  PALETTEENTRY src[256];
  std::copy(lpSrcPal, lpSrcPal + 256, src);
  // Done before the range check, so a bad range or direction still yields an unturned palette.
  std::copy(src, src + 256, lpOutPal);
  if (nFirst < 0 || nLast > 255 || nFirst > nLast || (nDirection != 0 && nDirection != 1)) return;
  const int len = nLast - nFirst + 1;
  // The second modulo brings negative counts into range: -1 in a range of 4 becomes 3.
  const int n = ((nCount % len) + len) % len;
  for (int k = 0; k < len; ++k) {
    // With range 10 to 13 and n = 1, direction 0 moves entry 10 to 11 and 13 to 10; direction 1
    // moves 11 to 10 and 10 to 13.
    if (nDirection == 0)
      lpOutPal[nFirst + (k + n) % len] = src[nFirst + k];
    else
      lpOutPal[nFirst + k] = src[nFirst + (k + n) % len];
  }
}

uint16_t DDPalToRGB16(PALETTEENTRY pe) {
  if (lpDTCon) {
    WriteLogF("DDPalToRGB16はDirect3Dでは未対応");
    return 0;
  }
  const DDPIXELSHIFTS& f = pfSurface;
  // The channels are masked, not scaled: with a maximum of 31, a value of 200 keeps only its low
  // bits, 8.
  return uint16_t((pe.peRed & f.nRMax) << f.nRShift | (pe.peGreen & f.nGMax) << f.nGShift |
                  (pe.peBlue & f.nBMax) << f.nBShift);
}

int DDFade_UnPal(DDSURFACEDATA* lpDstSD, int nLevel, uint8_t bRed, uint8_t bGreen, uint8_t bBlue,
                 DDSURFACEDATA* lpSrcSD) {
  if (lpDTCon) {
    WriteLogF("D3DではDDFade_UnPalは未対応");
    return 1;
  }
  if (!lpDstSD || !lpSrcSD) return 0;
  cSurfaceLock ld(lpDstSD, DDSet.nBpp);
  if (!ld.IsLocked()) return 0;
  cSurfaceLock ls(lpSrcSD, DDSet.nBpp);
  if (!ls.IsLocked()) return 0;
  const int bytes = ld.m_nBytes;
  // Surfaces of different pixel sizes are left alone, and that still counts as success.
  if (ls.m_nBytes != bytes) return 1;
  const int u = 256 - nLevel;
  // Read at the destination's coordinates, never outside the source.
  const int w = std::min(ld.m_lpSD->nWidth, ls.m_lpSD->nWidth), h = std::min(ld.m_lpSD->nHeight, ls.m_lpSD->nHeight);
  const int col[3] = {bRed, bGreen, bBlue};
  if (bytes == 2) {
    const DDPIXELSHIFTS& f = pfSurface;
    const int max[3] = {f.nRMax, f.nGMax, f.nBMax};
    for (int y = 0; y < h; ++y) {
      uint8_t* d = ld.Row(y);
      const uint8_t* s = ls.Row(y);
      for (int x = 0; x < w; ++x) {
        const Rgb c = Unpack(plat::ReadPixel(s + 2 * x, 2), f);
        const int in[3] = {c.r, c.g, c.b};
        int out[3];
        // Each channel is widened to 8 bits, mixed and narrowed again. With maximum 31, value 16,
        // level 128 and black: 16 becomes 131, the mix 65 and the result 7. A maximum of 0 would
        // divide by zero, hence the test.
        for (int k = 0; k < 3; ++k) {
          const int c8 = max[k] ? in[k] * 255 / max[k] : 0;
          out[k] = ((col[k] * u + nLevel * c8) >> 8) * max[k] / 255;
        }
        plat::WritePixel(d + 2 * x, 2, Pack({out[0], out[1], out[2]}, f));
      }
    }
  } else if (bytes == 4) {
    for (int y = 0; y < h; ++y) {
      uint8_t* d = ld.Row(y);
      const uint8_t* s = ls.Row(y);
      // Bytes lie in the order blue, green, red, so 2 - k finds the channel of col[k]. The fourth
      // byte of the destination is kept.
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < 3; ++k) d[4 * x + 2 - k] = uint8_t((col[k] * u + nLevel * s[4 * x + 2 - k]) >> 8);
    }
  }
  return 1;
}
