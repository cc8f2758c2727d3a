/*
 * Starts and tears down the graphics layer on one of two back ends, Direct3D or DirectDraw. DDInit
 * first stores the requested settings in DDSet, because the starters read several of them there,
 * and then hands over to DDInitD3D, DDInitFullScreen or DDInitWindow. The back ends have separate
 * contexts, lpDTCon and lpDDCon, and a set lpDTCon makes DDGetPixelShifts return at once. The
 * starters fill shared records such as BackBuffer and SaveSD. DDEnd releases these before the
 * device that made them, and DDInit also calls it before repeating a DirectDraw start that
 * succeeded earlier.
 */
#include "graphics/dd_init.h"

#include <cstring>

#include "foundation/log.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"
#include "graphics/dd_window.h"
#include "graphics/err_box.h"
#include "platform/video/display.h"
#include "platform/video/message_box.h"
#include "platform/video/presenter.h"

// Filled by DDInitWindow; the full-screen and Direct3D starts leave it as it was.
plat::Rect rcDDPresent{};

namespace {

// These two own the devices. lpDevice and lpDDraw are plain pointers to the same objects, so
// whoever resets an owner must null its pointer as well, as DDEnd does.
std::unique_ptr<plat::D3DDevice> g_device;
std::unique_ptr<plat::DDrawDevice> g_ddraw;

// The hook is optional: without one the cursor is left as it is.
void ShowCursor(bool show) {
  if (GetDDWindowHooks().ShowCursor) GetDDWindowHooks().ShowCursor(show);
}

// strncpy pads a short name with zeros, and the size limit keeps the last byte of szName
// unwritten.
void SetName(DDSURFACEDATA* lpSD, const char* name) {
  std::strncpy(lpSD->szName, name, sizeof lpSD->szName - 1);
}

// One failed step of a DirectDraw initialiser: report and debug log, then its code.
int InitFail(const char* text, int code) {
  WriteReportLogF("%s", text);
  return code;
}

// The caller takes ownership of the record by storing it in a descriptor's lpDD.
DDRECORD* NewRecord(plat::SurfacePtr surface) {
  auto* r = new DDRECORD;
  r->lpSurface = std::move(surface);
  return r;
}

// Indexed by the codes of DDInitFullScreen and DDInitWindow, so the order must follow them: code 4
// is CREATESURFACE_ERR, code 7 SETPALETTE_ERR. A null entry marks a code that does not count as an
// error.
const char* const kInitErrorNames[] = {
    nullptr, "CREATEEX_ERR", "SETCOOPLEVEL_ERR", "SETDISPLAYMODE_ERR", "CREATESURFACE_ERR",
    "GETATTACHEDSURFACE_ERR", "CREATEPALETTE_ERR", "SETPALETTE_ERR", nullptr, nullptr,
    "CLIPPER_ERR", "SETHWND_ERR", "SETCLIPPER_ERR"};

}  // namespace

// Returns true when start-up may go on. That covers 0, negative codes, codes past the table and
// codes with a null entry; code 3, for example, logs SETDISPLAYMODE_ERR and gives false.
bool DDReportInitError(int nCode) {
  if (nCode <= 0 || nCode >= int(std::size(kInitErrorNames)) || !kInitErrorNames[nCode]) return true;
  WriteLogF("%s", kInitErrorNames[nCode]);
  return false;
}

bool DDInit(int bD3D, plat::HWND hWnd, int nWidth, int nHeight, int nBpp, int bVSync, int nWindowMode,
            int nBackBufferChoice, int nRefreshRate, int bSetRefresh, DDSURFACEDATA* lpSurfaceTable,
            cBmpDesc* lpBmpTable, int nTableSize, int) {
  InstallErrorBoxHook();  // error texts of the whole program show in the layer's box
  DDSet.bD3D = bD3D;
  DDSet.hWnd = hWnd;
  DDSet.nWidth = nWidth;
  DDSet.nHeight = nHeight;
  DDSet.nBpp = nBpp;
  // Whole bytes only: 16 gives 2, 32 gives 4.
  DDSet.nBytesPerPixel = nBpp / 8;
  DDSet.bVSync = bVSync;
  DDSet.nWindowMode = nWindowMode;
  DDSet.nBackBufferChoice = nBackBufferChoice;
  DDSet.nRefreshRate = nRefreshRate;
  DDSet.bSetRefresh = bSetRefresh;
  DDSet.lpSurfaceTable = lpSurfaceTable;
  DDSet.lpBmpTable = lpBmpTable;
  DDSet.nTableSize = nTableSize;
  WriteReportLogF("VSync : %d", bVSync);

  bool ok;
  if (bD3D) {
    // This starter reports success as 1, while the DirectDraw ones return 0 for success and an
    // error code otherwise, so its result must not go through DDReportInitError.
    ok = DDInitD3D(hWnd, nWidth, nHeight, nBpp, nBackBufferChoice) == 1;
    // A failed start leaves no half-made context: a later DirectDraw start
    // would take its surfaces for textures of a device that does not exist.
    if (!ok) DDEnd();
  } else {
    if (!lpDDCon) lpDDCon = new DDCONTEXT;
    if (nWindowMode == 0) {
      // bInitOnce means an earlier start succeeded, so its objects are torn down first. The
      // teardown deletes lpDDCon, which is why the context is made a second time.
      if (DDSet.bInitOnce) {
        DDTerminate();
        if (!lpDDCon) lpDDCon = new DDCONTEXT;
      }
      if (GetDDWindowHooks().SetFullScreenStyle) GetDDWindowHooks().SetFullScreenStyle(hWnd);
      ok = DDReportInitError(DDInitFullScreen(hWnd, nWidth, nHeight, nBpp, nBackBufferChoice));
    } else {
      // Has to come before DDEnd, which destroys the DirectDraw device and nulls lpDDraw.
      if (lpDDraw) lpDDraw->RestoreDisplayMode();
      if (DDSet.bInitOnce) {
        DDEnd();
        if (!lpDDCon) lpDDCon = new DDCONTEXT;
      }
      ok = DDReportInitError(DDInitWindow(hWnd));
    }
  }
  if (!ok) return false;
  // Reached after a successful start only. DDEnd clears bStarted but leaves bInitOnce set.
  DDSet.bStarted = 1;
  DDSet.bInitOnce = 1;
  return true;
}

// Returns 1 on success and 0 on failure. The early returns do not clean up what was already made;
// DDInit calls DDEnd for that.
int DDInitD3D(plat::HWND, int nWidth, int nHeight, int nBpp, int) {
  plat::DisplayInfo& info = plat::GetDisplayInfo();
  if (info.ddiVersion < 9) {
    WriteReportLogF("ビデオカードのドライバがDirectX9をサポートしていません！ %d", info.ddiVersion);
    return 0;
  }
  // From here on lpDTCon is set, which selects the Direct3D branches in the locking and palette
  // code.
  delete lpDTCon;
  lpDTCon = new DTCONTEXT;  // draw colour 0xFFFFFFFF, both operations 4 until reset below

  plat::PresentParameters pp;
  pp.width = nWidth;
  pp.height = nHeight;
  pp.windowed = DDSet.nWindowMode == 1;
  // The display mode is left as it is: the vertical sync paces frames only
  // while the display runs at the target rate (DDFlip), else the timer does.
  // The rate logged is the one the presenter waits for (0: it cannot wait).
  if (DDSet.bVSync) WriteReportLogF("RefreshRate : %d", plat::CurrentPresenter()->VSyncRate());
  pp.vsync = DDSet.bVSync != 0;

  lpDTCon->nMaxTextureWidth = info.maxTextureWidth;
  lpDTCon->nMaxTextureHeight = info.maxTextureHeight;
  lpDTCon->bPow2 = info.pow2Textures;
  lpDTCon->bSquareOnly = info.squareTextures;
  lpDTCon->bDynamicTexture = info.dynamicTextures;

  // The windowed 16-bit screen has one alpha bit and 5-bit green, the full-screen one 6-bit green
  // and no alpha. The shifts and maxima must agree with the format: in R5G6B5 green sits at bit 5
  // with a maximum of 63.
  if (nBpp == 16 && pp.windowed) {
    lpDTCon->fmtScreen = plat::PixelFormat::A1R5G5B5;
    pfScreen = {10, 5, 0, 15, 31, 31, 31, 1};
  } else if (nBpp == 16) {
    lpDTCon->fmtScreen = plat::PixelFormat::R5G6B5;
    pfScreen = {11, 5, 0, 16, 31, 63, 31, 0};
  } else if (nBpp == 32) {
    lpDTCon->fmtScreen = plat::PixelFormat::X8R8G8B8;
  } else {
    // Depths other than 16 and 32 are refused, so 8 and 24 bits cannot start on this back end.
    return 0;
  }
  // Surfaces carry alpha even where the screen format has none. In 16-bit full screen the two
  // therefore differ: A1R5G5B5 surfaces against an R5G6B5 back buffer.
  if (nBpp == 16) {
    lpDTCon->fmtSurface = plat::PixelFormat::A1R5G5B5;
    pfSurface = {10, 5, 0, 15, 31, 31, 31, 1};
  } else {
    lpDTCon->fmtSurface = plat::PixelFormat::A8R8G8B8;
    pfSurface = {16, 8, 0, 24, 255, 255, 255, 255};
  }
  pp.format = lpDTCon->fmtScreen;
  lpDTCon->fmtBackBuffer = pp.format;

  if (plat::FAILED(plat::D3DDevice::Create(pp, &g_device))) {
    WriteReportLogF("CreateDevice Err");
    return 0;
  }
  lpDevice = g_device.get();
  WriteReportLogF("Device HAL-HARD");
  WriteReportLogF("%s", plat::FormatName(pp.format));
  lpDTCon->d3dpp = pp;

  // Must follow the assignment of lpDevice, since DDSetDefaultRenderStates does nothing while it
  // is null.
  DDSetDefaultRenderStates();
  DDResetDrawColor();
  DDResetColorOp();
  DDResetAlphaOp();

  // This record wraps the device's own back buffer, so its fields are filled by hand instead of by
  // DDCreateSurface. It takes id 0, and nNextId then starts at 1.
  BackBuffer.AllocDT();
  BackBuffer.nWidth = BackBuffer.nTexWidth = nWidth;
  BackBuffer.nHeight = BackBuffer.nTexHeight = nHeight;
  DTDATA* dt = BackBuffer.lpDT;
  dt->nMemoryType = DTMEMORYTYPE_VIDEO_RT;
  dt->bColorKey = 0;
  dt->bRenderTarget = 1;
  dt->nId = 0;
  dt->bHasVertexBuffer = true;
  dt->lpSurface = lpDevice->GetBackBuffer();
  dt->desc = {pp.format, nWidth, nHeight};
  dt->nWidth = nWidth;
  dt->nHeight = nHeight;
  SetName(&BackBuffer, "BackBuffer");
  lpDTCon->nNextId = 1;
  lpDTCon->lpDefaultRenderTarget = &BackBuffer;

  VirBackBuffer.AllocDT();
  // While this is 0, DDResolveVirtual leaves BackBuffer alone; once set, locks of BackBuffer go to
  // VirBackBuffer.
  lpDTCon->bVirBackBuffer = 0;
  lpDTCon->bCopying = 0;
  if (!DDCreateSurface(&VirBackBuffer, nWidth, nHeight, 0, 0, 0, 0, 0)) return 0;
  SetName(&VirBackBuffer, "VirBackBuffer");
  WorkSD.AllocDT();
  if (!DDCreateSurface(&WorkSD, nWidth, nHeight, 0, 0, 0, 0, 0)) return 0;
  SetName(&WorkSD, "WorkSD");

  if (!pp.windowed) {
    // The device's full screen takes the whole screen through its focus window.
    if (GetDDWindowHooks().SetFullScreenStyle) GetDDWindowHooks().SetFullScreenStyle(DDSet.hWnd);
    ShowCursor(false);
  }
  return 1;
}

// Blending is source times alpha plus destination times one minus alpha: a pixel with full alpha
// replaces what is there, one with zero alpha leaves it unchanged. Culling is off, so the winding
// order of a quad, mirrored ones included, does not matter.
void DDSetDefaultRenderStates() {
  if (!lpDevice) return;
  lpDevice->SetRenderState(plat::D3DRS_CULLMODE, plat::D3DCULL_NONE);
  lpDevice->SetRenderState(plat::D3DRS_ZENABLE, 0);
  lpDevice->SetRenderState(plat::D3DRS_ALPHABLENDENABLE, 1);
  lpDevice->SetRenderState(plat::D3DRS_SRCBLEND, plat::D3DBLEND_SRCALPHA);
  lpDevice->SetRenderState(plat::D3DRS_DESTBLEND, plat::D3DBLEND_INVSRCALPHA);
  lpDevice->SetRenderState(plat::D3DRS_DIFFUSEMATERIALSOURCE, plat::D3DMCS_COLOR1);
  lpDevice->SetRenderState(plat::D3DRS_COLORVERTEX, 1);
  // Both samplers use point filtering, so texels are not mixed with their neighbours, and
  // coordinates outside 0 to 1 repeat the texture.
  for (int s = 0; s < 2; ++s) {
    lpDevice->SetSamplerState(s, plat::D3DSAMP_ADDRESSU, plat::D3DTADDRESS_WRAP);
    lpDevice->SetSamplerState(s, plat::D3DSAMP_ADDRESSV, plat::D3DTADDRESS_WRAP);
    lpDevice->SetSamplerState(s, plat::D3DSAMP_MINFILTER, plat::D3DTEXF_POINT);
    lpDevice->SetSamplerState(s, plat::D3DSAMP_MAGFILTER, plat::D3DTEXF_POINT);
  }
}

// Returns 0 on success, else a code that indexes kInitErrorNames.
int DDInitFullScreen(plat::HWND, int nWidth, int nHeight, int nBpp, int nBackBufferChoice) {
  // The primary and the back buffer are wrapped by NewRecord and not made by DDCreateSurface, so
  // their sizes are set here.
  for (DDSURFACEDATA* sd : {&PrimarySD, &BackBuffer, &SaveSD}) {
    sd->nWidth = sd->nTexWidth = nWidth;
    sd->nHeight = sd->nTexHeight = nHeight;
  }
  SaveSD.nDDMemory = 1;
  g_ddraw = std::make_unique<plat::DDrawDevice>();
  lpDDraw = g_ddraw.get();
  if (!lpDDraw->SetCooperativeLevel(true)) return InitFail("SetCooperativeLevel Err", 2);
  // A rate is asked for only when bSetRefresh is set. If the display refuses it, the mode is tried
  // once more with rate 0; if the rate was 0 to begin with, the first refusal is final.
  const int rate = DDSet.bSetRefresh ? DDSet.nRefreshRate : 0;
  if (!lpDDraw->SetDisplayMode(nWidth, nHeight, nBpp, rate) &&
      (rate == 0 || !lpDDraw->SetDisplayMode(nWidth, nHeight, nBpp, 0)))
    return InitFail("SetDisplayMode Err", 3);
  // Choice 1 passes 1 and any other value passes 2. The back buffer is then fetched from this
  // primary, not created separately as in DDInitWindow.
  plat::SurfacePtr primary = lpDDraw->CreatePrimary(nWidth, nHeight, nBackBufferChoice == 1 ? 1 : 2);
  if (!primary) return InitFail("Primary CreateSurface Err", 4);
  PrimarySD.lpDD = NewRecord(primary);
  SetName(&PrimarySD, "Primary");
  plat::SurfacePtr back = lpDDraw->GetAttachedBackBuffer();
  if (!back) return InitFail("GetAttachedSurface Err", 5);
  BackBuffer.lpDD = NewRecord(back);
  SetName(&BackBuffer, "BackBuffer");
  if (!DDCreateSurface(&SaveSD, nWidth, nHeight, 0, 1, 0, 0, 0)) return 4;

  plat::PaletteEntry entries[256];
  // Start-up colours: entry 100 becomes {100, 100, 0, 1}, and entry 0 is then turned blue. In
  // 8-bit mode DDLoadPaletteFromFile writes over them.
  for (int i = 0; i < 256; ++i) entries[i] = {uint8_t(i), uint8_t(i), 0, 1};
  entries[0].peBlue = 255;
  lpDDPalette = lpDDraw->CreatePalette(entries);
  if (!lpDDPalette) return InitFail("CreatePalette Err", 6);
  // Up to 8 bits the pixels are palette indexes and the primary needs the palette. Deeper modes
  // need the channel positions instead.
  if (nBpp <= 8) {
    if (!lpDDraw->SetPalette(lpDDPalette)) return InitFail("SetPalette Err", 7);
  } else {
    DDGetPixelShifts(&pfSurface);
  }
  ShowCursor(false);
  return 0;
}

// Windowed counterpart of DDInitFullScreen, with the same result codes. It leaves the display mode
// alone and sizes the surfaces by the client area, falling back to the size in DDSet when there is
// no GetClientRect hook.
int DDInitWindow(plat::HWND hWnd) {
  plat::Rect client{0, 0, DDSet.nWidth, DDSet.nHeight};
  if (GetDDWindowHooks().GetClientRect) GetDDWindowHooks().GetClientRect(hWnd, &client);
  rcDDPresent = client;
  const int w = client.Width(), h = client.Height();
  for (DDSURFACEDATA* sd : {&PrimarySD, &BackBuffer, &SaveSD}) {
    sd->nWidth = sd->nTexWidth = w;
    sd->nHeight = sd->nTexHeight = h;
  }
  SaveSD.nDDMemory = 1;
  const int desktopBpp = plat::GetDisplayInfo().desktopBpp;
  g_ddraw = std::make_unique<plat::DDrawDevice>();
  lpDDraw = g_ddraw.get();
  if (!lpDDraw->SetCooperativeLevel(false)) return InitFail("SetCooperativeLevel Err", 2);
  plat::SurfacePtr primary = lpDDraw->CreatePrimary(w, h, 0);
  if (!primary) return InitFail("Primary CreateSurface Err", 4);
  PrimarySD.lpDD = NewRecord(primary);
  SetName(&PrimarySD, "Primary");
  // The primary was created with 0 as its last argument, so the back buffer is a separate
  // offscreen surface, and its failure is code 4 rather than 5.
  plat::SurfacePtr back = lpDDraw->CreateOffscreen(w, h);
  if (!back) return InitFail("BackBuffer CreateSurface Err", 4);
  BackBuffer.lpDD = NewRecord(back);
  SetName(&BackBuffer, "BackBuffer");
  if (!DDCreateSurface(&SaveSD, w, h, 0, 1, 0, 0, 0)) return 4;

  plat::PaletteEntry entries[256];
  for (int i = 0; i < 256; ++i) {
    // The first and last ten entries hold their index in the red byte with flag 2, the others are
    // ordinary colours with flag 1: entry 5 is {5, 0, 0, 2}, entry 100 is {100, 100, 0, 1}.
    // DDLoadPaletteFromFile splits the range the same way.
    const bool system = i < 10 || i >= 246;
    entries[i] = system ? plat::PaletteEntry{uint8_t(i), 0, 0, 2} : plat::PaletteEntry{uint8_t(i), uint8_t(i), 0, 1};
  }
  lpDDPalette = lpDDraw->CreatePalette(entries);
  if (!lpDDPalette) return InitFail("CreatePalette Err", 6);
  // The desktop's depth decides here, not nBpp, because no display mode was set for the window.
  if (desktopBpp > 8) {
    DDGetPixelShifts(&pfSurface);
  } else if (!lpDDraw->SetPalette(lpDDPalette)) {
    return InitFail("SetPalette Err", 7);
  }
  ShowCursor(true);
  return 0;
}

// Does nothing under Direct3D, where DDInitD3D has already set the shifts from fixed tables. The
// alpha fields are not touched.
void DDGetPixelShifts(DDPIXELSHIFTS* lpShifts) {
  if (lpDTCon || !lpDDraw || !lpShifts) return;
  const plat::ChannelMasks m = plat::MasksOf(lpDDraw->DisplayFormat());
  // The shift is the number of zero bits below the mask and the maximum is the mask moved down by
  // it: green 0x07E0 gives shift 5 and maximum 63.
  auto one = [](uint32_t mask, int32_t* shift, int32_t* max) {
    *shift = 0;
    *max = 0;
    // Without this the search for the lowest set bit would never end on an empty mask.
    if (!mask) return;
    while (!(mask >> *shift & 1)) ++*shift;
    *max = int32_t(mask >> *shift);
  };
  one(m.r, &lpShifts->nRShift, &lpShifts->nRMax);
  one(m.g, &lpShifts->nGShift, &lpShifts->nGMax);
  one(m.b, &lpShifts->nBShift, &lpShifts->nBMax);
}

// Ends whichever back end is running and may be called when neither is: the null checks skip the
// release blocks, and the records are still cleared.
void DDEnd() {
  if (lpDDraw) {
    for (int i = 0; DDSet.lpSurfaceTable && i < DDSet.nTableSize; ++i) DDReleaseSurface(&DDSet.lpSurfaceTable[i]);
    lpDDPalette.reset();
    DDReleaseSurface(&BackBuffer);
    DDReleaseSurface(&PrimarySD);
    DDReleaseSurface(&SaveSD);
    // Counted after the known surfaces are released and before the device goes, so anything left
    // is a surface that something else still holds.
    const int leaks = lpDDraw->LiveSurfaces();
    g_ddraw.reset();
    lpDDraw = nullptr;
    if (leaks > 0) plat::ShowMessageBox("解放漏れがあります", "DirectDraw", plat::MB_ICONERROR);
  }
  delete lpDDCon;
  lpDDCon = nullptr;
  if (lpDTCon) {
    for (int i = 0; DDSet.lpSurfaceTable && i < DDSet.nTableSize; ++i) DDReleaseSurface(&DDSet.lpSurfaceTable[i]);
    DDReleaseSurface(&WorkSD);
    DDReleaseSurface(&VirBackBuffer);
    DDReleaseSurface(&BackBuffer);
    // The surfaces above go before the device that made them. The context goes last, since its
    // presence is what marks Direct3D as the running back end.
    g_device.reset();
    lpDevice = nullptr;
    delete lpDTCon;
    lpDTCon = nullptr;
    DTSurfaceList().clear();
  }
  for (DDSURFACEDATA* sd : {&BackBuffer, &VirBackBuffer, &WorkSD, &PrimarySD, &SaveSD}) sd->Clear();
  DDSet.bStarted = 0;
}

void DDTerminate() { DDEnd(); }
