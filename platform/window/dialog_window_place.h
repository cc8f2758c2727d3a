// Where a dialog's window of its own comes on the desktop. Over the game
// window (a question of an iconified game) it is centred on the game
// window's client area where a restore brings it back: its normal place
// (where it shows when neither minimised nor maximised), kept on the work
// area as the restored window is. With no game window shown (the start's
// questions, a second copy's) it is centred on the work area of the screen
// SDL shows it on. Either way the whole window, with its frame as far as it
// is known, is kept on the work area: before its first show a manager frames
// it as it framed the game window, if any. The place is asked for before
// the first show as the main window's is (main_window_place.h: the player's
// own place for the client area), and left to the manager from then on:
// nobody keeps a dialog's place, and a correction after the show would move
// the window under the player's pointer (a manager may put it a few pixels
// off the place asked).
#pragma once

#include "platform/window/client_place.h"

struct SDL_Window;

namespace plat {

// The corner of a dialog's client area of width x height: centred on the
// game window's client area `game` as a restore brings it back (a game
// window kept on the area with its frame `gameFrame`), or on the area itself
// where there is no game window (null); then kept with its own frame on the
// area.
POINT DialogPlace(const RECT* game, const FrameEdges& gameFrame, int width, int height, const FrameEdges& frame,
                  const RECT& area);

// The window at its size now asked to its place: before its first show,
// and again after its size changed. overGame: over the game window (where
// the main window has a normal place), else on the work area. Window thread
// only.
void PlaceDialogWindow(SDL_Window* window, bool overGame);

}  // namespace plat
