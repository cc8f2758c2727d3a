/*
 * Routes message boxes to whichever back end is installed; none is at start, so the answer is 0
 * until one is set.
 */
#include "platform/video/message_box.h"

#include <SDL.h>

#include <atomic>

#include "platform/text/shown_text.h"

namespace plat {

namespace {
std::atomic<MessageBoxBackend> g_backend{nullptr};

}  // namespace

int SdlMessageBox(const char* text, const char* caption, int type) {
  const Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  const std::string t = ShownGameText(text ? text : ""), c = ShownGameText(caption ? caption : "");
  return SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), nullptr) == 0 ? IDOK : 0;
}

int ShowMessageBox(const char* text, const char* caption, int type) {
  // Loaded once, so a back end cleared by another thread between the test and the call can't leave
  // a null pointer to call.
  MessageBoxBackend b = g_backend.load();
  return b ? b(text, caption, type) : 0;
}

void SetMessageBoxBackend(MessageBoxBackend backend) { g_backend.store(backend); }
MessageBoxBackend CurrentMessageBoxBackend() { return g_backend.load(); }

}  // namespace plat
