#include "platform/input/keyboard.h"

#include <atomic>

namespace plat {
namespace {

std::atomic<bool> g_down[256];

bool IsDown(int vk) { return g_down[vk].load(std::memory_order_relaxed); }

}  // namespace

int16_t GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  bool down = IsDown(vk);
  // The generic modifiers follow their two sides.
  if (vk >= VK_SHIFT && vk <= VK_MENU) {
    int left = VK_LSHIFT + 2 * (vk - VK_SHIFT);
    down = down || IsDown(left) || IsDown(left + 1);
  }
  return down ? static_cast<int16_t>(0x8000) : 0;
}

void SetKeyDown(int vk, bool down) {
  if (vk < 0 || vk > 255) return;
  g_down[vk].store(down, std::memory_order_relaxed);
}

void ReleaseAllKeys() {
  for (auto& key : g_down) key.store(false, std::memory_order_relaxed);
}

}  // namespace plat
