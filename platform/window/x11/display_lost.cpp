#include "platform/window/display_lost.h"

#include <atomic>

#include <X11/Xlib.h>

#include "platform/core/threads.h"

namespace plat {

namespace {

std::atomic<void (*)()> g_handler{nullptr};

// Xlib calls this once the connection is broken and ends the process itself
// (exit) when it returns: it never returns.
int OnDisplayConnectionLost(Display*) {
  static std::atomic<bool> told{false};
  auto handler = g_handler.load();
  if (handler && !told.exchange(true)) handler();
  EndProcessNow(kDisplayLostExitCode);
}

}  // namespace

void SetDisplayLostHandler(void (*handler)()) {
  g_handler = handler;
  XSetIOErrorHandler(handler ? OnDisplayConnectionLost : nullptr);
}

}  // namespace plat
