#include "platform/input/keyboard.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/input/sdl_keys.h"

namespace {

bool Down(int vk) { return (plat::GetAsyncKeyState(vk) & 0x8000) != 0; }

struct KeyCase {
  SDL_Keycode key;
  SDL_Scancode scancode;
  int vk;
};

// Every key the table maps that is not a letter, digit or function key, with
// its Windows code (US layout unless the case says otherwise).
const KeyCase kKeys[] = {
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0x08},
    {SDLK_TAB, SDL_SCANCODE_TAB, 0x09},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},
    {SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0x13},
    {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, 0x20},
    {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDLK_END, SDL_SCANCODE_END, 0x23},
    {SDLK_HOME, SDL_SCANCODE_HOME, 0x24},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, 0x25},
    {SDLK_UP, SDL_SCANCODE_UP, 0x26},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0x27},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, 0x28},
    {SDLK_SELECT, SDL_SCANCODE_SELECT, 0x29},
    {SDLK_EXECUTE, SDL_SCANCODE_EXECUTE, 0x2B},
    {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 0x2C},
    {SDLK_INSERT, SDL_SCANCODE_INSERT, 0x2D},
    {SDLK_DELETE, SDL_SCANCODE_DELETE, 0x2E},
    {SDLK_HELP, SDL_SCANCODE_HELP, 0x2F},
    {SDLK_LGUI, SDL_SCANCODE_LGUI, 0x5B},
    {SDLK_RGUI, SDL_SCANCODE_RGUI, 0x5C},
    {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 0x5D},
    {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60},
    {SDLK_KP_1, SDL_SCANCODE_KP_1, 0x61},
    {SDLK_KP_2, SDL_SCANCODE_KP_2, 0x62},
    {SDLK_KP_3, SDL_SCANCODE_KP_3, 0x63},
    {SDLK_KP_4, SDL_SCANCODE_KP_4, 0x64},
    {SDLK_KP_5, SDL_SCANCODE_KP_5, 0x65},
    {SDLK_KP_6, SDL_SCANCODE_KP_6, 0x66},
    {SDLK_KP_7, SDL_SCANCODE_KP_7, 0x67},
    {SDLK_KP_8, SDL_SCANCODE_KP_8, 0x68},
    {SDLK_KP_9, SDL_SCANCODE_KP_9, 0x69},
    {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDLK_KP_COMMA, SDL_SCANCODE_KP_COMMA, 0x6C},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0x6D},
    {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0x0D},
    // The pad keeps its digits with Num Lock off (the key code changes).
    {SDLK_HOME, SDL_SCANCODE_KP_7, 0x67},
    {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
    {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, 0x91},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0xA0},
    {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0xA1},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0xA2},
    {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0xA3},
    {SDLK_LALT, SDL_SCANCODE_LALT, 0xA4},
    {SDLK_RALT, SDL_SCANCODE_RALT, 0xA5},
    {';', SDL_SCANCODE_SEMICOLON, 0xBA},
    {'=', SDL_SCANCODE_EQUALS, 0xBB},
    {',', SDL_SCANCODE_COMMA, 0xBC},
    {'-', SDL_SCANCODE_MINUS, 0xBD},
    {'.', SDL_SCANCODE_PERIOD, 0xBE},
    {'/', SDL_SCANCODE_SLASH, 0xBF},
    {'`', SDL_SCANCODE_GRAVE, 0xC0},
    {'[', SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {'\\', SDL_SCANCODE_BACKSLASH, 0xDC},
    {']', SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {'\'', SDL_SCANCODE_APOSTROPHE, 0xDE},
    {'\\', SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    // A layout giving '+' unshifted (its key is still VK_OEM_PLUS).
    {'+', SDL_SCANCODE_EQUALS, 0xBB},
};

// The Japanese keyboard: the same positions give other characters.
const KeyCase kJapaneseKeys[] = {
    {';', SDL_SCANCODE_SEMICOLON, 0xBB},
    {':', SDL_SCANCODE_APOSTROPHE, 0xBA},
    {'@', SDL_SCANCODE_LEFTBRACKET, 0xC0},
    {'[', SDL_SCANCODE_RIGHTBRACKET, 0xDB},
    {']', SDL_SCANCODE_BACKSLASH, 0xDD},
    {'^', SDL_SCANCODE_EQUALS, 0xDE},
    {'-', SDL_SCANCODE_MINUS, 0xBD},
    {'\\', SDL_SCANCODE_INTERNATIONAL1, 0xE2},    // ro
    {'\\', SDL_SCANCODE_INTERNATIONAL3, 0xDC},    // yen
    {SDLK_UNKNOWN, SDL_SCANCODE_INTERNATIONAL2, 0xF2},  // katakana / hiragana
    {SDLK_UNKNOWN, SDL_SCANCODE_INTERNATIONAL4, 0x1C},  // henkan
    {SDLK_UNKNOWN, SDL_SCANCODE_INTERNATIONAL5, 0x1D},  // muhenkan
};

}  // namespace

TEST(VirtualKeys, LettersDigitsAndFunctionKeys) {
  for (int i = 0; i < 26; ++i)
    EXPECT_EQ(plat::VirtualKeyFromSdl(SDLK_a + i, SDL_SCANCODE_UNKNOWN, false), 'A' + i) << i;
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(plat::VirtualKeyFromSdl(SDLK_0 + i, SDL_SCANCODE_UNKNOWN, false), '0' + i) << i;
  const SDL_Keycode fkeys[24] = {
      SDLK_F1,  SDLK_F2,  SDLK_F3,  SDLK_F4,  SDLK_F5,  SDLK_F6,  SDLK_F7,  SDLK_F8,
      SDLK_F9,  SDLK_F10, SDLK_F11, SDLK_F12, SDLK_F13, SDLK_F14, SDLK_F15, SDLK_F16,
      SDLK_F17, SDLK_F18, SDLK_F19, SDLK_F20, SDLK_F21, SDLK_F22, SDLK_F23, SDLK_F24};
  for (int i = 0; i < 24; ++i)
    EXPECT_EQ(plat::VirtualKeyFromSdl(fkeys[i], SDL_SCANCODE_UNKNOWN, false), 0x70 + i) << i;
}

TEST(VirtualKeys, TableOfOtherKeys) {
  for (const KeyCase& c : kKeys)
    EXPECT_EQ(plat::VirtualKeyFromSdl(c.key, c.scancode, false), c.vk)
        << SDL_GetScancodeName(c.scancode) << " " << c.key;
  for (const KeyCase& c : kJapaneseKeys)
    EXPECT_EQ(plat::VirtualKeyFromSdl(c.key, c.scancode, true), c.vk)
        << SDL_GetScancodeName(c.scancode) << " " << c.key;
}

TEST(VirtualKeys, KeysWithoutCodeGiveZero) {
  EXPECT_EQ(plat::VirtualKeyFromSdl(SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, false), 0);
  EXPECT_EQ(plat::VirtualKeyFromSdl('!', SDL_SCANCODE_1, false), 0);
  EXPECT_EQ(plat::VirtualKeyFromSdl(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, false), 0);
}

TEST(KeyTable, KeyEventsAndModifiers) {
  plat::ReleaseAllKeys();
  SDL_KeyboardEvent e{};
  e.type = SDL_KEYDOWN;
  e.state = SDL_PRESSED;
  e.keysym.sym = SDLK_RSHIFT;
  e.keysym.scancode = SDL_SCANCODE_RSHIFT;
  EXPECT_EQ(plat::OnSdlKeyEvent(e), plat::VK_RSHIFT);
  EXPECT_TRUE(Down(plat::VK_RSHIFT));
  EXPECT_TRUE(Down(plat::VK_SHIFT));  // either side counts
  EXPECT_FALSE(Down(plat::VK_LSHIFT));
  EXPECT_FALSE(Down(plat::VK_CONTROL));

  plat::SetKeyDown(plat::VK_LMENU, true);
  EXPECT_TRUE(Down(plat::VK_MENU));

  e.type = SDL_KEYUP;
  e.state = SDL_RELEASED;
  plat::OnSdlKeyEvent(e);
  EXPECT_FALSE(Down(plat::VK_SHIFT));
  EXPECT_EQ(plat::GetAsyncKeyState(plat::VK_RSHIFT), 0);

  // Seen from another thread; codes outside 0..255 are never down.
  plat::SetKeyDown('Z', true);
  bool seen = false;
  std::thread([&] { seen = Down('Z'); }).join();
  EXPECT_TRUE(seen);
  plat::SetKeyDown(300, true);
  EXPECT_FALSE(Down(300));
  EXPECT_FALSE(Down(-1));

  plat::ReleaseAllKeys();
  EXPECT_FALSE(Down('Z'));
  EXPECT_FALSE(Down(plat::VK_MENU));
}

namespace {

SDL_KeyboardEvent KeyEvent(SDL_Keycode key, SDL_Scancode scancode, bool down, Uint16 mod, bool repeat = false) {
  SDL_KeyboardEvent e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.repeat = repeat ? 1 : 0;
  e.keysym.sym = key;
  e.keysym.scancode = scancode;
  e.keysym.mod = mod;
  return e;
}

}  // namespace

// A key kept from the game (held as a menu closed) reads as up for the
// frame's reading and the key state, its repeats change nothing and are no
// key for the window; its release ends the keeping.
TEST(KeyTable, AKeyKeptFromTheGameIsUpUntilLetGo) {
  plat::ReleaseAllKeys();
  plat::SetKeyDown(plat::VK_DOWN, true);
  plat::SetKeyDown(plat::VK_RETURN, true);
  plat::SetKeyDown(plat::VK_RETURN, false);  // went down since the last frame, up now: not held
  plat::KeepHeldKeysFromGame();
  EXPECT_TRUE(plat::KeyKeptFromGame(plat::VK_DOWN));
  EXPECT_FALSE(plat::KeyKeptFromGame(plat::VK_RETURN));
  plat::BeginKeyFrame();
  EXPECT_FALSE(plat::KeyDownForFrame(plat::VK_DOWN));
  EXPECT_FALSE(Down(plat::VK_DOWN));
  EXPECT_TRUE(plat::KeyDownForFrame(plat::VK_RETURN));  // the press is the game's to forget (ForgetKeyPresses)

  const SDL_KeyboardEvent repeat = KeyEvent(SDLK_DOWN, SDL_SCANCODE_DOWN, true, KMOD_NONE, true);
  EXPECT_EQ(plat::OnSdlKeyEvent(repeat), 0);
  plat::SetKeyDown(plat::VK_DOWN, true);
  plat::BeginKeyFrame();
  EXPECT_FALSE(plat::KeyDownForFrame(plat::VK_DOWN));

  EXPECT_EQ(plat::OnSdlKeyEvent(KeyEvent(SDLK_DOWN, SDL_SCANCODE_DOWN, false, KMOD_NONE)), plat::VK_DOWN);
  EXPECT_FALSE(plat::KeyKeptFromGame(plat::VK_DOWN));
  EXPECT_EQ(plat::OnSdlKeyEvent(KeyEvent(SDLK_DOWN, SDL_SCANCODE_DOWN, true, KMOD_NONE)), plat::VK_DOWN);
  EXPECT_TRUE(Down(plat::VK_DOWN));
  plat::ReleaseAllKeys();
}

// Alt+Space is the window menu's key: the window still hears of it, but its
// Space is never the game's (the pause key), nor are its repeats, whether
// Alt is let go first or not; a Space of its own is.
TEST(KeyTable, TheSpaceOfAltSpaceIsNeverTheGames) {
  for (const bool altFirst : {false, true}) {
    plat::ReleaseAllKeys();
    plat::SetKeyDown(plat::VK_LMENU, true);
    EXPECT_EQ(plat::OnSdlKeyEvent(KeyEvent(SDLK_SPACE, SDL_SCANCODE_SPACE, true, KMOD_LALT)), plat::VK_SPACE);
    EXPECT_FALSE(Down(plat::VK_SPACE));
    EXPECT_EQ(plat::OnSdlKeyEvent(KeyEvent(SDLK_SPACE, SDL_SCANCODE_SPACE, true, KMOD_LALT, true)), 0);
    if (altFirst) {
      plat::SetKeyDown(plat::VK_LMENU, false);
      EXPECT_EQ(plat::OnSdlKeyEvent(KeyEvent(SDLK_SPACE, SDL_SCANCODE_SPACE, true, KMOD_NONE, true)), 0);
    }
    plat::BeginKeyFrame();
    EXPECT_FALSE(plat::KeyDownForFrame(plat::VK_SPACE)) << altFirst;
    EXPECT_FALSE(Down(plat::VK_SPACE)) << altFirst;
    EXPECT_EQ(plat::OnSdlKeyEvent(KeyEvent(SDLK_SPACE, SDL_SCANCODE_SPACE, false, KMOD_NONE)), plat::VK_SPACE);
    EXPECT_EQ(plat::OnSdlKeyEvent(KeyEvent(SDLK_SPACE, SDL_SCANCODE_SPACE, true, KMOD_NONE)), plat::VK_SPACE);
    EXPECT_TRUE(Down(plat::VK_SPACE)) << altFirst;
  }
  plat::ReleaseAllKeys();
}
