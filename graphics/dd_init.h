// Graphics start-up and the two back ends (Direct3D-style and DirectDraw-style).
#pragma once

#include "graphics/dd_context.h"

bool DDInit(int bD3D, plat::HWND hWnd, int nWidth, int nHeight, int nBpp, int bVSync, int nWindowMode,
            int nBackBufferChoice, int nRefreshRate, int bSetRefresh, DDSURFACEDATA* lpSurfaceTable,
            cBmpDesc* lpBmpTable, int nTableSize, int nUnused);
int DDInitD3D(plat::HWND hWnd, int nWidth, int nHeight, int nBpp, int nBackBufferChoice);
int DDInitFullScreen(plat::HWND hWnd, int nWidth, int nHeight, int nBpp, int nBackBufferChoice);
int DDInitWindow(plat::HWND hWnd);
bool DDReportInitError(int nCode);
void DDSetDefaultRenderStates();
void DDEnd();
void DDTerminate();
// DirectDraw: fills the record's R, G and B shifts and maxima from the primary surface.
void DDGetPixelShifts(DDPIXELSHIFTS* lpShifts);

// The present rectangle of the DirectDraw window (client area in screen coordinates).
extern plat::Rect rcDDPresent;
