/*
 * Translates X11 keyboard state into SDL key codes, to tell which keys are down and which have
 * come up. One entry point asks the server for a snapshot; the other reads a single X event
 * wrapped in an SDL one, and both share the same translation. No state is kept between calls: the
 * caller holds the set of keys and passes it back in.
 */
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

SDL_Keycode FromKeycode(Display* display, unsigned code) {
  // Group 0, level 0 is the symbol without Shift in the first layout, so a key maps to the same
  // code whatever modifiers are down.
  return FromKeysym(XkbKeycodeToKeysym(display, KeyCode(code), 0, 0));
}

// The known keys down in an X key vector (a bit per key code).
std::set<SDL_Keycode> KeysDown(Display* display, const char (&keys)[32]) {
  std::set<SDL_Keycode> held;
  // X key codes start at 8. Code 36, for one, is bit 4 of byte 4.
  for (unsigned code = 8; code < 256; ++code) {
    if (!(keys[code / 8] & (1 << (code % 8)))) continue;
    if (SDL_Keycode key = FromKeycode(display, code)) held.insert(key);
  }
  return held;
}

}  // namespace

std::set<SDL_Keycode> KeysHeldAtDisplay(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version to know the struct's layout, so it must be set before the query.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  char keys[32] = {};
  XQueryKeymap(info.info.x11.display, keys);
  return KeysDown(info.info.x11.display, keys);
}

std::set<SDL_Keycode> KeysUpInDisplayEvent(const SDL_Event& event, const std::set<SDL_Keycode>& of) {
  std::set<SDL_Keycode> up;
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return up;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type == KeyRelease) {
    const SDL_Keycode key = FromKeycode(x.xkey.display, x.xkey.keycode);
    if (of.count(key)) up.insert(key);
  } else if (x.type == KeymapNotify) {
    // The event carries the whole keyboard, so a key missing from it is up even if its release was
    // never seen.
    const std::set<SDL_Keycode> held = KeysDown(x.xkeymap.display, x.xkeymap.key_vector);
    for (SDL_Keycode key : of)
      if (!held.count(key)) up.insert(key);
  }
  return up;
}

}  // namespace plat
