// Losing the display, on purpose. Our devices never lose the display by
// themselves; tests (and a debugging aid) take it away through these switches to
// reach the restore paths of the graphics layer.
//
// Direct3D-style: LoseDevice makes presents fail (D3DERR_DEVICELOST) until Reset.
// TestCooperativeLevel then answers D3DERR_DEVICELOST while the display is away
// (SetDisplayAway(true): another program holds the screen) and
// D3DERR_DEVICENOTRESET once it is back, when the device may be reset.
// DirectDraw-style: a lost surface keeps failing IsSurfaceLost until RestoreSurface,
// which fails while the display is away; a restored surface has lost its pixels
// (they read as the junk value kLostPixelByte in every byte).
#pragma once

#include "platform/video/d3d_device.h"
#include "platform/video/surface.h"

namespace plat {

constexpr HRESULT D3DERR_DEVICENOTRESET = int32_t(0x88760869u);
constexpr HRESULT DDERR_SURFACELOST = int32_t(0x887601C2u);
constexpr HRESULT DDERR_WRONGMODE = int32_t(0x8876024Bu);
constexpr HRESULT DD_OK = 0;
constexpr uint8_t kLostPixelByte = 0xA5;

void SetDisplayAway(bool away);
bool IsDisplayAway();

// Direct3D-style device.
void LoseDevice(D3DDevice& device);
HRESULT TestCooperativeLevel(const D3DDevice& device);

// DirectDraw-style surfaces.
void LoseSurface(const SurfacePtr& surface);
// DDERR_SURFACELOST while the surface is lost, DD_OK otherwise.
HRESULT IsSurfaceLost(const Surface* surface);
// DD_OK (the surface is usable again, its pixels junk), DDERR_WRONGMODE while the
// display is away (the surface stays lost).
HRESULT RestoreSurface(Surface* surface);

}  // namespace plat
