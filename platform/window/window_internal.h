// Shared state of the window layer's windows. Only platform/window and
// platform/dialog include this.
#pragma once

#include <map>
#include <string>

#include "platform/window/window.h"

namespace plat {

struct WindowInfo {
  HWND self = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0, exStyle = 0;
  RECT rect{};  // window rectangle: screen (top level) or parent client (child)
  std::string text;
  HWND parent = nullptr;
  int id = 0;
  LONG_PTR userData = 0;
  bool main = false;
  std::map<std::string, void*> props;
  // State of the dialog layer for dialogs and controls, freed with the window.
  void* layerData = nullptr;
  void (*freeLayerData)(void*) = nullptr;
};

// The window's state; null for a window that is not a layer window. The state
// lives until the window's WM_DESTROY has been handled; owner thread only.
WindowInfo* FindWindowInfo(HWND window);

// The frame the style gives around the client area (positive insets).
RECT NonClientInsets(DWORD style, bool menu);

// Main window geometry hooks (set by the SDL main window).
struct MainWindowGeometry {
  void (*apply)(WindowInfo& info) = nullptr;  // push info.rect / visibility to SDL
  void (*show)(WindowInfo& info, int command) = nullptr;
};
void SetMainWindowGeometry(const MainWindowGeometry& g);
// Called by the event pump when SDL moved or resized the window: updates the
// rectangle from the client area in screen coordinates and sends WM_MOVE / WM_SIZE.
void MainWindowClientChanged(WindowInfo& info, const RECT& client, WPARAM sizeKind);

// Destroyed windows drop out of the active/focus slots.
void ForgetWindow(HWND window);

}  // namespace plat
