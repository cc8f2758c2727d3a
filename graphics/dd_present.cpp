/*
 * Ends a Direct3D frame: the virtual back buffer is copied onto the real one, the frame waits for
 * its turn, and the scene is closed and presented. The gate, sleep and wait functions are
 * file-wide state set from outside, and DDFlip copes with each being null. Switching the virtual
 * buffer also changes the default render target.
 */
#include "graphics/dd_present.h"

#include "graphics/dd_blit.h"
#include "graphics/dd_window.h"
#include "platform/video/presenter.h"

namespace {
DDFrameGate g_gate = nullptr;
DDSleepFunc g_sleep = nullptr;
DDFrameWait g_wait = nullptr;
}  // namespace

void SetDDFrameGate(DDFrameGate gate, DDSleepFunc sleep, DDFrameWait wait) {
  g_gate = gate;
  g_sleep = sleep;
  g_wait = wait;
}

bool DDVSyncPaces(int nTargetFps) {
  return DDSet.bVSync && plat::CurrentPresenter()->VSyncRate() == nTargetFps;
}

void DDCopyVirtualBackBuffer(DDSURFACEDATA* lpBackSD, DDSURFACEDATA* lpVirSD) {
  if (!lpDTCon) return;
  lpDTCon->bCopying = 1;
  DDSetAlphaOp(plat::D3DTOP_DISABLE);
  DDBlt(lpBackSD, 0, 0, lpVirSD->nWidth, lpVirSD->nHeight, lpVirSD, 0, 0, 0);
  DDResetAlphaOp();
  lpDTCon->bCopying = 0;
}

void DDSetVirtualBackBuffer(int bOn) {
  if (!lpDTCon) return;
  const bool hasVirtual = VirBackBuffer.lpDT && VirBackBuffer.lpDT->lpSurface;
  // The copy comes before the flag and target change, and only on a real switch from on to off, so
  // the picture carries over.
  if (lpDTCon->bVirBackBuffer && !bOn && hasVirtual) DDCopyVirtualBackBuffer(&BackBuffer, &VirBackBuffer);
  lpDTCon->bVirBackBuffer = bOn;
  DDSURFACEDATA* target = bOn ? &BackBuffer : &VirBackBuffer;
  lpDTCon->lpDefaultRenderTarget = target;
  if (target->lpDT && target->lpDT->lpSurface) DDSetRenderTarget(nullptr, target);
}

int DDFlip(int nTargetFps, int bShowFpsText, DDSURFACEDATA* lpTextSD) {
  if (!lpDTCon || !lpDevice) return 1;
  if (lpDTCon->bVirBackBuffer) DDCopyVirtualBackBuffer(&BackBuffer, &VirBackBuffer);
  const bool vsync = DDVSyncPaces(nTargetFps);
  if (!vsync && g_gate && nTargetFps > 0) {
    while (!g_gate(unsigned(nTargetFps), bShowFpsText, lpTextSD)) {
      const unsigned due = g_wait ? g_wait(unsigned(nTargetFps)) : 0;
      // Waits of 0 and 1 both sleep 1 ms, and 7 sleeps 7 ms.
      if (g_sleep) g_sleep(due > 1 ? due : 1);
    }
  }
  DDEndScene();
  const plat::HRESULT hr = lpDevice->Present(vsync);
  // Only a lost device gives 0; other failed results still return 1.
  if (hr == plat::D3DERR_DEVICELOST) {
    if (DDSet.nWindowMode == 0 && GetDDWindowHooks().MinimizeNoActivate)
      GetDDWindowHooks().MinimizeNoActivate(DDSet.hWnd);
    return 0;
  }
  return 1;
}
