/*
 * Keeps the display mode, the primary with its back buffers and the current palette, and hands the
 * primary to the presenter. The mode has to be set before surfaces are made, since they take the
 * format current at creation and aren't rebuilt when it changes. Off-screen surfaces belong to
 * their holders; the device keeps only weak references to them.
 */
#include "platform/video/ddraw_device.h"

#include "platform/video/display.h"
#include "platform/video/presenter.h"

namespace plat {

PixelFormat FormatOfDepth(int bpp) {
  switch (bpp) {
    case 8: return PixelFormat::I8;
    case 16: return PixelFormat::R5G6B5;
    case 24: return PixelFormat::R8G8B8;
    case 32: return PixelFormat::X8R8G8B8;
    default: return PixelFormat::Unknown;
  }
}

DDrawDevice::DDrawDevice() : m_format(FormatOfDepth(GetDisplayInfo().desktopBpp)) {}
DDrawDevice::~DDrawDevice() = default;

bool DDrawDevice::SetCooperativeLevel(bool fullScreen) {
  m_fullScreen = fullScreen;
  return true;
}

bool DDrawDevice::SetDisplayMode(int width, int height, int bpp, int refreshRate) {
  if (!m_fullScreen || width <= 0 || height <= 0 || FormatOfDepth(bpp) == PixelFormat::Unknown) return false;
  const DisplayInfo& info = GetDisplayInfo();
  // With a current rate of 75 on a settable display, 0, 60 and 75 pass and 85 is refused.
  if (refreshRate != 0 && !(info.refreshSettable && refreshRate == 60) && refreshRate != info.refreshRate)
    return false;
  m_width = width;
  m_height = height;
  m_format = FormatOfDepth(bpp);
  return true;
}

// Only the format goes back; the width and height of the last mode stay stored.
void DDrawDevice::RestoreDisplayMode() { m_format = FormatOfDepth(GetDisplayInfo().desktopBpp); }

SurfacePtr DDrawDevice::CreatePrimary(int width, int height, int backBuffers) {
  if (m_fullScreen) {
    // Full screen ignores the size asked for. If no mode was ever set, both are still 0 and the
    // call fails below.
    width = m_width;
    height = m_height;
  }
  if (width <= 0 || height <= 0 || m_format == PixelFormat::Unknown) return nullptr;
  m_primary = std::make_shared<Surface>(width, height, m_format);
  m_chain.clear();
  if (m_fullScreen)
    for (int i = 0; i < backBuffers; ++i) m_chain.push_back(std::make_shared<Surface>(width, height, m_format));
  if (m_palette) m_primary->SetPalette(m_palette);
  return m_primary;
}

SurfacePtr DDrawDevice::GetAttachedBackBuffer() const { return m_chain.empty() ? nullptr : m_chain.front(); }

SurfacePtr DDrawDevice::CreateOffscreen(int width, int height) {
  if (width <= 0 || height <= 0 || m_format == PixelFormat::Unknown) return nullptr;
  auto s = std::make_shared<Surface>(width, height, m_format);
  if (m_format == PixelFormat::I8 && m_palette) s->SetPalette(m_palette);
  m_made.push_back(s);
  return s;
}

PalettePtr DDrawDevice::CreatePalette(const PaletteEntry* entries) {
  auto p = std::make_shared<Palette>();
  if (entries)
    for (int i = 0; i < 256; ++i) p->entries[i] = entries[i];
  return p;
}

bool DDrawDevice::SetPalette(const PalettePtr& palette) {
  if (!m_primary || m_primary->Format() != PixelFormat::I8) return false;
  // Kept for later too: 8-bit off-screen surfaces made from now on pick it up.
  m_palette = palette;
  m_primary->SetPalette(palette);
  for (auto& s : m_chain) s->SetPalette(palette);
  return true;
}

bool DDrawDevice::Flip() {
  if (!m_primary || m_chain.empty() || m_primary->IsLocked()) return false;
  // The attached back buffer's pixels become the primary's; the chain rotates
  // (the surface objects stay where their holders have them).
  m_primary->SwapPixels(*m_chain.front());
  // With back buffers A and B behind primary P, the primary now shows A; this moves B to the front
  // and P's old pixels to the end.
  for (size_t i = 0; i + 1 < m_chain.size(); ++i) m_chain[i]->SwapPixels(*m_chain[i + 1]);
  PresentPrimary();
  return true;
}

void DDrawDevice::PresentPrimary() {
  if (!m_primary) return;
  CurrentPresenter()->PresentSurface(*m_primary, m_palette.get(), false);
}

// Counts off-screen surfaces only, as the primary and back buffers are never entered in m_made.
int DDrawDevice::LiveSurfaces() const {
  int n = 0;
  for (auto& w : m_made) n += !w.expired();
  return n;
}

}  // namespace plat
