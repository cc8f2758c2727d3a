// SDL's calls that show, hide or destroy a window, each returning within a
// bound whatever the X server and the window manager do. On X11 SDL maps a
// window and then waits until the server tells it is mapped (MapNotify), and
// withdraws one and waits until the server tells it is unmapped
// (UnmapNotify), both without end; it hides a window it destroys and shows
// one it restores. A window manager that never maps the window, or a window
// another program destroyed (SDL reads the state of a window that has gone
// from a request that failed, and may take it as mapped), would hold the
// thread for good. Here such a wait ends after kXWaitBoundMs, at once for a
// window already gone: SDL is handed the notice it waits for and goes on from
// what it knows (a window shown that the manager has not mapped yet, a
// window hidden or destroyed). Window thread only, as SDL's calls are. With
// another video driver these are SDL's calls as they are.
#pragma once

#include <memory>

struct SDL_Window;

namespace plat {

inline constexpr int kXWaitBoundMs = 2000;

void ShowSdlWindow(SDL_Window* window);
void HideSdlWindow(SDL_Window* window);
void RestoreSdlWindow(SDL_Window* window);
// The window's watch (window_watch.h) ends first: the layer destroys it.
void DestroySdlWindow(SDL_Window* window);

class X11ErrorTrap;

// SDL's calls about a window another program destroyed meet X errors (a
// renderer's end makes its OpenGL context current on the window once more):
// while one lives, those of the thread's calls on SDL's connection are
// expected ones (x_errors.h), counted and not reported. Nothing for a
// window that is there, or is no X11 one.
class GoneWindowCalls {
 public:
  explicit GoneWindowCalls(SDL_Window* window);
  ~GoneWindowCalls();
  GoneWindowCalls(const GoneWindowCalls&) = delete;
  GoneWindowCalls& operator=(const GoneWindowCalls&) = delete;

 private:
  std::unique_ptr<X11ErrorTrap> m_trap;
};

}  // namespace plat
