// SDL keys turned into Windows virtual-key codes, and the entry the window
// thread's event pump calls with every SDL key event. Platform-internal: the
// game sees only keyboard.h.
#pragma once

#include <SDL.h>

namespace plat {

// The virtual-key code of an SDL key; 0 for keys the game has no code for.
// Keys whose code depends on the layout (punctuation) go by the character the
// key gives; japaneseLayout says the active layout has the Japanese keyboard's
// unshifted ':' and '@' keys, where ';' is the key Windows calls VK_OEM_PLUS.
int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode, bool japaneseLayout);

// True when the active keyboard layout looks Japanese (see above).
bool IsJapaneseLayout();

// Feeds one SDL key event (SDL_KEYDOWN / SDL_KEYUP) into the key table.
// Returns the key's virtual-key code (0 when it has none, and for the presses
// of a key kept from the game: see keyboard.h), so that the pump can turn the
// event into a window message. Alt+Space is the window menu's: its Space is
// kept from the game.
int OnSdlKeyEvent(const SDL_KeyboardEvent& event);

}  // namespace plat
