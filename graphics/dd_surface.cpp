// Creating, reloading and releasing surfaces.
#include "graphics/dd_surface.h"

#include <algorithm>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "graphics/dd_bitmap.h"
#include "graphics/dd_blit.h"
#include "graphics/err_box.h"
#include "platform/video/bmp.h"
#include "platform/video/pixel_work.h"

namespace {

// The target must hold 260 bytes. Zeroing it and copying at most 259 keeps the text terminated;
// longer text is cut and null becomes empty.
void SetText(char* dst, const char* text) {
  std::memset(dst, 0, 260);
  std::strncpy(dst, text ? text : "", 259);
}

// A new record (or the kept one when re-creating) for a Direct3D surface.
void BeginD3DRecord(DDSURFACEDATA* lpSD, const char* name, const char* file, int nDTMemoryType, int bColorKey,
                    int bShared, int bRecreate) {
  lpSD->AllocDT();
  if (bRecreate) return;
  DTDATA* dt = lpSD->lpDT;
  SetText(lpSD->szName, name);
  SetText(lpSD->szFileName, file);
  dt->nMemoryType = nDTMemoryType;
  dt->lpSurface.reset();
  dt->lpSystemSurface.reset();
  dt->lpTexture.reset();
  dt->bColorKey = bColorKey == 1;
  // The id is what DDFreeSurfaceObjects later uses to take the record out of the surface list, so
  // each unshared record draws a fresh one.
  if (!bShared) {
    dt->nId = lpDTCon->nNextId++;
    dt->bHasVertexBuffer = true;
  }
}

// The fatal end of a texture that cannot be made in system memory.
void TextureFatal() {
  if (lpDTCon && !lpDTCon->strErrText.empty()) ErrBoxF("%s", lpDTCon->strErrText.c_str());
  FatalQuit();
}

// lpSurface becomes the texture's own surface, so pixels written through it are the ones the
// texture shows.
void AdoptTexture(DDSURFACEDATA* lpSD, const plat::TexturePtr& tex) {
  DTDATA* dt = lpSD->lpDT;
  dt->lpTexture = tex;
  dt->lpSurface = tex->surface;
  dt->desc = {tex->surface->Format(), tex->surface->Width(), tex->surface->Height()};
}

}  // namespace

// Rounds up to what the device accepts, powers of two first and the square after: 300 x 100
// becomes 512 x 128, then 512 x 512. Without a Direct3D context the sizes stay as they are.
void DDRoundTextureSize(int* lpWidth, int* lpHeight) {
  if (!lpDTCon) return;
  auto pow2 = [](int v) {
    if (v <= 0 || (v & (v - 1)) == 0) return v;
    int high = 1;
    while (high <= v / 2) high <<= 1;
    return high * 2;
  };
  if (lpDTCon->bPow2) {
    *lpWidth = pow2(*lpWidth);
    *lpHeight = pow2(*lpHeight);
  }
  if (lpDTCon->bSquareOnly) *lpWidth = *lpHeight = std::max(*lpWidth, *lpHeight);
}

bool DDCheckTextureSize(int nWidth, int nHeight) {
  bool ok = true;
  // The unsigned comparison also rejects a negative size, which turns into a huge number. Both
  // sides are checked before returning so that each gets its own report.
  if (unsigned(nWidth) > unsigned(lpDTCon->nMaxTextureWidth)) {
    WriteReportLogF("このビデオカードでは横幅%dを超える画像はサポートされていません！", lpDTCon->nMaxTextureWidth);
    ok = false;
  }
  if (unsigned(nHeight) > unsigned(lpDTCon->nMaxTextureHeight)) {
    WriteReportLogF("このビデオカードでは縦幅%dを超える画像はサポートされていません！", lpDTCon->nMaxTextureHeight);
    ok = false;
  }
  return ok;
}

// Makes a blank surface: an offscreen one under DirectDraw, otherwise a texture in the record's
// memory type. With bRecreate the existing record keeps its name, type and place in the list, and
// only the texture and sizes are made anew.
bool DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemory, int nDTMemoryType,
                     int bShared, int bRecreate) {
  if (!lpSD) return false;
  if (!lpDTCon) {
    if (!lpDDraw) return false;
    plat::SurfacePtr s = lpDDraw->CreateOffscreen(nWidth, nHeight);
    if (!s) {
      if (nDDMemory == 1) {
        WriteReportLogF("CreateSurface System Err");
        return false;
      }
      s = lpDDraw->CreateOffscreen(nWidth, nHeight);
      if (!s) {
        WriteReportLogF("CreateSurface Video -> System Err");
        return false;
      }
      nDDMemory = 1;
    }
    lpSD->AllocDT();
    lpSD->lpDD->lpSurface = s;
    lpSD->lpDD->palIndexMap.clear();
    if (bColorKey == 1) s->SetColorKey(DDSet.dwTransColor);
    lpSD->nWidth = lpSD->nTexWidth = nWidth;
    lpSD->nHeight = lpSD->nTexHeight = nHeight;
    lpSD->nDDMemory = nDDMemory;
    DDBoxFill(lpSD, 0, 0, nWidth, nHeight, 0);
    return true;
  }

  BeginD3DRecord(lpSD, "OffScreen", "E", nDTMemoryType, bColorKey, bShared, bRecreate);
  DTDATA* dt = lpSD->lpDT;
  if (!bRecreate) dt->strFileName.clear();
  // A shared descriptor takes just its sizes; no texture is made and its record does not enter the
  // surface list.
  if (bShared) {
    lpSD->nWidth = lpSD->nTexWidth = nWidth;
    lpSD->nHeight = lpSD->nTexHeight = nHeight;
    lpSD->nDDMemory = nDDMemory;
    return true;
  }
  int tw = nWidth, th = nHeight;
  DDRoundTextureSize(&tw, &th);
  if (!DDCheckTextureSize(tw, th)) WriteReportLogF("上記の理由でテクスチャの描画が失敗する可能性があります。(空)");
  if (dt->nMemoryType == DTMEMORYTYPE_VIDEO_NORT) dt->nMemoryType = DTMEMORYTYPE_VIDEO_RT;
  plat::TexturePtr tex;
  // A render target has to live in the default pool, whose contents do not survive a device reset;
  // that is why DDRestoreSurface makes these textures again. Running out of video memory falls
  // back to system memory, while other failures end the call.
  if (dt->nMemoryType == DTMEMORYTYPE_VIDEO_RT) {
    dt->bRenderTarget = 1;
    plat::HRESULT hr = lpDevice->CreateTexture(tw, th, lpDTCon->fmtSurface, true, plat::D3DPool::Default, &tex);
    if (hr == plat::D3DERR_OUTOFVIDEOMEMORY) {
      WriteReportLogF("VRAM不足のためシステムメモリにテクスチャを作成します。(空)");
      dt->nMemoryType = DTMEMORYTYPE_SYSTEM;
    } else if (plat::FAILED(hr)) {
      return false;
    }
  }
  // The fallback serves first creation only. When re-creating, no system texture is made and the
  // test for an empty tex ends the call with false.
  if (dt->nMemoryType == DTMEMORYTYPE_SYSTEM && !bRecreate) {
    dt->bRenderTarget = 0;
    plat::HRESULT hr = lpDevice->CreateTexture(tw, th, lpDTCon->fmtSurface, false, plat::D3DPool::SystemMem, &tex);
    if (plat::FAILED(hr)) {
      WriteReportLogF("D3DXCreateTexture Err hr = %x", unsigned(hr));
      TextureFatal();
      return false;
    }
  }
  if (!tex) return false;
  AdoptTexture(lpSD, tex);
  // The system-memory companion is made once. DDRestoreSurface releases only the texture and its
  // surface, so a re-created record still has it.
  if (dt->nMemoryType == DTMEMORYTYPE_VIDEO_RT && !bRecreate) {
    if (plat::FAILED(lpDevice->CreateOffscreenPlainSurface(tw, th, lpDTCon->fmtSurface, &dt->lpSystemSurface))) {
      WriteReportLogF("CreateOffscreenPlainSurface Err hr = %x", unsigned(plat::D3DERR_INVALIDCALL));
      TextureFatal();
      return false;
    }
  }
  // The requested size and the rounded texture size are kept apart because texture coordinates
  // divide by the latter: the right edge of a 300-wide image in a 512-wide texture is at 300/512.
  lpSD->nWidth = dt->nWidth = nWidth;
  lpSD->nHeight = dt->nHeight = nHeight;
  lpSD->nTexWidth = tw;
  lpSD->nTexHeight = th;
  // A new render target has undefined contents, so it is cleared to the transparent value before
  // use.
  if (DDSetRenderTarget(nullptr, lpSD)) {
    lpDevice->Clear(nullptr, lpDTCon->dwScreenTransValue);
    DDSetDefaultRenderTarget();
  }
  // A re-created record is already listed; a second entry would have it restored twice.
  if (!bRecreate) DTSurfaceList().push_back(dt);
  return true;
}

// Loads a bitmap into a new or kept record. The result is 0 on success, 8 when loading or the
// index map fails, 4 when the DirectDraw surface cannot be made, 1 when mirroring fails, or the
// HRESULT of a failed texture.
int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* lpFileName, int bColorKey, int nBpp, int nDDMemory,
                            int nDTMemoryType, int bShared, int bPalIndexMap, int nMirrorWidth, int nMirrorHeight,
                            int bRecreate) {
  if (!lpSD) return 8;
  const char* file = lpFileName ? lpFileName : "";
  plat::DibImage dib;
  if (!lpDTCon) {
    // This load supplies the size for the surface; CopyBitmap is given the file name and fills in
    // the pixels.
    if (!plat::LoadDib(file, &dib)) {
      WriteLogF("%s", file);
      return 8;
    }
    if (!DDCreateSurface(lpSD, dib.width, dib.height, bColorKey, nDDMemory, 0, 0, 0)) return 4;
    if (!CopyBitmap(lpSD, file, nBpp, bPalIndexMap, nMirrorWidth, nMirrorHeight)) return 8;
    lpSD->nMirrorWidth = nMirrorWidth;
    lpSD->nMirrorHeight = nMirrorHeight;
    lpSD->nWidth = lpSD->nTexWidth = dib.width;
    lpSD->nHeight = lpSD->nTexHeight = dib.height;
    SetText(lpSD->szFileName, file);
    lpSD->nDDMemory = nDDMemory;
    return 0;
  }

  BeginD3DRecord(lpSD, "OffScreenFromFile", file, nDTMemoryType, bColorKey, bShared, bRecreate);
  DTDATA* dt = lpSD->lpDT;
  if (!plat::LoadDib(file, &dib)) {
    if (*file) WriteReportLogF("LoadImage Err %s", ShownPath(file).c_str());
    return 8;
  }
  if (bShared) {
    lpSD->nWidth = lpSD->nTexWidth = dib.width;
    lpSD->nHeight = lpSD->nTexHeight = dib.height;
  } else {
    int tw = dib.width, th = dib.height;
    DDRoundTextureSize(&tw, &th);
    if (!DDCheckTextureSize(tw, th))
      WriteReportLogF("上記の理由でテクスチャの描画が失敗する可能性があります。(%s)", ShownPath(file).c_str());
    const RGBTRIPLE& k = DDSet.nBpp == 16 ? lpDTCon->rgbTexKey16 : lpDTCon->rgbTransmit;
    // The key is built as an opaque ARGB value to compare with whole pixels: red 255, green 0 and
    // blue 255 give 0xFFFF00FF.
    const uint32_t key = 0xFF000000u | uint32_t(k.rgbtRed) << 16 | uint32_t(k.rgbtGreen) << 8 | k.rgbtBlue;
    if (dt->nMemoryType == DTMEMORYTYPE_VIDEO_NORT) {
      WriteLogF("DDCreateSurfaceFromFile Err DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。");
      dt->nMemoryType = DTMEMORYTYPE_VIDEO_RT;
    }
    plat::TexturePtr tex;
    if (dt->nMemoryType == DTMEMORYTYPE_VIDEO_RT) {
      dt->bRenderTarget = 0;
      // Unlike a blank surface, an image goes into the managed pool and is not a render target,
      // although its memory type is the same.
      plat::HRESULT hr = lpDevice->CreateTexture(tw, th, lpDTCon->fmtSurface, false, plat::D3DPool::Managed, &tex);
      if (hr == plat::D3DERR_OUTOFVIDEOMEMORY) {
        WriteReportLogF("VRAM不足のためシステムメモリにテクスチャを作成します。(%s)", ShownPath(file).c_str());
        dt->nMemoryType = DTMEMORYTYPE_SYSTEM;
      } else if (plat::FAILED(hr)) {
        WriteReportLogF("テクスチャの作成に失敗。(%s)", ShownPath(file).c_str());
        return hr;
      }
    }
    if (dt->nMemoryType == DTMEMORYTYPE_SYSTEM && !bRecreate) {
      plat::HRESULT hr = lpDevice->CreateTexture(tw, th, lpDTCon->fmtSurface, false, plat::D3DPool::SystemMem, &tex);
      if (plat::FAILED(hr)) {
        WriteReportLogF("D3DXCreateTextureFromFileEx Err %x %s", unsigned(hr), ShownPath(file).c_str());
        TextureFatal();
        return hr;
      }
    }
    if (!tex) return plat::D3DERR_INVALIDCALL;
    // The bitmap's pixels; those of the colour key become transparent black.
    // (Not while the video layer skips its pixel work: nothing reads them then.)
    plat::Surface& s = *tex->surface;
    std::vector<uint32_t> row(dib.width);
    // Only the image's own rows and columns are written; the extra area of a rounded-up texture is
    // not filled here.
    for (int y = 0; y < dib.height && !plat::PixelWorkSkipped(); ++y) {
      dib.ArgbRow(y, row.data());
      for (uint32_t& argb : row)
        if (argb == key) argb = 0;
      plat::FromArgbRow(s.Format(), row.data(), s.Row(y), dib.width);
    }
    AdoptTexture(lpSD, tex);
    lpSD->nWidth = dt->nWidth = dib.width;
    lpSD->nHeight = dt->nHeight = dib.height;
    lpSD->nTexWidth = tw;
    lpSD->nTexHeight = th;
    // The mirrored cells are made from a second copy of the file, loaded with mirror sizes of 0 so
    // that the recursion stops after one level. The copy is released on success and failure alike,
    // which also takes its record off the surface list.
    if (nMirrorWidth || nMirrorHeight) {
      DDSURFACEDATA temp;
      const int r = DDCreateSurfaceFromFile(&temp, file, bColorKey, nBpp, nDDMemory, nDTMemoryType, 0, 0, 0, 0, 0);
      const bool ok = r == 0 && DDMirrorCells(lpSD, &temp, nMirrorWidth, nMirrorHeight);
      DDReleaseSurface(&temp);
      if (!ok) {
        WriteReportLogF("CreateMirror Err");
        return 1;
      }
    }
    // DDRestoreSurface reads these back to load the same file with the same options after a device
    // reset.
    dt->strFileName = file;
    dt->bPalIndexMap = bPalIndexMap;
    dt->nMirrorWidth = nMirrorWidth;
    dt->nMirrorHeight = nMirrorHeight;
    if (!bRecreate) DTSurfaceList().push_back(dt);
  }
  lpSD->nMirrorWidth = nMirrorWidth;
  lpSD->nMirrorHeight = nMirrorHeight;
  lpSD->nDDMemory = nDDMemory;
  dt->palIndexMap.clear();
  if (bPalIndexMap && nBpp != 8 && !bShared && !DDBuildPaletteIndexMap(lpSD)) return 8;
  return 0;
}

bool DDCheckSurfaceErr(int nCode) {
  switch (nCode) {
    case 4: WriteLogF("CREATESURFACE_ERR"); return false;
    case 8: WriteLogF("LOADIMAGE_ERR"); return false;
    case 9: WriteLogF("SETCOLORKEY_ERR"); return false;
    default: return true;
  }
}

// Rebuilds the chosen table entries from their bitmap descriptions. Indexes outside the table are
// skipped, and the first failure of an entry that is not optional stops the loop, leaving the
// earlier entries reloaded.
bool DDReloadSurfaces(DDSURFACEDATA* lpSurfaceTable, const int* lpIndexes, int nCount) {
  for (int n = 0; n < nCount; ++n) {
    const int i = lpIndexes[n];
    if (i < 0 || i >= DDSet.nTableSize || !DDSet.lpBmpTable) continue;
    DDSURFACEDATA* sd = &lpSurfaceTable[i];
    // The old objects go first, so their memory is free again before the new ones are made and the
    // entry starts with a fresh record.
    DDReleaseSurface(sd);
    const cBmpDesc& b = DDSet.lpBmpTable[i];
    // The name "E" stands for no bitmap file; such an entry becomes a blank surface of the
    // described size.
    if (std::strcmp(b.m_szFileName, "E") != 0) {
      const int r = DDCreateSurfaceFromFile(sd, b.m_szFileName, b.m_bColorKey, DDSet.nBpp, b.m_nDDMemory,
                                            b.m_nMemoryType, b.m_bShared, b.m_bPalIndexMap, b.m_nMirrorWidth,
                                            b.m_nMirrorHeight, 0);
      // The check runs before the optional flag is looked at, so a missing optional image is still
      // logged.
      if (!DDCheckSurfaceErr(r) && !b.m_bOptional) {
        ErrBoxF("%s の読み込みに失敗！", ShownPath(b.m_szFileName).c_str());
        return false;
      }
    } else if (!DDCreateSurface(sd, b.m_nWidth, b.m_nHeight, b.m_bColorKey, b.m_nDDMemory, b.m_nMemoryType,
                                b.m_bShared, 0) &&
               !b.m_bOptional) {
      MemoryErrQuit();
      return false;
    }
  }
  return true;
}

// Frees the records of both display paths and nulls the pointers, so a second call on the same
// descriptor does nothing.
void DDFreeSurfaceObjects(DDSURFACEDATA* lpSD) {
  if (!lpSD) return;
  if (DTDATA* dt = lpSD->lpDT) {
    lpSD->lpDT = nullptr;
    // The list holds plain pointers, so the record must leave it before being deleted. An alias
    // leaves the list alone.
    if (!lpSD->lpAlias) {
      auto& list = DTSurfaceList();
      const int id = dt->nId;
      list.erase(std::remove_if(list.begin(), list.end(), [id](DTDATA* d) { return d->nId == id; }), list.end());
    }
    delete dt;
  }
  if (lpSD->lpDD) {
    delete lpSD->lpDD;
    lpSD->lpDD = nullptr;
  }
}

void DDReleaseSurface(DDSURFACEDATA* lpSD) { DDFreeSurfaceObjects(lpSD); }

// The elements stay in the container; only the objects they own are freed.
void DDReleaseSurfaceArray(cVector<DDSURFACEDATA>& surfaces) {
  for (auto& sd : surfaces) DDReleaseSurface(&sd);
}

void DDReleaseSurfaceList(cList<DDSURFACEDATA>& surfaces) {
  for (auto& sd : surfaces) DDReleaseSurface(&sd);
}
