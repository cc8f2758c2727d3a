#include "platform/input/sdl_keys.h"

#include "platform/input/keyboard.h"

namespace plat {
namespace {

struct KeyPair {
  int sdl;
  int vk;
};

// Keys known by their position whatever the layout says they give: the extra
// keys of the ISO and Japanese keyboards.
constexpr KeyPair kByScancode[] = {
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},  // VK_OEM_102
    {SDL_SCANCODE_INTERNATIONAL1, 0xE2},  // Japanese "ro" key (\ _)
    {SDL_SCANCODE_INTERNATIONAL2, 0xF2},  // katakana / hiragana
    {SDL_SCANCODE_INTERNATIONAL3, 0xDC},  // yen key
    {SDL_SCANCODE_INTERNATIONAL4, 0x1C},  // VK_CONVERT (henkan)
    {SDL_SCANCODE_INTERNATIONAL5, 0x1D},  // VK_NONCONVERT (muhenkan)
    // The numeric pad by position, so that it reads the same with Num Lock off.
    {SDL_SCANCODE_KP_0, 0x60},
    {SDL_SCANCODE_KP_1, 0x61},
    {SDL_SCANCODE_KP_2, 0x62},
    {SDL_SCANCODE_KP_3, 0x63},
    {SDL_SCANCODE_KP_4, 0x64},
    {SDL_SCANCODE_KP_5, 0x65},
    {SDL_SCANCODE_KP_6, 0x66},
    {SDL_SCANCODE_KP_7, 0x67},
    {SDL_SCANCODE_KP_8, 0x68},
    {SDL_SCANCODE_KP_9, 0x69},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDL_SCANCODE_KP_COMMA, 0x6C},  // VK_SEPARATOR
    {SDL_SCANCODE_KP_MINUS, 0x6D},
    {SDL_SCANCODE_KP_PERIOD, 0x6E},  // VK_DECIMAL
    {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_KP_ENTER, 0x0D},
};

// Keys known by their key code.
constexpr KeyPair kByKeycode[] = {
    {SDLK_BACKSPACE, 0x08},
    {SDLK_TAB, 0x09},
    {SDLK_RETURN, 0x0D},
    {SDLK_PAUSE, 0x13},
    {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, 0x1B},
    {SDLK_SPACE, 0x20},
    {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23},
    {SDLK_HOME, 0x24},
    {SDLK_LEFT, 0x25},
    {SDLK_UP, 0x26},
    {SDLK_RIGHT, 0x27},
    {SDLK_DOWN, 0x28},
    {SDLK_SELECT, 0x29},
    {SDLK_EXECUTE, 0x2B},
    {SDLK_PRINTSCREEN, 0x2C},
    {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},
    {SDLK_HELP, 0x2F},
    {SDLK_LGUI, 0x5B},
    {SDLK_RGUI, 0x5C},
    {SDLK_APPLICATION, 0x5D},
    {SDLK_NUMLOCKCLEAR, 0x90},
    {SDLK_SCROLLLOCK, 0x91},
    {SDLK_LSHIFT, 0xA0},
    {SDLK_RSHIFT, 0xA1},
    {SDLK_LCTRL, 0xA2},
    {SDLK_RCTRL, 0xA3},
    {SDLK_LALT, 0xA4},
    {SDLK_RALT, 0xA5},
    // Punctuation by the character the key gives on the active layout.
    {':', 0xBA},   // VK_OEM_1 (the Japanese keyboard's ':' key)
    {'=', 0xBB},   // VK_OEM_PLUS
    {'+', 0xBB},
    {',', 0xBC},   // VK_OEM_COMMA
    {'-', 0xBD},   // VK_OEM_MINUS
    {'.', 0xBE},   // VK_OEM_PERIOD
    {'/', 0xBF},   // VK_OEM_2
    {'`', 0xC0},   // VK_OEM_3
    {'@', 0xC0},   // the Japanese keyboard's '@' key
    {'[', 0xDB},   // VK_OEM_4
    {'\\', 0xDC},  // VK_OEM_5
    {']', 0xDD},   // VK_OEM_6
    {'\'', 0xDE},  // VK_OEM_7
    {'^', 0xDE},   // the Japanese keyboard's '^' key
};

}  // namespace

int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode, bool japaneseLayout) {
  for (const KeyPair& p : kByScancode)
    if (p.sdl == scancode) return p.vk;
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
  if (key >= SDLK_F13 && key <= SDLK_F24) return 0x7C + (key - SDLK_F13);
  // ';' is VK_OEM_1 on most layouts; on the Japanese one that is the ':' key
  // and ';' shares its key with '+'.
  if (key == ';') return japaneseLayout ? 0xBB : 0xBA;
  for (const KeyPair& p : kByKeycode)
    if (p.sdl == key) return p.vk;
  return 0;
}

bool IsJapaneseLayout() {
  return SDL_GetScancodeFromKey(SDLK_COLON) != SDL_SCANCODE_UNKNOWN &&
         SDL_GetScancodeFromKey(SDLK_AT) != SDL_SCANCODE_UNKNOWN;
}

int OnSdlKeyEvent(const SDL_KeyboardEvent& event) {
  const int vk = VirtualKeyFromSdl(event.keysym.sym, event.keysym.scancode, IsJapaneseLayout());
  if (vk == 0) return 0;
  const bool down = event.state == SDL_PRESSED;
  // A key kept from the game: its repeats are nobody's keys.
  if (down && KeyKeptFromGame(vk)) return 0;
  // Alt+Space opens the window's menu: its Space is kept from the game (the
  // pause key) until it is let go.
  if (down && vk == VK_SPACE && (event.keysym.mod & KMOD_ALT)) {
    KeepKeyFromGame(vk);
    return vk;
  }
  SetKeyDown(vk, down);
  return vk;
}

}  // namespace plat
