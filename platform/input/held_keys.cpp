#include "platform/input/held_keys.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace plat {

namespace {

// The SDL key code of an unshifted X key symbol; 0 for one not known here.
SDL_Keycode FromKeysym(KeySym symbol) {
  if (symbol >= 0x20 && symbol <= 0x7E) return SDL_Keycode(symbol);  // the same codes in both
  static const struct {
    KeySym x;
    SDL_Keycode sdl;
  } kKeys[] = {
      {XK_Return, SDLK_RETURN},   {XK_KP_Enter, SDLK_KP_ENTER}, {XK_Escape, SDLK_ESCAPE},
      {XK_Tab, SDLK_TAB},         {XK_BackSpace, SDLK_BACKSPACE}, {XK_Delete, SDLK_DELETE},
      {XK_Insert, SDLK_INSERT},   {XK_Left, SDLK_LEFT},         {XK_Right, SDLK_RIGHT},
      {XK_Up, SDLK_UP},           {XK_Down, SDLK_DOWN},         {XK_Home, SDLK_HOME},
      {XK_End, SDLK_END},         {XK_Prior, SDLK_PAGEUP},      {XK_Next, SDLK_PAGEDOWN},
  };
  for (const auto& k : kKeys)
    if (k.x == symbol) return k.sdl;
  return 0;
}

}  // namespace

std::set<SDL_Keycode> KeysHeldAtDisplay(SDL_Window* window) {
  std::set<SDL_Keycode> held;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return held;
  Display* display = info.info.x11.display;
  char keys[32] = {};
  XQueryKeymap(display, keys);
  for (int code = 8; code < 256; ++code) {
    if (!(keys[code / 8] & (1 << (code % 8)))) continue;
    if (SDL_Keycode key = FromKeysym(XkbKeycodeToKeysym(display, KeyCode(code), 0, 0))) held.insert(key);
  }
  return held;
}

}  // namespace plat
