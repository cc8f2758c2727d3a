// Translucent blits, DDChangeColor and the blend tables.
#include "graphics/dd_alpha.h"

#include <vector>

#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_effect.h"
#include "platform/files/file.h"

using namespace dd_effect;

namespace {

// Scales a channel with maximum m to 8 bits, and back (integer division).
inline int To8(int c, int m) { return m ? c * 255 / m : 0; }
// Both divisions round down, so a round trip can lose one: with a maximum of 31, 16 becomes 131
// and comes back as 15.
inline int From8(int c8, int m) { return c8 * m / 255; }

// Draws the source as one textured quad whose vertex alpha carries the opacity. It returns true
// even when nothing could be drawn. The mirrored rectangle is worked out from the caller's own
// descriptor, before the resolved one is used.
bool AlphaQuad(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* lpSrcSD, DDSURFACEDATA* src, int sx,
               int sy, int alpha) {
  int sw = w, sh = h;
  DDMirrorSourceRect(lpSrcSD, &sx, &sy, &sw, &sh);
  // White leaves the texture's colours as they are, and only the alpha byte weighs: a transparency
  // of 128 gives 127, so the colour is 0x7FFFFFFF.
  const uint32_t color = uint32_t((255 - alpha) & 0xFF) << 24 | 0xFFFFFF;
  if (!WriteQuad(src, x, y, w, h, color, sx, sy, sw, sh)) return true;
  if (!BeginQuad(dst)) return true;
  SetStage0(plat::D3DTOP_MODULATE, plat::D3DTA_TEXTURE, plat::D3DTA_DIFFUSE, plat::D3DTOP_MODULATE,
            plat::D3DTA_TEXTURE, plat::D3DTA_DIFFUSE);
  DrawQuad(src, src);
  // The alpha stage goes back to the texture's alpha alone, so that the vertex alpha does not
  // weigh on later draws that leave this stage as it is.
  lpDevice->SetTextureStageState(0, plat::D3DTSS_ALPHAOP, plat::D3DTOP_SELECTARG1);
  lpDevice->SetTextureStageState(0, plat::D3DTSS_ALPHAARG1, plat::D3DTA_TEXTURE);
  return true;
}

// The half-and-half mix of source over destination, pixel by pixel.
void HalfPixels(const cSurfaceLock& ld, const cSurfaceLock& ls, int x, int y, int w, int h, int sx, int sy, int mode,
                const uint8_t* hbt) {
  // The branch depends on the pixel size and on whether Direct3D is in use (lpDTCon set). A
  // combination without a branch leaves the destination unchanged.
  const int bytes = ld.m_nBytes;
  const uint32_t trans = DDSet.dwTransColor;
  if (!lpDTCon && bytes == 1) {
    if (!hbt) return;
    ForEachPixel(ld, ls, x, y, w, h, sx, sy, [&](uint8_t* d, uint32_t s) {
      // In 8-bit mode index 0 is the transparent one, not dwTransColor. A destination of 0 simply
      // takes the source; otherwise destination 2 and source 5 read table entry 2 * 256 + 5 = 517.
      if (mode == 1 && s == 0) return;
      *d = *d == 0 ? uint8_t(s) : hbt[*d * 256 + s];
    });
  } else if (!lpDTCon && bytes == 2) {
    const DDPIXELSHIFTS& f = pfSurface;
    ForEachPixel(ld, ls, x, y, w, h, sx, sy, [&](uint8_t* d, uint32_t s) {
      if (mode == 1 && s == trans) return;
      const uint32_t dv = plat::ReadPixel(d, 2);
      // A transparent destination has no colour of its own to mix, so the source is copied whole.
      // Mixing would bring the key colour into the picture.
      if (dv == trans) return plat::WritePixel(d, 2, s);
      const Rgb a = Unpack(s, f), b = Unpack(dv, f);
      // The mean is taken at 8 bits and scaled back. With a maximum of 31, red 31 over red 0 gives
      // 255 >> 1 = 127, then 127 * 31 / 255 = 15.
      const Rgb m{From8((To8(a.r, f.nRMax) + To8(b.r, f.nRMax)) >> 1, f.nRMax),
                  From8((To8(a.g, f.nGMax) + To8(b.g, f.nGMax)) >> 1, f.nGMax),
                  From8((To8(a.b, f.nBMax) + To8(b.b, f.nBMax)) >> 1, f.nBMax)};
      plat::WritePixel(d, 2, Pack(m, f));
    });
  } else if (bytes == 4) {
    ForEachPixel(ld, ls, x, y, w, h, sx, sy, [&](uint8_t* d, uint32_t s) {
      // Direct3D surfaces mark transparency by an alpha of 0, DirectDraw surfaces by the key
      // colour.
      if (lpDTCon ? mode == 1 && (s >> 24) == 0 : mode == 1 && s == trans) return;
      if (!lpDTCon && plat::ReadPixel(d, 4) == trans) {
        // Written byte by byte so that the fourth byte of the destination keeps its value.
        d[0] = uint8_t(s), d[1] = uint8_t(s >> 8), d[2] = uint8_t(s >> 16);
        return;
      }
      // The sum is made in 32 bits, so it cannot wrap: 200 and 101 give 301 >> 1 = 150.
      for (int c = 0; c < 3; ++c) d[c] = uint8_t((uint32_t(s >> (8 * c) & 0xFF) + d[c]) >> 1);
      if (lpDTCon) d[3] = 255;
    });
  } else if (lpDTCon && bytes == 2) {
    const bool screen = ScreenFormat(ld.m_lpSD);
    ForEachPixel(ld, ls, x, y, w, h, sx, sy, [&](uint8_t* d, uint32_t s) {
      if (mode == 1 && TransparentD3D(s, 2)) return;
      const Rgb a = Unpack(s, pfSurface);
      if (screen) {
        const Rgb b = Unpack(plat::ReadPixel(d, 2), pfScreen);
        // Green on the screen has twice the steps of green on a surface, so the source's is
        // doubled before the mean: 10 over 30 gives (30 + 20) >> 1 = 25.
        plat::WritePixel(d, 2, Pack({(a.r + b.r) >> 1, (b.g + 2 * a.g) >> 1, (a.b + b.b) >> 1}, pfScreen));
      } else {
        const Rgb b = Unpack(plat::ReadPixel(d, 2), pfSurface);
        // The packed colour carries no alpha, so the bit is added to keep the mixed pixel opaque.
        plat::WritePixel(d, 2, Pack({(a.r + b.r) >> 1, (a.g + b.g) >> 1, (a.b + b.b) >> 1}, pfSurface) | AlphaBit());
      }
    });
  }
}

}  // namespace

bool DDBltAlpha(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
                int nSrcY, int nMode, const uint8_t* lpHbt, int nAlpha) {
  DDSURFACEDATA* dst = Resolve(lpDstSD);
  DDSURFACEDATA* src = Resolve(lpSrcSD);
  // A surface that cannot be resolved counts as nothing to do. False is kept for a failed lock.
  if (!dst || !src) return true;
  if (UseQuad(dst, src)) return AlphaQuad(dst, nX, nY, nWidth, nHeight, lpSrcSD, src, nSrcX, nSrcY, nAlpha);
  cSurfaceLock ld(dst, DDSet.nBpp);
  if (!ld.IsLocked()) return false;
  cSurfaceLock ls(src, DDSet.nBpp);
  if (!ls.IsLocked()) return false;
  // Pixels of different sizes cannot be mixed one to one, so the destination stays as it is.
  if (ls.m_nBytes != ld.m_nBytes) return true;
  HalfPixels(ld, ls, nX, nY, nWidth, nHeight, nSrcX, nSrcY, nMode, lpHbt);
  return true;
}

bool DDBltHalf(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
               int nSrcY, int nMode, const uint8_t* lpHbt) {
  return DDBltAlpha(lpDstSD, nX, nY, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, nMode, lpHbt, 128);
}

// The position and size are not used: the quad covers the whole surface. The result is 1 on every
// path, so it tells nothing about whether anything was drawn.
int DDChangeColor(DDSURFACEDATA* lpDstSD, int, int, int, int, int nAlpha, uint8_t bRed, uint8_t bGreen,
                  uint8_t bBlue) {
  if (!lpDTCon) {
    WriteLogF("DDrawでは DDChangeColor(DDSURFACEDATA *lpDstSD,int x,int y,int nWidth,int nHeight,int nAlpha,"
              "BYTE bRed,BYTE bGreen,BYTE bBlue) は未対応");
    return 1;
  }
  DDSURFACEDATA* dst = Resolve(lpDstSD);
  if (!dst || !dst->lpDT) return 1;
  // Packed as alpha, red, green, blue from the top byte down. An nAlpha of 55 gives an alpha of
  // 200.
  const uint32_t color = uint32_t((255 - nAlpha) & 0xFF) << 24 | uint32_t(bRed) << 16 | uint32_t(bGreen) << 8 | bBlue;
  if (!WriteQuad(dst, 0, 0, dst->nWidth, dst->nHeight, color, 0, 0, dst->nWidth, dst->nHeight)) return 1;
  if (!BeginQuad(dst)) return 1;
  // The surface serves as its own texture here, so the alpha of each texel is multiplied into that
  // of the colour, and texels with alpha 0 stay at 0.
  if (dst->lpDT->lpTexture) {
    SetStage0(plat::D3DTOP_MODULATE, plat::D3DTA_TEXTURE, plat::D3DTA_DIFFUSE, plat::D3DTOP_MODULATE,
              plat::D3DTA_TEXTURE, plat::D3DTA_DIFFUSE);
    DrawQuad(dst, dst);
  } else {
    // No texture of its own (the back buffer): the colour alone, as a white
    // texture modulated by it would give.
    SetStage0(plat::D3DTOP_SELECTARG2, plat::D3DTA_TEXTURE, plat::D3DTA_DIFFUSE, plat::D3DTOP_SELECTARG2,
              plat::D3DTA_TEXTURE, plat::D3DTA_DIFFUSE);
    DrawQuad(dst, nullptr);
  }
  return 1;
}

bool DDLoadHbt(uint8_t* lpHbt, const char* lpFileName) {
  // Tested before the arguments, so under Direct3D a null table or name is accepted.
  if (lpDTCon) return true;
  if (!lpHbt || !lpFileName) return false;
  auto file = plat::OpenFile(lpFileName, plat::FileMode::Read);
  if (!file) return false;
  // Read into a buffer of its own first, so that a short file leaves the caller's table untouched.
  std::vector<uint8_t> table(kHbtSize);
  const size_t got = file->Read(table.data(), table.size());
  file->Close();
  if (got != table.size()) {
    WriteReportF("%s : %d bytes", ShownPath(lpFileName).c_str(), int(got));
    return false;
  }
  std::copy(table.begin(), table.end(), lpHbt);
  return true;
}
