#include "platform/video/sdl_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

#include "platform/core/messages.h"
#include "platform/video/picture_rect.h"
#include "platform/window/display_probe.h"
#include "platform/window/main_window.h"
#include "platform/window/window_system.h"

namespace plat {

SDL_Window* CreateVideoWindow(const char8_t* title, int width, int height, bool hidden) {
  if (!OpenSdlVideo()) return nullptr;
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  SDL_Window* window = SDL_CreateWindow(reinterpret_cast<const char*>(title), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window) SetLastDisplayFailure({DisplayProblem::Other, "", SDL_GetError()});
  WriteWindowName(window);
  return window;
}

void DestroyVideoWindow(SDL_Window* window) {
  if (window) DestroySdlWindow(window);
}

namespace {

// SDL's renderer of that name (any case); -1 for none. SDL itself would
// take its first renderer (OpenGL) for a name it has none of.
int RenderDriverNamed(const char* name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && SDL_strcasecmp(info.name, name) == 0) return i;
  }
  return -1;
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver && *driver && SDL_strcasecmp(driver, "software") != 0) {
    const int named = RenderDriverNamed(driver);
    if (named >= 0)
      if (SDL_Renderer* renderer = SDL_CreateRenderer(window, named, 0)) return renderer;
  }
  // Without this SDL would back the window's surface with an OpenGL texture.
  // (A value the player set in the environment wins over ours.)
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

SDL_Renderer* CreateWindowRenderer(SDL_Window* window) {
  if (!window) return nullptr;
  SDL_Renderer* renderer = CreateRenderer(window);
  // An OpenGL renderer made the window's X window anew.
  FollowSdlWindow(window);
  return renderer;
}

namespace {

// The display's refresh rate when the renderer waits for its vertical sync itself, else 0.
int NativeVSyncRate(SDL_Window* window, SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (!window || !renderer || SDL_GetRendererInfo(renderer, &info) != 0) return 0;
  if (!info.name || SDL_strcasecmp(info.name, "software") == 0) return 0;
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window, &mode) != 0 || mode.refresh_rate <= 0) return 0;
  return mode.refresh_rate;
}

}  // namespace

SdlPresenter::SdlPresenter(SDL_Window* window)
    : m_window(window), m_renderer(CreateWindowRenderer(window)), m_nVSyncRate(NativeVSyncRate(window, m_renderer)) {
  if (m_renderer) SDL_RenderSetVSync(m_renderer, 0);
  SDL_RendererInfo info;
  if (m_renderer && SDL_GetRendererInfo(m_renderer, &info) == 0 && info.name) m_rendererName = info.name;
}

SdlPresenter::~SdlPresenter() {
  if (m_texture) SDL_DestroyTexture(m_texture);
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
}

namespace {
std::atomic<bool> g_simulatedPacing{false};
}  // namespace

void SetSimulatedPacing(bool on) { g_simulatedPacing = on; }

int SdlPresenter::VSyncRate() const { return g_simulatedPacing ? Presenter::VSyncRate() : m_nVSyncRate; }

std::string SdlPresenter::RendererName() const { return m_rendererName; }

void SdlPresenter::Show(Frame&& frame, bool waitShown) {
  if (g_simulatedPacing) waitShown = false;
  std::unique_lock<std::mutex> lock(m_mutex);
  std::swap(m_mailbox, frame);  // a frame not shown yet is dropped
  Recycle(std::move(frame));
  m_bWantVSync = waitShown && m_nVSyncRate > 0;
  const uint64_t mine = ++m_posted;
  if (!waitShown) return;
  if (std::this_thread::get_id() == m_owner) {
    // The showing thread itself presents (the loading picture at start-up): show now.
    lock.unlock();
    ShowPending();
    return;
  }
  // At most a second; a thread asked to end stops waiting at once, since the
  // window thread that would show the frame may be busy closing the program.
  constexpr int kSliceMs = 5;
  for (int waited = 0; waited < 1000; waited += kSliceMs) {
    if (m_shownCv.wait_for(lock, std::chrono::milliseconds(kSliceMs), [&] { return m_shown >= mine; })) return;
    lock.unlock();
    const bool quit = QuitWaiting();
    lock.lock();
    if (quit) return;
  }
}

bool SdlPresenter::ShowPending() {
  uint64_t seq;
  bool vsync;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_posted == m_shown) return false;
    std::swap(m_current, m_mailbox);
    Recycle(std::move(m_mailbox));
    m_mailbox = Frame{};
    seq = m_posted;
    vsync = m_bWantVSync;
  }
  if (m_renderer && vsync != m_bVSyncOn) {
    SDL_RenderSetVSync(m_renderer, vsync ? 1 : 0);
    m_bVSyncOn = vsync;
  }
  Draw();
  if (m_renderer) SDL_RenderPresent(m_renderer);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shown = seq;
  }
  m_shownCv.notify_all();
  return true;
}

void SdlPresenter::ShowAgain() {
  if (!m_renderer) return;
  // Before the first frame, black in place of what lay over the window.
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  Draw();
  SDL_RenderPresent(m_renderer);
}

void SdlPresenter::DrawBackdrop() {
  uint64_t seq = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_posted != m_shown) {
      m_current = std::move(m_mailbox);
      seq = m_posted;
    }
  }
  if (m_renderer) {
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
  }
  Draw();
  if (seq) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_shown = seq;
    }
    m_shownCv.notify_all();
  }
}

void SdlPresenter::Draw() {
  if (!m_renderer || m_current.width <= 0 || m_current.height <= 0) return;
  if (!m_texture || m_texW != m_current.width || m_texH != m_current.height) {
    if (m_texture) SDL_DestroyTexture(m_texture);
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  m_current.width, m_current.height);
    // Each window pixel takes the frame pixel under its centre: at a whole
    // multiple of the frame's size every frame pixel is a square, unblurred.
    if (m_texture) SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
    m_texW = m_current.width;
    m_texH = m_current.height;
  }
  if (!m_texture) return;
  // Window changes the system already reported (a resize, the first map) take
  // effect now, not after this frame: each one makes SDL build the window's
  // surface anew, and a frame drawn into a surface about to go is work lost.
  SDL_PumpEvents();
  SDL_UpdateTexture(m_texture, nullptr, m_current.pixels.data(), m_current.width * 4);
  int ww = 0, wh = 0;
  SDL_GetRendererOutputSize(m_renderer, &ww, &wh);
  const PictureRect picture = FitPicture(ww, wh, m_current.width, m_current.height);
  // The whole output black first: at a new size nothing of a picture drawn
  // at the old one stays beside this one.
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  if (picture.width <= 0 || picture.height <= 0) return;
  const SDL_Rect dst{picture.x, picture.y, picture.width, picture.height};
  SDL_RenderCopy(m_renderer, m_texture, nullptr, &dst);
}

bool SdlPresenter::ReadBack(Frame* out) {
  if (!m_renderer || !out) return false;
  Draw();  // what a present shows, drawn again: the buffer after a present is undefined
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m_renderer, &w, &h);
  out->width = w;
  out->height = h;
  out->pixels.assign(size_t(w) * h, 0);
  if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels.data(), w * 4) != 0)
    return false;
  for (uint32_t& p : out->pixels) p &= 0xFFFFFF;
  return true;
}

}  // namespace plat
