/*
 * Sets the quit flag and delivers close requests through a replaceable hook, or by posting
 * WM_CLOSE. A request that fails is kept in one flag until taken; the shared state is atomic so
 * that threads can share it.
 */
#include "foundation/fatal.h"

#include "platform/core/messages.h"

std::atomic<int> bQuit = 0;
std::atomic<plat::HWND> hMainWnd{nullptr};

namespace {
std::atomic<CloseRequestHook> g_closeHook{nullptr};
std::atomic<ErrorBoxHook> g_boxHook{nullptr};
std::atomic<bool> g_pendingClose{false};

bool PostClose(plat::HWND window) {
  plat::HWND target = window ? window : hMainWnd.load();
  return target && plat::PostMessage(target, plat::WM_CLOSE, 0, 0);
}
}  // namespace

void SetCloseRequestHook(CloseRequestHook hook) { g_closeHook = hook; }

void RequestWindowClose(plat::HWND window) {
  CloseRequestHook hook = g_closeHook;
  if (!(hook ? hook(window) : PostClose(window))) g_pendingClose = true;
}

// The exchange reads and clears in one step, so one failed request is not taken twice.
bool TakePendingCloseRequest() { return g_pendingClose.exchange(false); }

void SetErrorBoxHook(ErrorBoxHook hook) { g_boxHook = hook; }

bool ShowErrorBox(const char* text) {
  ErrorBoxHook hook = g_boxHook;
  if (!hook) return false;
  hook(text);
  return true;
}

void FatalQuit() {
  // Set before the request, so whoever handles the close already sees it.
  bQuit = 1;
  RequestWindowClose(nullptr);
}
