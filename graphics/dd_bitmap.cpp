// Bitmap files into surfaces, mirrored cells and palette-index maps.
#include "graphics/dd_bitmap.h"

#include <algorithm>
#include <cstring>

#include "foundation/log.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_palette.h"
#include "graphics/dd_surface.h"
#include "graphics/err_box.h"
#include "platform/video/bmp.h"
#include "platform/video/pixel_work.h"

namespace {

// Source position of a destination position with mirrored cells of size cell
// (0: no mirroring); -1 for the remainder that is left out of the copy.
int MirrorSource(int pos, int cell, int size) {
  if (cell <= 0) return pos;
  // With cells of 32 in a size of 100, three whole cells cover 0 to 95, and positions 96 to 99
  // give -1.
  if (pos >= (size / cell) * cell) return -1;
  // Counts back from the last position of the same cell: with cells of 32, position 0 reads 31 and
  // position 33 reads 64 - 1 - 1 = 62.
  return cell * (pos / cell + 1) - pos % cell - 1;
}

// First palette entry of that colour; 0 when none matches.
uint8_t NearestIndex(uint32_t rgb) {
  // Only an exact match counts, and the lowest index wins when a colour occurs twice. A result of
  // 0 can mean either entry 0 or no match.
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY& e = BasePalette[i];
    if ((uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue) == (rgb & 0xFFFFFF)) return uint8_t(i);
  }
  return 0;
}

// An 8-bit channel value into a 16-bit surface field (value x maximum / 255).
uint32_t Pack16(uint32_t rgb) {
  // Each channel is rounded down: with a maximum of 31, a value of 128 becomes 128 * 31 / 255 =
  // 15.
  const DDPIXELSHIFTS& f = pfSurface;
  return ((rgb >> 16 & 0xFF) * f.nRMax / 255) << f.nRShift | ((rgb >> 8 & 0xFF) * f.nGMax / 255) << f.nGShift |
         ((rgb & 0xFF) * f.nBMax / 255) << f.nBShift;
}

// The vector belongs to the surface's own data and can be changed through the pointer, although
// the descriptor is const. It is null when the descriptor has neither kind of data.
std::vector<uint8_t>* MapOf(const DDSURFACEDATA* lpSD) {
  if (lpSD->lpDT) return &lpSD->lpDT->palIndexMap;
  if (lpSD->lpDD) return &lpSD->lpDD->palIndexMap;
  return nullptr;
}

}  // namespace

bool CopyBitmap(DDSURFACEDATA* lpSD, const char* lpFileName, int nBpp, int bPalIndexMap, int nMirrorWidth,
                int nMirrorHeight) {
  // Under Direct3D, or without a file name, this counts as success with nothing loaded and the
  // descriptor unchanged.
  if (lpDTCon || !lpFileName || !*lpFileName) return true;
  plat::DibImage dib;
  // The file is read before the lock, so a failed load leaves the surface as it was.
  if (!lpSD || !plat::LoadDib(lpFileName, &dib)) return false;
  plat::LockedRect lr;
  void* bits = nullptr;
  if (!DDLock(lpSD, &lr, &bits, nBpp)) return false;
  plat::Surface* s = lpSD->Pixels();
  const int n = s->Bpp();
  auto put = [&](int x, int y, uint32_t v) { plat::WritePixel(static_cast<uint8_t*>(bits) + y * lr.Pitch + x * n, n, v); };
  const bool sizeOk = s->Width() == dib.width && s->Height() == dib.height;
  // An 8-bit surface must match the bitmap's size exactly, or its pixels are left alone. Other
  // depths copy the area that both share. Either way the descriptor is updated below.
  if (n == 1 && !sizeOk) {
    WriteLogF("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", lpFileName, s->Width(), s->Height(), dib.width,
              dib.height);
  } else if (!plat::PixelWorkSkipped()) {  // (nothing reads the pixels while it is skipped)
    const uint32_t trans = DDSet.dwTransColor;
    const uint32_t bmpTrans = lpDDCon ? uint32_t(lpDDCon->cbBmpRed) << 16 | uint32_t(lpDDCon->cbBmpGreen) << 8 |
                                            lpDDCon->cbBmpBlue
                                      : 0;
    const int w = std::min(s->Width(), dib.width), h = std::min(s->Height(), dib.height);
    for (int y = 0; y < h; ++y) {
      const int sy = MirrorSource(y, nMirrorHeight, dib.height);
      // The strip beyond the last whole cell is skipped, so the surface keeps its old pixels
      // there.
      if (sy < 0) continue;
      for (int x = 0; x < w; ++x) {
        const int sx = MirrorSource(x, nMirrorWidth, dib.width);
        if (sx < 0) continue;
        const uint32_t rgb = dib.ArgbAt(sx, sy) & 0xFFFFFF;
        if (n == 1) {
          // Indexed bitmaps keep their indexes; colours find their palette entry.
          put(x, y, dib.bitCount <= 8 ? dib.IndexAt(sx, sy) : NearestIndex(rgb));
        } else if (n == 2) {
          // Only bitmaps of 24 bits or more have their key colour turned into the surface's
          // transparent value. Those with fewer bits are packed as they are.
          if (dib.bitCount >= 24 && rgb == bmpTrans) {
            put(x, y, trans);
            continue;
          }
          uint32_t v = Pack16(rgb);
          if (dib.bitCount >= 24 && v == trans) {
            // An opaque pixel never takes the transparent value: one blue step away.
            const DDPIXELSHIFTS& f = pfSurface;
            // Blue at its maximum goes down by one, other values go up by one, so the field never
            // overflows into its neighbour.
            const uint32_t b = v >> f.nBShift & f.nBMax;
            v = (v & ~(uint32_t(f.nBMax) << f.nBShift)) | (b == uint32_t(f.nBMax) ? b - 1 : b + 1) << f.nBShift;
          }
          put(x, y, v);
        } else {
          put(x, y, rgb);
        }
      }
    }
  }
  // Unlocked before the index map is built, because DDBuildPaletteIndexMap takes a lock of its
  // own.
  s->Unlock();
  lpSD->nWidth = lpSD->nTexWidth = dib.width;
  lpSD->nHeight = lpSD->nTexHeight = dib.height;
  lpSD->nMirrorWidth = nMirrorWidth;
  lpSD->nMirrorHeight = nMirrorHeight;
  // Copying a string onto itself with strncpy is undefined, hence the test on the pointers.
  if (lpFileName != lpSD->szFileName)  // a reload passes the descriptor's own name
    std::strncpy(lpSD->szFileName, lpFileName, sizeof lpSD->szFileName - 1);
  if (bPalIndexMap && nBpp != 8) return DDBuildPaletteIndexMap(lpSD);
  // Without a new map the old one is emptied, as it would describe the previous picture.
  if (auto* map = MapOf(lpSD)) map->clear();
  return true;
}

bool DDMirrorCells(DDSURFACEDATA* lpSD, DDSURFACEDATA* lpSourceSD, int nMirrorWidth, int nMirrorHeight) {
  // Only Direct3D surfaces with a cell width and no cell height are handled. Anything else returns
  // true with nothing drawn.
  if (!lpDTCon || nMirrorWidth == 0 || nMirrorHeight != 0) return true;
  if (!lpSD || !lpSourceSD) return false;
  // Clearing first keeps old pixels out of the strip beyond the last whole cell. The default
  // target is set again before the cells are drawn.
  if (DDSetRenderTarget(nullptr, lpSD)) {
    lpDevice->Clear(nullptr, lpDTCon->dwTransValue);
    DDSetDefaultRenderTarget();
  }
  const int cells = lpSourceSD->nWidth / nMirrorWidth, h = lpSourceSD->nHeight;
  // Each cell is read from its right edge with a negative width, which flips it: with cells of 32,
  // cell 1 goes to x 32 and reads from 64 with width -32.
  for (int i = 0; i < cells; ++i)
    DDBltCore(lpSD, i * nMirrorWidth, 0, nMirrorWidth, h, lpSourceSD, i * nMirrorWidth + nMirrorWidth, 0,
              -nMirrorWidth, h, 0);
  return true;
}

bool DDBuildPaletteIndexMap(DDSURFACEDATA* lpSD) {
  cSurfaceLock lock(lpSD, DDSet.nBpp);
  if (!lock.IsLocked()) {
    MemoryErrQuit();
    return false;
  }
  // From here on the lock's descriptor is used, so that the map and the size belong to the surface
  // whose pixels are read.
  DDSURFACEDATA* sd = lock.m_lpSD;
  std::vector<uint8_t>* map = MapOf(sd);
  if (!map) return false;
  // A row of the map is as long as the surface's pitch in pixels, not its width, so a reader must
  // index it by y * pitch + x. Pixels without a match keep 0.
  map->assign(size_t(lock.m_nPitchPixels) * sd->nHeight, 0);
  if (lock.m_nBytes == 2) {
    // Colours are compared packed, as the surface holds them (the alpha bit aside).
    // Under DirectDraw the entries already hold raw channel values: they are only
    // masked and shifted, as PalNumToRGB packs them.
    const plat::Surface* s = sd->Pixels();
    const bool keyed = sd->lpDT ? sd->lpDT->bColorKey != 0 : s->HasColorKey();
    const uint32_t alpha = uint32_t(pfSurface.nAMax) << pfSurface.nAShift;
    // The palette is packed once ahead of the loops, so each pixel needs only integer comparisons.
    uint32_t packed[256];
    for (int i = 0; i < 256; ++i) {
      const PALETTEENTRY& e = BasePalette[i];
      const uint32_t rgb = uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
      packed[i] = (lpDTCon ? plat::FromArgb(s->Format(), 0xFF000000u | rgb) : PalNumToRGB(uint32_t(i))) & ~alpha;
    }
    for (int y = 0; y < sd->nHeight; ++y)
      for (int x = 0; x < sd->nWidth; ++x) {
        const uint32_t p = plat::ReadPixel(lock.Row(y) + 2 * x, 2);
        // On a keyed surface a pixel of 0 is transparent. It keeps index 0 instead of matching a
        // black entry.
        if (keyed && p == 0) continue;
        for (int i = 0; i < 256; ++i)
          if (packed[i] == (p & ~alpha)) {
            (*map)[size_t(y) * lock.m_nPitchPixels + x] = uint8_t(i);
            break;
          }
      }
  } else if (lock.m_nBytes >= 3) {
    for (int y = 0; y < sd->nHeight; ++y)
      for (int x = 0; x < sd->nWidth; ++x)
        (*map)[size_t(y) * lock.m_nPitchPixels + x] =
            NearestIndex(plat::ReadPixel(lock.Row(y) + lock.m_nBytes * x, lock.m_nBytes));
  }
  return true;
}

bool DDReloadBitmap(DDSURFACEDATA* lpSD, int nBpp) {
  if (lpDTCon || !lpSD) return true;
  // The reload passes the stored name and cell sizes back in, and asks for an index map only if
  // the surface had one.
  const bool hadMap = lpSD->lpDD && !lpSD->lpDD->palIndexMap.empty();
  return CopyBitmap(lpSD, lpSD->szFileName, nBpp, hadMap, lpSD->nMirrorWidth, lpSD->nMirrorHeight);
}

// The result says whether the file could be read, and *lpOut whether it is too large: 640 x 480
// against a limit of 640 x 400 sets it to 1. Under Direct3D the file is not read and *lpOut is not
// written.
int DDProbeBitmap(int* lpOut, const char* lpFileName, int nMaxWidth, int nMaxHeight) {
  if (lpDTCon) return 1;
  plat::DibImage dib;
  if (!plat::LoadDib(lpFileName ? lpFileName : "", &dib)) {
    if (lpOut) *lpOut = 0;
    return 0;
  }
  if (lpOut) *lpOut = dib.width > nMaxWidth || dib.height > nMaxHeight;
  return 1;
}

const uint8_t* DDGetPaletteIndexMap(const DDSURFACEDATA* lpSD) {
  if (!lpSD) return nullptr;
  std::vector<uint8_t>* map = MapOf(lpSD);
  // An empty map counts as none. The pointer holds only until the map is rebuilt or cleared.
  return map && !map->empty() ? map->data() : nullptr;
}
