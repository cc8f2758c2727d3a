#include "platform/input/keyboard.h"

#include <atomic>

namespace plat {
namespace {

std::atomic<bool> g_down[256];
// Went down since the last BeginKeyFrame, and went down before the current
// frame's start.
std::atomic<bool> g_wentDown[256];
std::atomic<bool> g_caught[256];
// Kept from the game until let go (KeepKeyFromGame).
std::atomic<bool> g_kept[256];

bool IsDown(int vk) { return g_down[vk].load(std::memory_order_relaxed); }
bool IsDownForFrame(int vk) { return IsDown(vk) || g_caught[vk].load(std::memory_order_relaxed); }

// The generic modifiers (Shift, Ctrl, Alt) follow their two sides.
bool Answer(int vk, bool (*down)(int)) {
  if (vk < 0 || vk > 255) return false;
  if (down(vk)) return true;
  if (vk >= VK_SHIFT && vk <= VK_MENU) {
    const int left = VK_LSHIFT + 2 * (vk - VK_SHIFT);
    return down(left) || down(left + 1);
  }
  return false;
}

}  // namespace

int16_t GetAsyncKeyState(int vk) { return Answer(vk, IsDown) ? static_cast<int16_t>(0x8000) : 0; }

void SetKeyDown(int vk, bool down) {
  if (vk < 0 || vk > 255) return;
  if (down && g_kept[vk].load(std::memory_order_relaxed)) return;  // the repeats of a kept key
  if (!down) g_kept[vk].store(false, std::memory_order_relaxed);
  g_down[vk].store(down, std::memory_order_relaxed);
  if (down) g_wentDown[vk].store(true, std::memory_order_relaxed);
}

void BeginKeyFrame() {
  // Only a key that went down is exchanged: a frame mostly has none, and a
  // read costs far less than an exchange of each of the 256.
  for (int vk = 0; vk < 256; ++vk)
    g_caught[vk].store(g_wentDown[vk].load(std::memory_order_relaxed) &&
                           g_wentDown[vk].exchange(false, std::memory_order_relaxed),
                       std::memory_order_relaxed);
}

bool KeyDownForFrame(int vk) { return Answer(vk, IsDownForFrame); }

void ForgetKeyPresses() {
  for (int vk = 0; vk < 256; ++vk)
    if (!IsDown(vk)) g_wentDown[vk].store(false, std::memory_order_relaxed);
}

void ReleaseAllKeys() {
  for (int vk = 0; vk < 256; ++vk) {
    g_down[vk].store(false, std::memory_order_relaxed);
    g_wentDown[vk].store(false, std::memory_order_relaxed);
    g_caught[vk].store(false, std::memory_order_relaxed);
    g_kept[vk].store(false, std::memory_order_relaxed);
  }
}

void KeepKeyFromGame(int vk) {
  if (vk < 0 || vk > 255) return;
  g_kept[vk].store(true, std::memory_order_relaxed);
  g_down[vk].store(false, std::memory_order_relaxed);
  g_wentDown[vk].store(false, std::memory_order_relaxed);
  g_caught[vk].store(false, std::memory_order_relaxed);
}

void KeepHeldKeysFromGame() {
  for (int vk = 0; vk < 256; ++vk)
    if (IsDown(vk)) KeepKeyFromGame(vk);
}

bool KeyKeptFromGame(int vk) { return vk >= 0 && vk <= 255 && g_kept[vk].load(std::memory_order_relaxed); }

}  // namespace plat
