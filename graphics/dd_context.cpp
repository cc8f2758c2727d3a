/*
 * Holds the state the drawing code shares: settings, devices, pixel shifts and the standing
 * surface descriptors. A non-null lpDTCon selects the Direct3D path, and AllocDT picks a
 * descriptor's record type by it, so it must be set before descriptors are allocated. Pixels then
 * reaches the surface through whichever record exists, lpDT first.
 */
#include "graphics/dd_context.h"

#include <cstring>

#include "graphics/dd_window.h"

DDSETTINGS DDSet;
DTCONTEXT* lpDTCon = nullptr;
DDCONTEXT* lpDDCon = nullptr;
plat::D3DDevice* lpDevice = nullptr;
plat::DDrawDevice* lpDDraw = nullptr;
plat::PalettePtr lpDDPalette;
DDPIXELSHIFTS pfScreen{};
DDPIXELSHIFTS pfSurface{};

DDSURFACEDATA BackBuffer;
DDSURFACEDATA VirBackBuffer;
DDSURFACEDATA WorkSD;
DDSURFACEDATA PrimarySD;
DDSURFACEDATA SaveSD;

std::vector<DTDATA*>& DTSurfaceList() {
  static std::vector<DTDATA*> list;
  return list;
}

// Zeroes the record pointers without freeing what they point to.
void DDSURFACEDATA::Clear() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

void DDSURFACEDATA::AllocDT() {
  if (lpDTCon) {
    if (!lpDT) lpDT = new DTDATA;
  } else if (!lpDD) {
    lpDD = new DDRECORD;
  }
}

// Null until AllocDT has run, so callers test the result.
plat::Surface* DDSURFACEDATA::Pixels() const {
  if (lpDT) return lpDT->lpSurface.get();
  if (lpDD) return lpDD->lpSurface.get();
  return nullptr;
}

void cBmpDesc::Set(const char* fileName, int colorKey, int ddMemory, int memoryType, int shared, int palIndexMap,
                   int optional, int mirrorWidth, int mirrorHeight, int width, int height) {
  std::memset(m_szFileName, 0, sizeof m_szFileName);
  // Copies at most one byte less than the buffer, so the zero fill above terminates a truncated
  // name.
  if (fileName) std::strncpy(m_szFileName, fileName, sizeof m_szFileName - 1);
  m_bColorKey = colorKey;
  m_nDDMemory = ddMemory;
  m_nMemoryType = memoryType;
  m_bShared = shared;
  m_bPalIndexMap = palIndexMap;
  m_bOptional = optional;
  m_nMirrorWidth = mirrorWidth;
  m_nMirrorHeight = mirrorHeight;
  m_nWidth = width;
  m_nHeight = height;
}

namespace {
DDWINDOWHOOKS g_windowHooks;
}

void SetDDWindowHooks(const DDWINDOWHOOKS& hooks) { g_windowHooks = hooks; }
const DDWINDOWHOOKS& GetDDWindowHooks() { return g_windowHooks; }
