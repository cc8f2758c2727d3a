#include "platform/video/message_box.h"

#include <SDL.h>
#include <iconv.h>

#include <atomic>
#include <cerrno>

namespace plat {

namespace {
std::atomic<MessageBoxBackend> g_backend{nullptr};

}  // namespace

int SdlMessageBox(const char* text, const char* caption, int type) {
  const Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  std::string t = Cp932ToUtf8(text ? text : ""), c = Cp932ToUtf8(caption ? caption : "");
  return SDL_ShowSimpleMessageBox(flags, c.c_str(), t.c_str(), nullptr) == 0 ? IDOK : 0;
}

std::string Cp932ToUtf8(const std::string& text) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == iconv_t(-1)) return text;
  std::string out;
  std::string in = text;
  char* src = in.data();
  size_t left = in.size();
  char buffer[256];
  while (left > 0) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buffer, size_t(dst - buffer));
    if (r == size_t(-1) && errno != E2BIG) {
      out += '?';
      ++src;
      --left;
    }
  }
  iconv_close(cd);
  return out;
}

int ShowMessageBox(const char* text, const char* caption, int type) {
  MessageBoxBackend b = g_backend.load();
  return b ? b(text, caption, type) : 0;
}

void SetMessageBoxBackend(MessageBoxBackend backend) { g_backend.store(backend); }
MessageBoxBackend CurrentMessageBoxBackend() { return g_backend.load(); }

}  // namespace plat
