/*
 * Holds one composition string for the whole program behind a mutex: a setter replaces it whole,
 * and readers get a copy or its byte count.
 */
#include "platform/window/ime.h"

#include <cstring>
#include <mutex>

#include "platform/window/window.h"

namespace plat {

struct InputContext {};

namespace {
InputContext g_context;
std::mutex g_mutex;
std::string g_composition;
}  // namespace

HIMC ImmGetContext(HWND window) { return IsLayerWindow(window) ? &g_context : nullptr; }

BOOL ImmReleaseContext(HWND, HIMC context) { return context == &g_context; }

int32_t ImmGetCompositionString(HIMC context, DWORD index, void* buffer, DWORD bufferBytes) {
  if (context != &g_context || index != GCS_COMPSTR) return 0;
  std::lock_guard<std::mutex> lock(g_mutex);
  const DWORD n = DWORD(g_composition.size());
  // A short buffer gets only what fits, with no ending zero, yet the full length is returned: 6
  // bytes into a buffer of 4 copies 4 and returns 6.
  if (buffer && bufferBytes > 0) std::memcpy(buffer, g_composition.data(), n < bufferBytes ? n : bufferBytes);
  return int32_t(n);
}

void SetCompositionText(const std::string& cp932) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_composition = cp932;
}

std::string GetCompositionText() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_composition;
}

}  // namespace plat
