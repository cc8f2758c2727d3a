#include "foundation/fatal.h"

#include <atomic>

int bQuit = 0;

namespace {
std::atomic<CloseRequestHook> g_closeHook{nullptr};
std::atomic<ErrorBoxHook> g_boxHook{nullptr};
std::atomic<bool> g_pendingClose{false};
}  // namespace

void SetCloseRequestHook(CloseRequestHook hook) { g_closeHook = hook; }

void RequestWindowClose(plat::HWND window) {
  CloseRequestHook hook = g_closeHook;
  if (!hook || !hook(window)) g_pendingClose = true;
}

bool TakePendingCloseRequest() { return g_pendingClose.exchange(false); }

void SetErrorBoxHook(ErrorBoxHook hook) { g_boxHook = hook; }

bool ShowErrorBox(const char* text) {
  ErrorBoxHook hook = g_boxHook;
  if (!hook) return false;
  hook(text);
  return true;
}

void FatalQuit() {
  bQuit = 1;
  RequestWindowClose(nullptr);
}
