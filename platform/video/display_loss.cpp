/*
 * Simulates losing the display: one flag says whether it is away, and a mutex-guarded list names
 * the surfaces now lost. The list holds weak references, so being lost doesn't keep a surface
 * alive. A Direct3D-style device carries its own lost state instead.
 */
#include "platform/video/display_loss.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace plat {

namespace {

std::atomic<bool> g_away{false};
std::mutex g_mutex;
std::vector<std::weak_ptr<Surface>> g_lost;  // guarded by g_mutex

// The entry of a lost surface (expired entries are dropped on the way).
std::vector<std::weak_ptr<Surface>>::iterator FindLost(const Surface* surface) {
  // Callers must hold g_mutex, and keep it while they use the returned iterator.
  g_lost.erase(std::remove_if(g_lost.begin(), g_lost.end(), [](const auto& w) { return w.expired(); }),
               g_lost.end());
  return std::find_if(g_lost.begin(), g_lost.end(), [surface](const auto& w) { return w.lock().get() == surface; });
}

}  // namespace

void SetDisplayAway(bool away) { g_away = away; }
bool IsDisplayAway() { return g_away; }

void LoseDevice(D3DDevice& device) { device.SetLost(true); }

HRESULT TestCooperativeLevel(const D3DDevice& device) {
  if (!device.IsLost()) return D3D_OK;
  return g_away ? D3DERR_DEVICELOST : D3DERR_DEVICENOTRESET;
}

void LoseSurface(const SurfacePtr& surface) {
  if (!surface) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  // Losing a surface twice adds no second entry, so one restore is enough.
  if (FindLost(surface.get()) == g_lost.end()) g_lost.push_back(surface);
}

HRESULT IsSurfaceLost(const Surface* surface) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return surface && FindLost(surface) != g_lost.end() ? DDERR_SURFACELOST : DD_OK;
}

HRESULT RestoreSurface(Surface* surface) {
  if (!surface) return DD_OK;
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = FindLost(surface);
  if (it == g_lost.end()) return DD_OK;
  // Asked after the lookup, so a surface that isn't lost answers DD_OK even while the display is
  // away.
  if (g_away) return DDERR_WRONGMODE;
  g_lost.erase(it);
  for (int y = 0; y < surface->Height(); ++y)
    std::memset(surface->Row(y), kLostPixelByte, size_t(surface->Width()) * surface->Bpp());
  return DD_OK;
}

}  // namespace plat
