// DDBltTint on the textured quad, the locked Direct3D way and DirectDraw.
#include "graphics/dd_tint.h"

#include <algorithm>

#include "graphics/dd_effect.h"

using namespace dd_effect;

namespace {

// Level 1 reads entry 0, so the level must be at least 1 here; DDBltTint turns away 0, and
// negative levels under Direct3D.
uint32_t QuadFactorAlpha(int level) {
  static const uint32_t kAlpha[] = {128, 80, 48, 16};
  return level <= 4 ? kAlpha[level - 1] : 0;
}
int LockedWeight(int level) {
  static const int kWeight[] = {128, 64, 32, 16};
  return level <= 4 ? kWeight[level - 1] : 0;
}

bool TintQuad(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* lpSrcSD, DDSURFACEDATA* src, int sx,
              int sy, const PALETTEENTRY& c, int level) {
  int sw = w, sh = h;
  // The source rectangle is adjusted in copies, because the destination keeps the size asked for.
  DDMirrorSourceRect(lpSrcSD, &sx, &sy, &sw, &sh);
  if (!WriteQuad(src, x, y, w, h, 0xFFFFFFFF, sx, sy, sw, sh)) return true;
  if (!BeginQuad(dst)) return true;
  // The factor's alpha is the weight of the image and its colour part is the tint: level 2 gives
  // image * 80/255 + colour * 175/255. The stage's alpha comes from the texture alone, so the tint
  // does not change it.
  lpDevice->SetRenderState(plat::D3DRS_TEXTUREFACTOR, QuadFactorAlpha(level) << 24 | uint32_t(c.peRed) << 16 |
                                                          uint32_t(c.peGreen) << 8 | c.peBlue);
  SetStage0(plat::D3DTOP_BLENDFACTORALPHA, plat::D3DTA_TEXTURE, plat::D3DTA_TFACTOR, plat::D3DTOP_SELECTARG1,
            plat::D3DTA_TEXTURE, plat::D3DTA_DIFFUSE);
  DrawQuad(src, src);
  return true;
}

// Locked Direct3D way: weight L of the image, the additive draw colour first.
void TintD3D(const cSurfaceLock& ld, const cSurfaceLock& ls, int x, int y, int w, int h, int sx, int sy, int mode,
             const PALETTEENTRY& c, int level, const DDBLTPARAM* param) {
  const int bytes = ld.m_nBytes;
  const DDPIXELSHIFTS& f = pfSurface;
  // 16-bit pixels are blended in their own channel units, so the colours are scaled to the same
  // range: 128 with a maximum of 31 becomes 15.
  const Rgb max = bytes == 2 ? Rgb{f.nRMax, f.nGMax, f.nBMax} : Rgb{255, 255, 255};
  const Rgb col{c.peRed * max.r / 255, c.peGreen * max.g / 255, c.peBlue * max.b / 255};
  const float a = float(LockedWeight(level)) * (1.0f / 255.0f);
  // The colour's share is the same for every pixel, so it is worked out once, outside the loop.
  const float cr = (1.0f - a) * float(col.r), cg = (1.0f - a) * float(col.g), cb = (1.0f - a) * float(col.b);
  const bool add = param && param->nColorOp == plat::D3DTOP_ADD;
  const uint32_t v = param ? param->dwColor : 0;
  const Rgb addc{int(v >> 16 & 0xFF) * max.r / 255, int(v >> 8 & 0xFF) * max.g / 255, int(v & 0xFF) * max.b / 255};
  const bool screen = bytes == 2 && ScreenFormat(ld.m_lpSD);
  ForEachPixel(ld, ls, x, y, w, h, sx, sy, [&](uint8_t* d, uint32_t s) {
    if (mode == 1 && TransparentD3D(s, bytes)) return;
    Rgb p = bytes == 2 ? Unpack(s, f) : Rgb{int(s >> 16 & 0xFF), int(s >> 8 & 0xFF), int(s & 0xFF)};
    // The draw colour is added before the tint and capped at the channel maximum, so a bright
    // pixel cannot spill into the next channel when packed.
    if (add) p = {std::min(max.r, p.r + addc.r), std::min(max.g, p.g + addc.g), std::min(max.b, p.b + addc.b)};
    Rgb o;
    int green6;
    // Level 1 is an exact average in integers. Greens 10 and 31 give 20, while green6 keeps the
    // undivided sum 41, one bit more for the screen format; the other levels can only double the
    // rounded value.
    if (level == 1) {
      o = {(p.r + col.r) >> 1, (p.g + col.g) >> 1, (p.b + col.b) >> 1};
      green6 = p.g + col.g;
    } else {
      o = {int(float(p.r) * a + cr), int(float(p.g) * a + cg), int(float(p.b) * a + cb)};
      green6 = 2 * o.g;
    }
    if (bytes == 4) {
      d[2] = uint8_t(o.r), d[1] = uint8_t(o.g), d[0] = uint8_t(o.b), d[3] = 255;
    } else if (screen) {
      plat::WritePixel(d, 2, Pack({o.r, green6, o.b}, pfScreen));
    } else {
      plat::WritePixel(d, 2, Pack(o, f) | AlphaBit());
    }
  });
}

// DirectDraw: `level` halvings toward the colour (none below 0).
void TintDDraw(const cSurfaceLock& ld, const cSurfaceLock& ls, int x, int y, int w, int h, int sx, int sy, int mode,
               const PALETTEENTRY& c, int index, const uint8_t* hbt, int level) {
  const int bytes = ld.m_nBytes;
  const uint32_t trans = DDSet.dwTransColor;
  // A negative level becomes zero halvings, which leaves the source colours unchanged in each
  // branch below.
  const int halvings = std::max(level, 0);
  if (bytes == 1) {
    if (!hbt) return;
    uint8_t map[256];
    // The table is walked once per palette index instead of once per pixel. Each result picks the
    // row for the next halving, with the tint colour as the column: two halvings of s read row s,
    // then the row of that result.
    for (int s = 0; s < 256; ++s) {
      int t = s;
      for (int n = 0; n < halvings; ++n) t = hbt[t * 256 + index];
      map[s] = uint8_t(t);
    }
    ForEachPixel(ld, ls, x, y, w, h, sx, sy, [&](uint8_t* d, uint32_t s) {
      if (mode == 1 && s == trans) return;
      *d = map[s];
    });
    return;
  }
  // From a value within one step of the colour, halving changes nothing more.
  const int steps = std::min(halvings, 16);
  if (bytes == 2) {
    const DDPIXELSHIFTS& f = pfSurface;
    const Rgb max{f.nRMax, f.nGMax, f.nBMax};
    // Halving is done in 0..255 for finer steps, and the result is scaled back when packed. With a
    // maximum of 31, a value of 20 becomes 164, one halving toward 0 gives 82, and that packs as
    // 9. A maximum of 0 gives 0 instead of a division by zero.
    auto to8 = [](int v, int m) { return m ? v * 255 / m : 0; };
    const Rgb p{to8(c.peRed, max.r), to8(c.peGreen, max.g), to8(c.peBlue, max.b)};
    ForEachPixel(ld, ls, x, y, w, h, sx, sy, [&](uint8_t* d, uint32_t s) {
      if (mode == 1 && s == trans) return;
      const Rgb u = Unpack(s, f);
      Rgb e{to8(u.r, max.r), to8(u.g, max.g), to8(u.b, max.b)};
      // The shift rounds down, so a channel rising toward the colour settles one below it: (254 +
      // 255) >> 1 is 254 again.
      for (int n = 0; n < steps; ++n) e = {(e.r + p.r) >> 1, (e.g + p.g) >> 1, (e.b + p.b) >> 1};
      plat::WritePixel(d, 2, Pack({e.r * max.r / 255, e.g * max.g / 255, e.b * max.b / 255}, f));
    });
  } else if (bytes == 4) {
    // The order follows the bytes of the pixel, blue first; the fourth byte of the destination is
    // left as it was.
    const int col[3] = {c.peBlue, c.peGreen, c.peRed};
    ForEachPixel(ld, ls, x, y, w, h, sx, sy, [&](uint8_t* d, uint32_t s) {
      if (mode == 1 && s == trans) return;
      for (int k = 0; k < 3; ++k) {
        int e = int(s >> (8 * k) & 0xFF);
        for (int n = 0; n < steps; ++n) e = (e + col[k]) >> 1;
        d[k] = uint8_t(e);
      }
    });
  }
}

}  // namespace

// False means that a surface could not be locked. Missing surfaces or palette, a level that draws
// nothing and differing pixel sizes all return true without drawing.
bool DDBltTint(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
               int nSrcY, int nMode, const PALETTEENTRY* lpPalette, const uint8_t* lpHbt, int nColor, int nLevel,
               const DDBLTPARAM* lpParam) {
  if (nLevel == 0 || (lpDTCon && nLevel < 0)) return true;
  DDSURFACEDATA* dst = Resolve(lpDstSD);
  DDSURFACEDATA* src = Resolve(lpSrcSD);
  if (!dst || !src || !lpPalette) return true;
  // The mask keeps the index inside the 256 palette entries and the 256 columns of the lpHbt
  // table.
  const int index = nColor & 0xFF;
  const PALETTEENTRY& c = lpPalette[index];
  // The mirror adjustment needs the descriptor as the caller passed it, so it goes along with the
  // resolved one.
  if (UseQuad(dst, src)) return TintQuad(dst, nX, nY, nWidth, nHeight, lpSrcSD, src, nSrcX, nSrcY, c, nLevel);
  cSurfaceLock ld(dst, DDSet.nBpp);
  if (!ld.IsLocked()) return false;
  cSurfaceLock ls(src, DDSet.nBpp);
  if (!ls.IsLocked()) return false;
  // Source values are unpacked with the destination's layout, so both surfaces must have the same
  // bytes per pixel.
  if (ls.m_nBytes != ld.m_nBytes) return true;
  if (lpDTCon)
    TintD3D(ld, ls, nX, nY, nWidth, nHeight, nSrcX, nSrcY, nMode, c, nLevel, lpParam);
  else
    TintDDraw(ld, ls, nX, nY, nWidth, nHeight, nSrcX, nSrcY, nMode, c, index, lpHbt, nLevel);
  return true;
}
