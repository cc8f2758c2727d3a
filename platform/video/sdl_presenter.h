// The SDL presenter: the game thread hands each frame over through a mailbox; the
// main thread (which owns the SDL window) uploads the newest one to a streaming
// texture and shows it as large as the window's client area takes it, centred
// on black (platform/video/picture_rect.h: pixel for pixel at the game's own
// sizes, scaled to the nearest pixel at any other size a window manager gives
// the window; in desktop full screen, never a display-mode switch).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/video/presenter.h"

#include <thread>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

// Makes the SDL window the video layer draws in (video subsystem started on the
// way); null on failure. The window layer adopts this window later; title is UTF-8.
SDL_Window* CreateVideoWindow(const char8_t* title, int width, int height, bool hidden);
void DestroyVideoWindow(SDL_Window* window);

// The renderer of a window of ours (the game window, a dialog's own window).
// Frames are made in software and only scaled on the way out, so by default
// SDL's software renderer draws straight onto the window's surface: no OpenGL
// driver and shader compiler in memory, no wait for them at start-up. A player
// who wants the GPU names a driver in SDL_RENDER_DRIVER (e.g. "opengl"); the
// software renderer stays the fallback, for a name SDL has no renderer of
// and for a renderer SDL cannot make. Null on failure.
// SDL's OpenGL renderers make the X window of a window made without OpenGL
// anew: make the renderer before the window is shown, and the window's watch
// follows (platform/window/x11/window_watch.h).
SDL_Renderer* CreateWindowRenderer(SDL_Window* window);

// A scripted run in a real window on the virtual clock: the presenters pace
// frames as the null presenter does (the simulated display's rate, no wait
// for a frame to be shown), so that the run keeps the timing of a headless one.
void SetSimulatedPacing(bool on);

class SdlPresenter : public Presenter {
 public:
  // The window stays its creator's; the presenter makes its renderer on it.
  explicit SdlPresenter(SDL_Window* window);
  ~SdlPresenter() override;
  bool Ok() const { return m_renderer != nullptr; }

  // Main thread: shows the newest handed-over frame; false when there was none.
  bool ShowPending();
  // Main thread: shows the frame the window shows now once more (the window
  // was uncovered and lost its pixels). The mailbox is left alone: no frame is
  // taken, and a present waiting for its frame to be shown waits on.
  void ShowAgain();
  // Main thread: draws the newest frame (taking a pending one) without showing
  // it, so that dialogs can be drawn over it before the present.
  void DrawBackdrop();
  SDL_Renderer* Renderer() const { return m_renderer; }
  // Main thread: the window's pixels as last drawn (0x00RRGGBB), for tests.
  bool ReadBack(Frame* out);
  // Main thread: the frame the window shows now (taken from the mailbox last).
  const Frame& Shown() const { return m_current; }
  // The display's refresh rate when the renderer can wait for its vertical
  // sync, else 0: SDL's software renderer cannot (SDL would only imitate the
  // wait with a timer), nor can any renderer on a display that reports no rate
  // (a virtual X server). Frames presented with waitShown are then shown on the
  // vertical sync; the others at once.
  // In a scripted run on the virtual clock the display is the simulated one
  // of the null presenter (SetSimulatedPacing).
  int VSyncRate() const override;
  // The renderer SDL made for the window (SDL_GetRendererInfo's name).
  std::string RendererName() const override;

 protected:
  // Game thread: puts the frame in the mailbox; with waitShown, returns once the
  // main thread showed it (or after one second without it).
  void Show(Frame&& frame, bool waitShown) override;

 private:
  void Draw();

  SDL_Window* m_window;
  std::thread::id m_owner = std::this_thread::get_id();  // the thread that shows frames
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  int m_texW = 0, m_texH = 0;
  std::mutex m_mutex;
  std::condition_variable m_shownCv;
  Frame m_mailbox;
  uint64_t m_posted = 0, m_shown = 0;
  int m_nVSyncRate = 0;
  std::string m_rendererName;  // SDL_GetRendererInfo's, read once
  bool m_bWantVSync = false;  // the frame in the mailbox is to be shown on the vertical sync
  bool m_bVSyncOn = false;    // main thread: what the renderer was set to
  Frame m_current;  // main thread only
};

}  // namespace plat
