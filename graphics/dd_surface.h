// Surfaces: creation blank or from bitmap files, reload by table index, release,
// paired surface containers, locking, and the alias / virtual-back-buffer redirection.
#pragma once

#include "foundation/containers.h"
#include "graphics/dd_context.h"

bool DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemory,
                     int nDTMemoryType, int bShared, int bRecreate);
int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* lpFileName, int bColorKey, int nBpp, int nDDMemory,
                            int nDTMemoryType, int bShared, int bPalIndexMap, int nMirrorWidth, int nMirrorHeight,
                            int bRecreate);
bool DDCheckSurfaceErr(int nCode);
bool DDReloadSurfaces(DDSURFACEDATA* lpSurfaceTable, const int* lpIndexes, int nCount);
void DDFreeSurfaceObjects(DDSURFACEDATA* lpSD);
void DDReleaseSurface(DDSURFACEDATA* lpSD);
void DDReleaseSurfaceArray(cVector<DDSURFACEDATA>& surfaces);
void DDReleaseSurfaceList(cList<DDSURFACEDATA>& surfaces);

bool DDAddSurface(cVector<DDSURFACEDATA>& surfaces, cVector<cBmpDesc>& bmps, int nWidth, int nHeight, int bColorKey,
                  int nDDMemory, int nDTMemoryType, int bShared);
bool DDListAddSurface(cList<DDSURFACEDATA>& surfaces, cList<cBmpDesc>& bmps, int nWidth, int nHeight,
                      int bColorKey, int nDDMemory, int nDTMemoryType, int bShared);
bool DDListInsertSurface(cList<DDSURFACEDATA>& surfaces, cList<cBmpDesc>& bmps, int nPosition, int nWidth,
                         int nHeight, int bColorKey, int nDDMemory, int nDTMemoryType, int bShared);
bool DDListRemoveSurface(cList<DDSURFACEDATA>& surfaces, cList<cBmpDesc>& bmps, DDSURFACEDATA* lpSD);

// Texture size rounding and the check against the device's maximum.
void DDRoundTextureSize(int* lpWidth, int* lpHeight);
bool DDCheckTextureSize(int nWidth, int nHeight);

DDSURFACEDATA* DDResolveAlias(DDSURFACEDATA* lpSD);
// Direct3D with the virtual back buffer on: "BackBuffer" becomes "VirBackBuffer".
bool DDResolveVirtual(DDSURFACEDATA** lplpSD);

// DirectDraw lock of a whole surface.
bool DDLock(DDSURFACEDATA* lpSD, plat::LockedRect* lpDesc, void** lplpBits, int nBpp);

// Pixel access to one locked surface (both back ends). Released by its destructor.
class cSurfaceLock {
 public:
  cSurfaceLock() = default;
  cSurfaceLock(DDSURFACEDATA* lpSD, int nBpp) { Lock(lpSD, nBpp); }
  // bInPlace: the caller draws nothing through the device while it holds the lock.
  // A render target is then locked where it is, without the copy to its
  // system-memory surface and back (that surface stays locked meanwhile, so other
  // locks of the target fail as they would).
  cSurfaceLock(DDSURFACEDATA* lpSD, int nBpp, bool bInPlace) { Lock(lpSD, nBpp, bInPlace); }
  ~cSurfaceLock() { Release(); }
  cSurfaceLock(const cSurfaceLock&) = delete;
  cSurfaceLock& operator=(const cSurfaceLock&) = delete;

  bool Lock(DDSURFACEDATA* lpSD, int nBpp, bool bInPlace = false);
  void Release();
  bool IsLocked() const { return m_lpBits != nullptr; }

  uint8_t* Row(int y) const { return m_lpBits + y * m_nPitch; }

  DDSURFACEDATA* m_lpSD = nullptr;
  uint8_t* m_lpBits = nullptr;
  int m_nBpp = 0;             // bits per pixel
  int m_nBytes = 0;           // bytes per pixel
  int m_nPitch = 0;           // bytes
  int m_nPitchPixels = 0;

 private:
  plat::Surface* m_lpLocked = nullptr;
  plat::Surface* m_lpGuard = nullptr;  // the system copy held while a render target is locked in place
  int m_nKind = 0;  // 0 plain, 1 render target through its system copy, 2 back buffer
};
