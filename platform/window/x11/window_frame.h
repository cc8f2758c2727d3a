// What a window manager puts around the main SDL window, and the client
// area's place as the player sees it. A manager that names its frame
// (_NET_FRAME_EXTENTS) tells SDL, which takes the frame's size off each place
// it asks for the window; one that names none shows it on the X server
// alone: the edges of the window of its own it reparented the client into
// (twm), or a border it gives the client window itself without reparenting
// it (bspwm). SDL tells a window's place as its border's outer corner; the
// client area (what the player sees) lies inside that border. Window thread
// only.
#pragma once

#include "platform/window/window.h"

struct SDL_Window;

namespace plat {

struct FrameEdges {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool Known() const { return top || left || bottom || right; }
  bool operator==(const FrameEdges&) const = default;
};

// The frame as SDL knows it (none before the manager names it).
FrameEdges SdlFrame(SDL_Window* sdl);
// The frame the window has: as the manager names it, else as the X server
// shows it (read again when SDL tells of a move, a new size or state, and at
// most four times a second otherwise).
FrameEdges FrameOf(SDL_Window* sdl);
// The client area on the screen: SDL's place inside the border a manager
// gives the client window itself.
RECT ShownClient(SDL_Window* sdl);
// The client area moved to the place (SDL's request, made for the border a
// manager gives the window itself).
void MoveClient(SDL_Window* sdl, POINT to);
// The window went: nothing read of it is kept.
void ForgetWindowFrame();

}  // namespace plat
