// The program's own windows (the game window, the dialogs' windows) watched
// on a connection of the layer's own, for what SDL does not tell. SDL
// selects its events on a window on its own connection; a second client's
// selection adds to them.
// - Another program destroyed the window (window_system.h: WatchWindow and
//   the calls after it).
// - Where the keyboard's keys go: SDL tells the focus only when it is on the
//   window itself. When the focus follows the pointer (the pointer root,
//   left so by a program that held the focus and closed, or by a server
//   nobody set it on), the window under the pointer gets the keys as well,
//   and SDL says nothing.
// Window thread only.
#pragma once

#include "platform/window/window_system.h"

namespace plat {

// The watch of the window ends: the layer has destroyed the window itself
// (DestroySdlWindow ends it once SDL's requests about the window are done),
// or watches it anew. An error about its X window is no expected one from
// then on.
void EndWindowWatch(SDL_Window* window);

// Each of the next two takes in what the server told since the last call.
// True when whether the keys reach the window changed since the last call.
bool KeyFocusChanged(SDL_Window* window);
// The keys reach the window: the focus is on it (or in it), or follows the
// pointer and the pointer is in it.
bool KeysReachWindow(SDL_Window* window);

// What the server has sent the watch's connection until now taken in (a
// round trip on that connection): once another connection's requests were
// synced, the watch knows what they did. For tests.
void SyncWindowWatch();

}  // namespace plat
