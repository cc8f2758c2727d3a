/*
 * Keeps a list of hooks for each thread and offers a key to the newest one; an older hook runs
 * only when the newer one passes the key on through CallNextHookEx.
 */
#include "platform/window/keyboard_hook.h"

#include <algorithm>
#include <vector>

#include "platform/core/threads.h"

namespace plat {

struct HookObject {
  HOOKPROC proc;
  DWORD thread;
};

namespace {
// Hooks live on the window thread only; the list is that thread's.
thread_local std::vector<HookObject*> t_hooks;  // oldest first
}  // namespace

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, void*, DWORD threadId) {
  if (idHook != WH_KEYBOARD || !proc) return nullptr;
  if (threadId != 0 && threadId != GetCurrentThreadId()) return nullptr;
  auto* hook = new HookObject{proc, GetCurrentThreadId()};
  t_hooks.push_back(hook);
  return hook;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto it = std::find(t_hooks.begin(), t_hooks.end(), hook);
  if (it == t_hooks.end()) return 0;
  t_hooks.erase(it);
  delete hook;
  return 1;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  auto it = std::find(t_hooks.begin(), t_hooks.end(), hook);
  // A hook already removed, or the oldest one, has nothing after it: 0 lets the key through.
  if (it == t_hooks.end() || it == t_hooks.begin()) return 0;
  HookObject* next = *(it - 1);
  return next->proc(code, wParam, lParam);
}

LPARAM KeyLParam(int vk, bool down) {
  // The key code sits in bits 16 to 23 above the repeat count: 0x41 gives 0x00410001 pressed and
  // 0xC0410001 released.
  uint32_t l = 1u | (uint32_t(vk & 0xFF) << 16);
  if (!down) l |= 0xC0000000u;
  return LPARAM(int32_t(l));
}

bool RunKeyboardHooks(int vk, bool down) {
  if (t_hooks.empty()) return false;
  return t_hooks.back()->proc(HC_ACTION, WPARAM(vk), KeyLParam(vk, down)) != 0;
}

}  // namespace plat
