// The keys the display server holds down, as SDL key codes: a dialog shown
// while a key is held (a Return that answered the last dialog and was never
// let go, a key the player still holds from the file manager) lets that key's
// presses and repeats go by until it is released. The dialog asks again on
// each of its passes while such a key is down: the release may never reach it
// as an event (let go while another program had the focus).
#pragma once

#include <SDL.h>

#include <set>

namespace plat {

// The keys held down at the display of the window. Empty when the window's
// display cannot be asked (not X11). Only keys a dialog acts on or types are
// known: letters, digits and signs, and the editing and moving keys.
std::set<SDL_Keycode> KeysHeldAtDisplay(SDL_Window* window);

// Of the keys given, those an X event of the display (carried by an
// SDL_SYSWMEVENT, in its place among the events) shows up: a key's release,
// which SDL drops for a key it never saw go down, and the keyboard's state
// when the window got the focus (the KeymapNotify that follows FocusIn and
// EnterNotify). Empty for any other event.
std::set<SDL_Keycode> KeysUpInDisplayEvent(const SDL_Event& event, const std::set<SDL_Keycode>& of);

}  // namespace plat
