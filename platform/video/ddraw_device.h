// The DirectDraw-style device: a display mode (full screen) or the desktop format
// (window), a primary surface with back buffers, off-screen surfaces in the display
// format, a 256-entry palette for 8-bit modes, and flips. Blits and fills are the
// functions of ddraw_blit.h. What the primary shows goes to the current presenter.
#pragma once

#include <memory>
#include <vector>

#include "platform/video/surface.h"

namespace plat {

class DDrawDevice {
 public:
  DDrawDevice();
  ~DDrawDevice();

  // Full screen takes the display mode of SetDisplayMode; a window the desktop's.
  bool SetCooperativeLevel(bool fullScreen);
  // Depths 8, 16 (R5G6B5), 24 and 32; refresh 0 (any) or the display's settable rate.
  bool SetDisplayMode(int width, int height, int bpp, int refreshRate);
  void RestoreDisplayMode();
  PixelFormat DisplayFormat() const { return m_format; }

  // The primary: full screen a flipping chain with backBuffers (1 or 2) attached
  // back buffers; window (backBuffers 0) a surface of the given size.
  SurfacePtr CreatePrimary(int width, int height, int backBuffers);
  const SurfacePtr& GetPrimary() const { return m_primary; }
  // The back buffer attached to the primary (null without a flipping chain).
  SurfacePtr GetAttachedBackBuffer() const;
  SurfacePtr CreateOffscreen(int width, int height);

  PalettePtr CreatePalette(const PaletteEntry* entries);
  // Attaches the palette to the primary (8-bit modes only).
  bool SetPalette(const PalettePtr& palette);
  const PalettePtr& GetPalette() const { return m_palette; }

  // Full screen: the back buffer becomes visible (the chain rotates) and is shown.
  bool Flip();
  // Shows the primary as it is (after blits into it in a window).
  void PresentPrimary();

  // Surfaces made by the device that something other than the device still holds.
  int LiveSurfaces() const;

 private:
  bool m_fullScreen = false;
  int m_width = 0, m_height = 0;
  PixelFormat m_format;
  SurfacePtr m_primary;
  std::vector<SurfacePtr> m_chain;  // back buffers, the next one to show first
  PalettePtr m_palette;
  std::vector<std::weak_ptr<Surface>> m_made;
};

PixelFormat FormatOfDepth(int bpp);

}  // namespace plat
