// What the graphics layer asks of the main window. The window itself belongs to
// the application shell, which fills these hooks when its window exists; until
// then (and in tests) they do nothing and the client area is the screen size.
#pragma once

#include "platform/core/handles.h"
#include "platform/video/surface.h"

struct DDWINDOWHOOKS {
  // Full screen: the window becomes a top-most pop-up without a frame.
  void (*SetFullScreenStyle)(plat::HWND window) = nullptr;
  // Shows or hides the mouse cursor over the window.
  void (*ShowCursor)(bool show) = nullptr;
  // Minimises the window without activating it (a lost full-screen device).
  void (*MinimizeNoActivate)(plat::HWND window) = nullptr;
  // The client area in screen coordinates; false when unknown.
  bool (*GetClientRect)(plat::HWND window, plat::Rect* rect) = nullptr;
  // Shows the window normally again (full screen, after the device was reset).
  void (*ShowNormal)(plat::HWND window) = nullptr;
};

void SetDDWindowHooks(const DDWINDOWHOOKS& hooks);
const DDWINDOWHOOKS& GetDDWindowHooks();
