// Frame presentation under Direct3D (DDFlip) and the virtual back buffer: a
// screen-sized render target that "BackBuffer" stands for while it is on, copied
// onto the real back buffer at present time and when it is switched off.
#pragma once

#include "graphics/dd_context.h"

// 1 when the frame was presented (or there is no Direct3D context), 0 when the
// device is lost (in full screen the main window is then minimised).
int DDFlip(int nTargetFps, int bShowFpsText, DDSURFACEDATA* lpTextSD);
void DDSetVirtualBackBuffer(int bOn);
void DDCopyVirtualBackBuffer(DDSURFACEDATA* lpBackSD, DDSURFACEDATA* lpVirSD);

// The frame-rate gate DDFlip asks while the vertical sync does not pace frames: true when the frame may go;
// after every false answer DDFlip sleeps until the frame is due (the wait
// function's answer, at least 1 ms; 1 ms without one). The timers fill it
// with their frame-rate control (FpsControl, FpsControlWait); until then
// frames are not paced.
using DDFrameGate = bool (*)(unsigned nTargetFps, int bShowFpsText, const void* lpTextSD);
using DDSleepFunc = void (*)(unsigned nMilliseconds);
using DDFrameWait = unsigned (*)(unsigned nTargetFps);
void SetDDFrameGate(DDFrameGate gate, DDSleepFunc sleep, DDFrameWait wait = nullptr);

// True when the display's vertical sync paces the frames: VSync is on and the
// presenter waits for a display that runs at the target rate. Otherwise (another
// rate, or a presenter that cannot wait for the display) the frame-rate gate
// paces them, as with VSync off; the display mode is never changed for it.
bool DDVSyncPaces(int nTargetFps);
