// Thread keyboard hooks: every key event of the window thread is offered to its
// hooks (newest first) before it becomes a message; a hook that answers non-zero
// swallows the key. lParam carries the repeat count 1 and bit 31 for a release.
#pragma once

#include "platform/core/types.h"

namespace plat {

struct HookObject;
using HHOOK = HookObject*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

inline constexpr int WH_KEYBOARD = 2;
inline constexpr int HC_ACTION = 0;
inline constexpr int HC_NOREMOVE = 3;

// Only WH_KEYBOARD on the calling thread (threadId 0 or its own id) is served.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, void* module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Inside a hook procedure: calls the next hook of the chain (0 at its end).
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// The layer: offers a key to the calling thread's hooks; true when one swallowed it.
bool RunKeyboardHooks(int vk, bool down);
// The lParam of a key event as the hooks and key messages carry it.
LPARAM KeyLParam(int vk, bool down);

}  // namespace plat
