// The screen mode start-up settles on from the display settings of System.ini:
// window or full screen, colour depth and vertical sync, and whether the
// display allows it.
#pragma once

struct ScreenModeInput {
  int nDirect3D = 1;     // after the drawing-mode choice: 0 or 1
  int nWindowMode = 1;
  int nVSync = 1;
  int nBpp = 0;          // 0: chosen here
  int nDesktopBpp = 32;  // depth of the desktop
  int nDepthD3D = 0;     // project's full-screen choice under Direct3D: 0 32, 1 16
  int nDepthDD = 0;      // under DirectDraw: 0 32, 1 16, 2 8
  int bTransRgb = 0;     // the project gives its transparent colour as RGB
  bool bOsAtLeast6 = true;
};

struct ScreenMode {
  int bWindowMode = 1;
  int nVSync = 0;
  int nBpp = 32;
};

ScreenMode ChooseScreenMode(const ScreenModeInput& in);

// Null when the mode is allowed, else the refusal text.
const char* ScreenModeRefusal(const ScreenMode& mode, const ScreenModeInput& in);

// A window's client rectangle.
struct ClientPlace {
  int x = 0, y = 0, width = 0, height = 0;
};
// A stored client rectangle kept on the work area: the size no larger than the
// area (and no smaller than the window's minimum), the position pulled inside.
ClientPlace KeepOnWorkArea(ClientPlace place, int areaLeft, int areaTop, int areaRight, int areaBottom, int minWidth,
                           int minHeight);
