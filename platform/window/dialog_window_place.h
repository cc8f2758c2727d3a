// Where a dialog's window of its own comes on the desktop. Over the game
// window (a question of an iconified game) it is centred on the game
// window's client area where a restore brings it back: its normal place
// (where it shows when neither minimised nor maximised), kept on the work
// area as the restored window is. A second copy's question or box is
// centred on the running copy's window as it shows (brought to the player
// first: x11/running_copy.h). With no window to come over (the start's
// questions) it is centred on the work area of the monitor SDL shows it on.
// Either way the whole window, with its frame as far as it is known, is
// kept on the work area of that monitor (desktop_areas.h, read anew for
// it): before its first show a manager frames it as it framed the window it
// comes over, if any. The place is asked for before the first show as the
// main window's is (main_window_place.h: the player's own place for the
// client area), and left to the manager from then on: nobody keeps a
// dialog's place, and a correction after the show would move the window
// under the player's pointer (a manager may put it a few pixels off the
// place asked).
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
// the main window has a normal place); without a game window, over the
// running copy's window where a second copy asks (x11_window.h,
// SetOutsideOwnerProcess); else on the work area. Window thread only.
void PlaceDialogWindow(SDL_Window* window, bool overGame);

}  // namespace plat
