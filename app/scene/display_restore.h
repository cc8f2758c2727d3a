// The display restores of the graphics layer that the frame step and message
// 1124 call: the Direct3D device reset (window thread) and the DirectDraw
// surface restore (frame step). They start as the graphics layer's
// DDRestoreSurface and DDRestore; tests may put their own in place.
#pragma once

struct DisplayRestoreHooks {
  int (*RestoreDevice)() = nullptr;      // DDRestoreSurface: 1 when the device was reset
  bool (*RestoreSurfaces)() = nullptr;   // DDRestore: false when lost surfaces cannot be restored
};

void SetDisplayRestoreHooks(const DisplayRestoreHooks& hooks);
const DisplayRestoreHooks& GetDisplayRestoreHooks();
