// The palette, the transparent colour and the pixel value of palette indexes.
#include "graphics/dd_palette.h"

#include "foundation/log.h"
#include "graphics/dd_surface.h"
#include "platform/video/bmp.h"

// Source of the colours that PalNumToRGB returns.
PALETTEENTRY BasePalette[256];
PALETTEENTRY DisplayPalette[256];

namespace {

// A temporary surface made from a file in system memory, released with the object.
struct TempSurface {
  // Must stay declared before result: members are initialised in this order, and the initialiser
  // of result fills sd. A result of 0 means the surface was made.
  DDSURFACEDATA sd;
  int result;
  explicit TempSurface(const char* file)
      : result(DDCreateSurfaceFromFile(&sd, file, 0, DDSet.nBpp, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0)) {}
  ~TempSurface() { DDReleaseSurface(&sd); }
};

// Packs as 0xRRGGBB: red 255, green 128, blue 0 give 0xFF8000.
uint32_t Rgb(const PALETTEENTRY& e) { return uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue; }

}  // namespace

// Fails only on a null palette or a file that cannot be loaded. The colour table of an 8-bit file
// is taken first; in 16, 24 and 32 bits the picture's own colour grid is read afterwards and may
// replace it.
bool DDLoadPaletteFromFile(PALETTEENTRY* lpPalette, const char* lpFileName) {
  plat::DibImage dib;
  if (!lpPalette || !plat::LoadDib(lpFileName ? lpFileName : "", &dib)) return false;
  // Entries beyond the file's colour table become zero, so a file with 16 colours leaves 16 to 255
  // black.
  auto color = [&](int i) {
    return i < int(dib.colors.size()) ? dib.colors[i] : PALETTEENTRY{0, 0, 0, 0};
  };
  if (lpDTCon && dib.bitCount == 8) {
    for (int i = 0; i < 256; ++i) lpPalette[i] = {color(i).peRed, color(i).peGreen, color(i).peBlue, 255};
  } else if (DDSet.nBpp == 8 && dib.bitCount == 8) {
    for (int i = 0; i < 256; ++i) {
      const uint8_t flag = (i < 10 || i >= 246) ? PC_EXPLICIT : PC_RESERVED;
      lpPalette[i] = {color(i).peRed, color(i).peGreen, color(i).peBlue, flag};
    }
  }
  // Copies the colours into the live DirectDraw palette as well, which lpPalette is separate from.
  if (DDSet.nBpp == 8 && lpDDCon && lpDDPalette)
    for (int i = 0; i < 256; ++i) lpDDPalette->entries[i] = lpPalette[i];
  if (DDSet.nBpp == 16 || DDSet.nBpp == 24 || DDSet.nBpp == 32) {
    // If this surface cannot be made, the colours from the file's table stay and the call still
    // succeeds.
    TempSurface temp(lpFileName);
    if (temp.result == 0) DDSetPalette_UnPal(lpPalette, &temp.sd);
  }
  return true;
}

void DDSetTransmit(uint8_t cbRed, uint8_t cbGreen, uint8_t cbBlue) {
  if (lpDTCon) {
    lpDTCon->rgbTransmit = {cbBlue, cbGreen, cbRed};
    WriteLogF("SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = %d,"
              "lpDTCon->rgbTransmit.rgbtBlue = %d",
              cbRed, cbGreen, cbBlue);
    // Under Direct3D transparency is alpha 0, so the transparent value is 0 whatever the colour.
    // The screen value is the opaque colour itself: (255, 0, 255) gives 0xFFFF00FF.
    lpDTCon->dwTransValue = 0;
    lpDTCon->dwScreenTransValue = 0xFF000000u | uint32_t(cbRed) << 16 | uint32_t(cbGreen) << 8 | cbBlue;
    lpDTCon->wTransValue16 = 0;
    const DDPIXELSHIFTS& f = pfSurface;
    // Components are masked here, not scaled, so they are expected in the channel's own range,
    // such as 0 to 31. DDSetTransmitFromFile passes them that way.
    if (DDSet.nBpp == 16)
      lpDTCon->wTransmit_16 = uint16_t((cbBlue & f.nBMax) << f.nBShift | (cbGreen & f.nGMax) << f.nGShift |
                                       (cbRed & f.nRMax) << f.nRShift | (f.nAMax & 1) << f.nAShift);
    else
      lpDTCon->wTransmit_16 = 0;
    DDSet.dwTransColor = lpDTCon->dwTransValue;
    return;
  }
  const DDPIXELSHIFTS& f = pfSurface;
  if (DDSet.nBpp == 16) {
    // Here full 8-bit components are scaled down: with 6-bit green, 128 becomes 128 * 63 / 255 =
    // 31.
    const uint32_t r = cbRed * f.nRMax / 255, g = cbGreen * f.nGMax / 255, b = cbBlue * f.nBMax / 255;
    DDSet.dwTransColor = r << f.nRShift | g << f.nGShift | b << f.nBShift;
    WriteLogF("※16bit色で　DDSetTransmit(BYTE cbRed,BYTE cbGreen,BYTE cbBlue)　は未対応！");
    WriteLogF("Tr %d RGB32(%d,%d,%d) -> RGB16(%d,%d,%d)", int(DDSet.dwTransColor), cbRed, cbGreen, cbBlue,
              f.nRMax ? int(r * 255 / f.nRMax) : 0, f.nGMax ? int(g * 255 / f.nGMax) : 0,
              f.nBMax ? int(b * 255 / f.nBMax) : 0);
  } else if (DDSet.nBpp == 32) {
    DDSet.dwTransColor = uint32_t(cbRed) << 16 | uint32_t(cbGreen) << 8 | cbBlue;
    if (lpDDCon) lpDDCon->cbTransBlue = cbBlue, lpDDCon->cbTransGreen = cbGreen, lpDDCon->cbTransRed = cbRed;
  }
}

// Takes the first pixel of the picture's first row as the transparent colour. Returns 1 on
// success, 0 if the surface cannot be made or locked.
int DDSetTransmitFromFile(const char* lpFileName) {
  TempSurface temp(lpFileName);
  if (temp.result != 0) {
    WriteLogF("%s 作成失敗！", lpFileName ? lpFileName : "");
    return 0;
  }
  // Declared after temp, so it is destroyed first, while the surface still exists.
  cSurfaceLock lock(&temp.sd, DDSet.nBpp);
  if (!lock.IsLocked()) {
    WriteLogF("Lock 失敗！");
    return 0;
  }
  const uint32_t pixel = plat::ReadPixel(lock.Row(0), lock.m_nBytes);
  if (lpDTCon && DDSet.nBpp == 16) {
    DDSet.dwTransColor = pixel;
    plat::DibImage dib;
    // The file is read again for colour 0 of its table, because a 16-bit pixel no longer holds all
    // 8 bits of each channel. Files that are not 8-bit leave rgbTexKey16 as it was.
    if (plat::LoadDib(lpFileName, &dib) && dib.bitCount == 8 && !dib.colors.empty())
      lpDTCon->rgbTexKey16 = {dib.colors[0].peBlue, dib.colors[0].peGreen, dib.colors[0].peRed};
    const DDPIXELSHIFTS& f = pfSurface;
    DDSetTransmit(uint8_t(pixel >> f.nRShift & f.nRMax), uint8_t(pixel >> f.nGShift & f.nGMax),
                  uint8_t(pixel >> f.nBShift & f.nBMax));
    WriteLogF("SetTrans(filename) lpDTCon->wTransmit_16 = (%x)", lpDTCon->wTransmit_16);
  } else if (lpDTCon) {
    DDSetTransmit(uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel));
  } else {
    // DirectDraw keeps the pixel exactly as stored in the surface, with no conversion.
    DDSet.dwTransColor = pixel;
    if (DDSet.nBpp == 32 && lpDDCon)
      lpDDCon->cbTransBlue = uint8_t(pixel), lpDDCon->cbTransGreen = uint8_t(pixel >> 8),
      lpDDCon->cbTransRed = uint8_t(pixel >> 16);
  }
  return 1;
}

// At 16 bits the file is read even when the project has its own colour; that colour then sets only
// the bitmap or texture key. At other depths an own colour replaces the file entirely. Returns 0
// only when the file was needed and failed.
int DDSetProjectTransmit(const char* lpPaletteFile, bool bOwnColour, uint8_t cbRed, uint8_t cbGreen,
                         uint8_t cbBlue) {
  if (!bOwnColour || DDSet.nBpp == 16) {
    if (!DDSetTransmitFromFile(lpPaletteFile)) return 0;
  }
  if (!bOwnColour) return 1;
  if (DDSet.nBpp != 16) {
    DDSetTransmit(cbRed, cbGreen, cbBlue);
  } else if (lpDTCon) {
    lpDTCon->rgbTexKey16 = {cbBlue, cbGreen, cbRed};
  } else if (lpDDCon) {
    lpDDCon->cbBmpBlue = cbBlue, lpDDCon->cbBmpGreen = cbGreen, lpDDCon->cbBmpRed = cbRed;
  }
  return 1;
}

// Under Direct3D index 0 gives the transparent value and the others opaque colours: an entry of
// (10, 20, 30) gives 0xFF0A141E at 16 and 32 bits alike. Indexes above 255 are logged and give 0.
uint32_t PalNumToRGB(uint32_t dwPalNum) {
  if (lpDTCon) {
    if (dwPalNum > 255) {
      WriteLogF("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %d", int(dwPalNum));
      return 0;
    }
    switch (DDSet.nBpp) {
      case 8: return dwPalNum;
      case 16:
      case 32: return dwPalNum == 0 ? lpDTCon->dwTransValue : 0xFF000000u | Rgb(BasePalette[dwPalNum]);
      case 24: return Rgb(BasePalette[dwPalNum]);
      default: return 0;
    }
  }
  // An index above 255 takes colour 0 instead of reading past the palette.
  const PALETTEENTRY& e = BasePalette[dwPalNum > 255 ? 0 : dwPalNum];
  const DDPIXELSHIFTS& f = pfSurface;
  switch (DDSet.nBpp) {
    case 8: return dwPalNum;
    case 16:
      // Masking without scaling fits the entries DDSetPalette_UnPal stores for DirectDraw at 16
      // bits, which are already in channel range.
      return uint32_t(e.peBlue & f.nBMax) << f.nBShift | uint32_t(e.peGreen & f.nGMax) << f.nGShift |
             uint32_t(e.peRed & f.nRMax) << f.nRShift;
    case 24:
    case 32: return Rgb(e);
    default: return 0;
  }
}

// Reads 256 colours from a 16 by 16 block of pixels that starts at column 0, row 8, one pixel per
// entry: entry 35 is column 3, row 10. The result is 1 on every path, so it says nothing about
// success.
int DDSetPalette_UnPal(PALETTEENTRY* lpPalette, DDSURFACEDATA* lpSD) {
  if (!lpPalette || !lpSD) return 1;
  cSurfaceLock lock(lpSD, DDSet.nBpp);
  if (!lock.IsLocked()) {
    if (lpDTCon) WriteLogF("DDSetPalette_UnPal Lock Err");
    return 1;
  }
  // The block ends at row 8 + 16 = 24, so a smaller picture leaves the palette alone.
  if (lock.m_lpSD->nWidth < 16 || lock.m_lpSD->nHeight < 24) return 1;
  const DDPIXELSHIFTS& f = pfSurface;
  for (int n = 0; n < 256; ++n) {
    const uint32_t p = plat::ReadPixel(lock.Row(8 + n / 16) + (n % 16) * lock.m_nBytes, lock.m_nBytes);
    PALETTEENTRY& e = lpPalette[n];
    const uint32_t r = p >> f.nRShift & f.nRMax, g = p >> f.nGShift & f.nGMax, b = p >> f.nBShift & f.nBMax;
    // Channels are scaled up to 8 bits: 31 becomes 255, 16 becomes 131. A pixel with its alpha bit
    // clear keeps the entry's earlier colour.
    if (lock.m_nBpp == 16 && lpDTCon) {
      if ((p >> f.nAShift & f.nAMax) && f.nRMax && f.nGMax && f.nBMax)
        e.peRed = uint8_t(r * 255 / f.nRMax), e.peGreen = uint8_t(g * 255 / f.nGMax),
        e.peBlue = uint8_t(b * 255 / f.nBMax);
    } else if (lock.m_nBpp == 16) {
      // DirectDraw keeps the raw channel values, 0 to 31 for a 5-bit channel.
      e.peRed = uint8_t(r), e.peGreen = uint8_t(g), e.peBlue = uint8_t(b);
    } else if (lock.m_nBpp == 32 && (!lpDTCon || (p >> 24) != 0)) {
      e = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
    }
  }
  return 1;
}
