// Graphics settings, the two back-end contexts and the fixed descriptors.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/dd_surface_data.h"
#include "platform/core/handles.h"
#include "platform/video/ddraw_device.h"

struct RGBTRIPLE {
  uint8_t rgbtBlue, rgbtGreen, rgbtRed;
};

// A pixel format: channel value v is stored as (v & maximum) << shift.
struct DDPIXELSHIFTS {
  int32_t nRShift, nGShift, nBShift, nAShift;
  int32_t nRMax, nGMax, nBMax, nAMax;
};

// Direct3D device context; exists only under Direct3D.
struct DTCONTEXT {
  plat::PixelFormat fmtScreen = plat::PixelFormat::Unknown;
  plat::PixelFormat fmtSurface = plat::PixelFormat::Unknown;
  plat::PresentParameters d3dpp;
  uint32_t nAdapter = 0;
  plat::PixelFormat fmtBackBuffer = plat::PixelFormat::Unknown;
  int32_t nMaxTextureWidth = 0, nMaxTextureHeight = 0;
  int32_t bPow2 = 0, bSquareOnly = 0, bDynamicTexture = 0;
  int32_t bVirBackBuffer = 0;
  DDSURFACEDATA* lpDefaultRenderTarget = nullptr;
  int32_t bCopying = 0;
  RGBTRIPLE rgbTransmit{};
  RGBTRIPLE rgbTexKey16{};
  uint32_t dwTransValue = 0;
  uint32_t dwScreenTransValue = 0;
  uint16_t wTransValue16 = 0;
  uint16_t wTransmit_16 = 0;
  int32_t bInScene = 0;
  uint32_t dwDrawColor = 0xFFFFFFFF;
  uint32_t nColorOp = 4;
  uint32_t nAlphaOp = 4;
  int32_t nNextId = 0;
  std::string strErrText;
};

// DirectDraw context; exists only under DirectDraw.
struct DDCONTEXT {
  uint8_t cbTransBlue = 0, cbTransGreen = 0, cbTransRed = 0;  // transparent colour (32-bit modes)
  uint8_t cbBmpBlue = 0, cbBmpGreen = 0, cbBmpRed = 0;        // transparent in 24/32-bit files (16-bit modes)
};

// Graphics settings, written by DDInit and read by the whole layer.
struct DDSETTINGS {
  int32_t bD3D = 0;
  plat::HWND hWnd = nullptr;
  int32_t nWidth = 0, nHeight = 0;
  int32_t nBpp = 0, nBytesPerPixel = 0;
  int32_t nWindowMode = 0;
  int32_t nBackBufferChoice = 0;
  int32_t nRefreshRate = 0;
  int32_t bSetRefresh = 0;
  int32_t bVSync = 0;
  DDSURFACEDATA* lpSurfaceTable = nullptr;
  cBmpDesc* lpBmpTable = nullptr;
  int32_t nTableSize = 0;
  int32_t bStarted = 0;
  uint8_t bInitOnce = 0;
  uint32_t dwTransColor = 0;  // packed transparent colour of the current mode
};

// The graphics layer's program-wide state. DDInit fills it for one back end (the
// other back end's pointers stay null, so a null lpDTCon means DirectDraw) and
// DDEnd empties it again.
//   DDSet          the settings of the running mode (size, depth, window or full screen, surface table)
//   lpDTCon        the Direct3D context, null under DirectDraw
//   lpDDCon        the DirectDraw context (transparent colours), null under Direct3D
//   lpDevice       the Direct3D device, owned by the back end; null under DirectDraw
//   lpDDraw        the DirectDraw device, owned by the back end; null under Direct3D
//   lpDDPalette    the DirectDraw palette of 8-bit modes (fades write its entries)
//   pfScreen       the Direct3D back buffer's pixel format
//   pfSurface      the pixel format of textures and DirectDraw surfaces
//   BackBuffer     the frame being drawn; every scene draws here
//   VirBackBuffer  Direct3D: the off-screen copy drawn instead while the virtual back buffer is on
//   WorkSD         Direct3D: a work texture the quad batch fills through
//   PrimarySD      DirectDraw: the visible surface the back buffer is flipped or copied to
//   SaveSD         DirectDraw: the frame saved at the start of a fade, faded from each step
extern DDSETTINGS DDSet;
extern DTCONTEXT* lpDTCon;
extern DDCONTEXT* lpDDCon;
extern plat::D3DDevice* lpDevice;
extern plat::DDrawDevice* lpDDraw;
extern plat::PalettePtr lpDDPalette;
extern DDPIXELSHIFTS pfScreen;
extern DDPIXELSHIFTS pfSurface;

extern DDSURFACEDATA BackBuffer;
extern DDSURFACEDATA VirBackBuffer;
extern DDSURFACEDATA WorkSD;
extern DDSURFACEDATA PrimarySD;
extern DDSURFACEDATA SaveSD;

// The Direct3D surface list: every record that owns a texture (the device reset walks it).
std::vector<DTDATA*>& DTSurfaceList();
