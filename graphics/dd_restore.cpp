// The two restore paths after the display was lost.
#include "graphics/dd_restore.h"

#include <cstring>
#include <vector>

#include "foundation/log.h"
#include "graphics/dd_bitmap.h"
#include "graphics/dd_init.h"
#include "graphics/dd_palette.h"
#include "graphics/dd_surface.h"
#include "graphics/dd_window.h"
#include "graphics/font.h"
#include "platform/video/display_loss.h"

namespace {

bool HasBitmapFile(const char* name) { return name && *name && std::strcmp(name, "E") != 0; }

// Makes a texture for a record again, through a descriptor that stands for it.
void Recreate(DTDATA* dt) {
  DDSURFACEDATA sd;
  sd.lpDT = dt;
  bool ok;
  if (HasBitmapFile(dt->strFileName.c_str())) {
    ok = DDCreateSurfaceFromFile(&sd, dt->strFileName.c_str(), dt->bColorKey, DDSet.nBpp, 0, dt->nMemoryType, 0,
                                 dt->bPalIndexMap, dt->nMirrorWidth, dt->nMirrorHeight, 1) == 0;
  } else {
    ok = DDCreateSurface(&sd, dt->nWidth, dt->nHeight, dt->bColorKey, 0, dt->nMemoryType, 0, 1);
    if (ok) dt->bContentsLost = 1;
  }
  if (!ok) WriteLogF("Err");
  sd.lpDT = nullptr;  // the record stays with its owner
}

void RebuildFonts() {
  for (cFont* font : LiveFonts()) font->RebuildCaches();
}

}  // namespace

bool DDIsContentsLost(const DDSURFACEDATA* lpSD) {
  return lpSD && (lpSD->bContentsLost || (lpSD->lpDT && lpSD->lpDT->bContentsLost));
}

void DDClearContentsLost(DDSURFACEDATA* lpSD) {
  if (!lpSD) return;
  lpSD->bContentsLost = 0;
  if (lpSD->lpDT) lpSD->lpDT->bContentsLost = 0;
}

int DDRestoreSurface() {
  WriteLogF("Restore In");
  if (!lpDTCon || !lpDevice) {
    WriteLogF("DDではDDRestoreSurfaceは未対応");
    return 1;
  }
  // Asked before anything is released, so that a device that was not lost (or
  // cannot be reset yet) keeps its surfaces.
  if (plat::TestCooperativeLevel(*lpDevice) != plat::D3DERR_DEVICENOTRESET) {
    WriteLogF("復旧失敗…リセット可能な状態ではありません…");
    return 0;
  }
  const std::vector<DTDATA*> list = DTSurfaceList();
  for (DTDATA* dt : list) {
    if (dt->nMemoryType == DTMEMORYTYPE_SYSTEM) continue;
    dt->lpTexture.reset();
    dt->lpSurface.reset();
  }
  // The fonts hold no device objects of their own: their glyph caches are
  // surfaces of the list and are rebuilt below.
  if (BackBuffer.lpDT) BackBuffer.lpDT->lpSurface.reset();
  lpDTCon->bInScene = 0;
  if (plat::FAILED(lpDevice->Reset(lpDTCon->d3dpp))) return 0;
  DDSetDefaultRenderStates();
  if (BackBuffer.lpDT) BackBuffer.lpDT->lpSurface = lpDevice->GetBackBuffer();
  for (DTDATA* dt : list)
    if (dt->nMemoryType != DTMEMORYTYPE_SYSTEM) Recreate(dt);
  RebuildFonts();
  if (DDSet.nWindowMode == 0 && GetDDWindowHooks().ShowNormal) GetDDWindowHooks().ShowNormal(DDSet.hWnd);
  WriteLogF("Restore Out");
  return 1;
}

bool DDRestore() {
  if (lpDTCon) {
    WriteLogF("D3DではDDRestoreは未対応");
    return true;
  }
  plat::Surface* primary = PrimarySD.Pixels();
  if (!primary || plat::IsSurfaceLost(primary) != plat::DDERR_SURFACELOST) return true;
  plat::RestoreSurface(primary);
  if (plat::Surface* back = BackBuffer.Pixels(); back && plat::IsSurfaceLost(back) == plat::DDERR_SURFACELOST)
    plat::RestoreSurface(back);
  for (int i = 0; DDSet.lpSurfaceTable && i < DDSet.nTableSize; ++i) {
    DDSURFACEDATA* sd = &DDSet.lpSurfaceTable[i];
    plat::Surface* s = sd->Pixels();
    if (!s || plat::IsSurfaceLost(s) != plat::DDERR_SURFACELOST) continue;
    plat::RestoreSurface(s);
    if (sd->nDDMemory == 1) continue;
    if (HasBitmapFile(sd->szFileName))
      DDReloadBitmap(sd, DDSet.nBpp);
    else
      sd->bContentsLost = 1;
  }
  if (DDSet.nBpp == 8 && lpDDPalette)
    for (int i = 0; i < 256; ++i) lpDDPalette->entries[i] = DisplayPalette[i];
  RebuildFonts();
  return true;
}
