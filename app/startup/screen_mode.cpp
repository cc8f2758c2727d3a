/*
 * Works out the display mode and a window's place from its arguments alone. ChooseScreenMode fills
 * in what the settings leave open, and ScreenModeRefusal then judges the result against the same
 * input, because a depth given explicitly is taken over unchecked.
 */
#include "app/startup/screen_mode.h"

#include <algorithm>
#include <cstdint>

ScreenMode ChooseScreenMode(const ScreenModeInput& in) {
  ScreenMode mode;
  mode.nVSync = in.nVSync;
  if (in.nDirect3D) {
    mode.bWindowMode = in.nWindowMode != 0;
    if (mode.nVSync >= 2) mode.nVSync = 1;
  } else if (in.nWindowMode != 0) {
    mode.bWindowMode = 1;
    mode.nVSync = 0;
  } else {
    mode.bWindowMode = 0;
    // Only values of 2 and above are replaced here; 0 and 1 stay as given.
    if (mode.nVSync >= 2) mode.nVSync = in.bOsAtLeast6 ? 0 : 1;
  }
  if (in.nBpp != 0) {
    mode.nBpp = in.nBpp;
  } else if (mode.bWindowMode) {
    mode.nBpp = in.nDesktopBpp;
  } else if (in.nDirect3D) {
    mode.nBpp = in.nDepthD3D == 1 ? 16 : 32;
  } else {
    static constexpr int kDepthDD[] = {32, 16, 8};
    mode.nBpp = in.nDepthDD >= 0 && in.nDepthDD < 3 ? kDepthDD[in.nDepthDD] : 32;
    // This covers only a depth chosen here: an explicit 8 with an RGB transparent colour stays 8
    // and is refused later.
    if (mode.nBpp == 8 && in.bTransRgb) mode.nBpp = 32;
  }
  return mode;
}

const char* ScreenModeRefusal(const ScreenMode& mode, const ScreenModeInput& in) {
  bool allowed = false;
  // A window shares the desktop's depth, so 16 on a 32-bit desktop is refused, while full screen
  // may use either.
  if (mode.nBpp == 16 || mode.nBpp == 32)
    allowed = !mode.bWindowMode || mode.nBpp == in.nDesktopBpp;
  else if (mode.nBpp == 8)
    allowed = !in.nDirect3D && !mode.bWindowMode && !in.bTransRgb;
  if (allowed) return nullptr;
  if (mode.bWindowMode && (mode.nBpp == 16 || mode.nBpp == 32))
    return "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！";
  return "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！";
}

ClientPlace KeepOnWorkArea(ClientPlace p, int areaLeft, int areaTop, int areaRight, int areaBottom, int minWidth,
                           int minHeight) {
  // In 64 bits: a stored place and size may be any numbers. Each result lies
  // between numbers of the int range.
  const int64_t areaWidth = std::max<int64_t>(int64_t(areaRight) - areaLeft, minWidth);
  // An area smaller than the minimum is widened to it, as std::clamp needs its low bound no higher
  // than its high one.
  const int64_t areaHeight = std::max<int64_t>(int64_t(areaBottom) - areaTop, minHeight);
  p.width = int(std::clamp<int64_t>(p.width, minWidth, areaWidth));
  p.height = int(std::clamp<int64_t>(p.height, minHeight, areaHeight));
  // The size is settled first, so the right-hand limit cannot fall left of the area: on an area
  // from 0 to 1920, a width of 800 pulls x from 1500 to 1120.
  p.x = int(std::clamp<int64_t>(p.x, areaLeft, areaLeft + areaWidth - p.width));
  p.y = int(std::clamp<int64_t>(p.y, areaTop, areaTop + areaHeight - p.height));
  return p;
}
