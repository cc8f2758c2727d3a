// Descriptor redirection and pixel access to surfaces.
#include "foundation/log.h"
#include "graphics/dd_surface.h"
#include "graphics/err_box.h"

// Follows one alias step, under Direct3D only. Null passes through unchanged.
DDSURFACEDATA* DDResolveAlias(DDSURFACEDATA* lpSD) {
  if (lpDTCon && lpSD && lpSD->lpAlias) return lpSD->lpAlias;
  return lpSD;
}

// Swaps the caller's pointer and returns true if it did. The test is on the address of BackBuffer,
// so aliases must be resolved first, as cSurfaceLock::Lock does.
bool DDResolveVirtual(DDSURFACEDATA** lplpSD) {
  if (lpDTCon && lpDTCon->bVirBackBuffer && *lplpSD == &BackBuffer) {
    *lplpSD = &VirBackBuffer;
    return true;
  }
  return false;
}

// Under Direct3D this logs and returns true without writing lpDesc or lplpBits, so true does not
// mean locked there; cSurfaceLock locks those surfaces itself. Under DirectDraw the caller must
// unlock the surface.
bool DDLock(DDSURFACEDATA* lpSD, plat::LockedRect* lpDesc, void** lplpBits, int nBpp) {
  if (lpDTCon) {
    WriteLogF("D3DではDDLockは未対応");
    return true;
  }
  if (!lpSD || !lpSD->lpDD || !lpSD->lpDD->lpSurface || !lpDesc) return false;
  if (!lpSD->lpDD->lpSurface->Lock(lpDesc)) return false;
  if (lplpBits && (nBpp == 8 || nBpp == 16 || nBpp == 24 || nBpp == 32)) *lplpBits = lpDesc->pBits;
  return true;
}

namespace {

// A render target locked where it is gives the pixels its system-memory copy would
// (same size and format, both free to take them).
bool ReadInPlace(const DTDATA* dt) {
  // Both surfaces must exist; Lock checks that before calling.
  const plat::Surface& rt = *dt->lpSurface;
  const plat::Surface& sys = *dt->lpSystemSurface;
  return !sys.IsLocked() && !rt.IsLocked() && rt.Width() == sys.Width() && rt.Height() == sys.Height() &&
         rt.Format() == sys.Format();
}

}  // namespace

// Takes one of three ways and keeps it in m_nKind for Release: 0 is a surface locked directly, 1 a
// render target reached through its system-memory copy, 2 the back buffer.
bool cSurfaceLock::Lock(DDSURFACEDATA* lpSD, int nBpp, bool bInPlace) {
  // An object used again gives up its earlier lock first, so it never holds two.
  Release();
  if (!lpSD) return false;
  DDSURFACEDATA* sd = DDResolveAlias(lpSD);
  DDResolveVirtual(&sd);
  m_lpSD = sd;
  plat::LockedRect lr;
  plat::Surface* surface = nullptr;
  if (lpDTCon) {
    DTDATA* dt = sd->lpDT;
    if (!dt || !dt->lpSurface) return false;
    const bool copied = dt->bRenderTarget && sd != &BackBuffer && dt->lpSystemSurface;
    if (copied && bInPlace && ReadInPlace(dt)) {
      plat::LockedRect guard;
      surface = dt->lpSurface.get();
      // The copy is locked as a guard although its pixels are not used: while it is held,
      // ReadInPlace refuses another in-place lock of this record.
      if (!dt->lpSystemSurface->Lock(&guard)) return false;
      if (!surface->Lock(&lr)) {
        dt->lpSystemSurface->Unlock();
        return false;
      }
      m_lpGuard = dt->lpSystemSurface.get();
      m_nKind = 0;
    } else if (copied) {
      if (plat::FAILED(lpDevice->GetRenderTargetData(*dt->lpSurface, *dt->lpSystemSurface)))
        WriteLogF("FAILED( lpDevice->GetRenderTargetData(lpSD->lpDT->lpSurface,lpSD->lpDT->lpSystemSurface) )");
      surface = dt->lpSystemSurface.get();
      if (!surface->Lock(&lr)) {
        WriteLogF("FAILED( lpSD->lpDT->lpSystemSurface->LockRect(&lock, NULL, 0) )");
        return false;
      }
      m_nKind = 1;
    } else {
      surface = dt->lpSurface.get();
      if (!surface->Lock(&lr)) {
        DebugErrBoxF("FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
        return false;
      }
      m_nKind = sd == &BackBuffer ? 2 : 0;
    }
  } else {
    if (!sd->lpDD || !sd->lpDD->lpSurface) return false;
    void* bits = nullptr;
    if (!DDLock(sd, &lr, &bits, nBpp)) return false;
    surface = sd->lpDD->lpSurface.get();
    m_nKind = 0;
  }
  // Failing returns leave m_lpLocked null, which tells Release that there is nothing to undo.
  m_lpLocked = surface;
  m_lpBits = static_cast<uint8_t*>(lr.pBits);
  // The pixel size comes from the surface, not from nBpp. A pitch of 2560 bytes at 4 bytes per
  // pixel gives 640 pixels; a size of 0 gives 0 instead of a division by zero.
  m_nBytes = surface->Bpp();
  m_nBpp = m_nBytes * 8;
  m_nPitch = lr.Pitch;
  m_nPitchPixels = m_nBytes ? lr.Pitch / m_nBytes : 0;
  return true;
}

// A second call returns at once, because the first nulls m_lpLocked.
void cSurfaceLock::Release() {
  if (!m_lpLocked) return;
  if (lpDTCon && m_lpSD && m_lpSD->lpDT) {
    DTDATA* dt = m_lpSD->lpDT;
    if (m_nKind == 2) {
      if (!m_lpLocked->Unlock()) WriteLogF("Back :: D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
    } else if (m_nKind == 1) {
      // The copy must be unlocked before it is uploaded, and this upload is what brings pixels
      // written through the lock into the render target.
      if (!m_lpLocked->Unlock()) {
        WriteLogF("D3D_OK != m_lpSD->lpDT->lpSystemSurface->UnlockRect();");
      } else if (plat::FAILED(lpDevice->UpdateSurface(*dt->lpSystemSurface, *dt->lpSurface))) {
        DebugErrBoxF(
            "FAILED( lpDevice->UpdateSurface(m_lpSD->lpDT->lpSystemSurface, NULL, m_lpSD->lpDT->lpSurface, NULL)");
      }
    } else if (!m_lpLocked->Unlock()) {
      WriteLogF("D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
    }
  } else {
    m_lpLocked->Unlock();
  }
  if (m_lpGuard) m_lpGuard->Unlock();
  m_lpGuard = nullptr;
  m_lpLocked = nullptr;
  m_lpSD = nullptr;
  m_lpBits = nullptr;
  m_nBpp = m_nBytes = m_nPitch = m_nPitchPixels = 0;
  m_nKind = 0;
}
