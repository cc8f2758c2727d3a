// The keyboard as the game sees it: Windows virtual-key codes and a key table
// that answers "is this key down now" from any thread, and "was it down for
// this frame" to the frame's key reading.
//
// The window thread's event pump feeds the table (see sdl_keys.h); tests and
// headless runs script it with SetKeyDown.
#pragma once

#include <cstdint>

namespace plat {

// Virtual-key codes the game names (their Windows values).
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F2 = 0x71;
inline constexpr int VK_F3 = 0x72;
inline constexpr int VK_LSHIFT = 0xA0;
inline constexpr int VK_RSHIFT = 0xA1;
inline constexpr int VK_LCONTROL = 0xA2;
inline constexpr int VK_RCONTROL = 0xA3;
inline constexpr int VK_LMENU = 0xA4;
inline constexpr int VK_RMENU = 0xA5;

// The key's state now: the high bit (0x8000) is set while the key is down.
// Shift, Ctrl and Alt (0x10-0x12) are down while either side is down.
// Codes outside 0..255 are never down.
int16_t GetAsyncKeyState(int vk);

// Marks a key down or up (the event pump and scripted input).
void SetKeyDown(int vk, bool down);

// The keys as a frame reads them. BeginKeyFrame starts a frame's reading; from
// then until the next start KeyDownForFrame answers true for a key that is
// down, or that went down since the previous start even when it was let go
// again before this one: a press shorter than a frame is seen by one frame.
void BeginKeyFrame();
bool KeyDownForFrame(int vk);
// Forgets the presses that no frame start has seen yet of the keys that are
// up now: keys typed into a dialog were the dialog's, and the game's next
// frame must not take them for its own (a typed 'z' for the decide key).
void ForgetKeyPresses();
// Lets go of every key (focus lost, tests starting clean).
void ReleaseAllKeys();

// Keys kept from the game until they are let go: a key still held when a
// menu that took every key closes (the Return that chose, an arrow), and the
// Space of Alt+Space (the window menu's key, never the game's Space). A kept
// key reads as up, its presses (the repeats of the held key) change nothing,
// and its release ends the keeping.
void KeepHeldKeysFromGame();
void KeepKeyFromGame(int vk);
bool KeyKeptFromGame(int vk);

}  // namespace plat
