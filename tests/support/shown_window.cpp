/*
 * Brings up a real SDL window for a test and takes it down in reverse: the window comes first,
 * then a presenter drawing in it, which becomes the main presenter.
 */
#include "support/shown_window.h"

#include <SDL.h>

#include "platform/window/main_window.h"

namespace testing_support {

using namespace plat;

ShownMainWindow::ShownMainWindow(const char* title, WNDPROC proc) {
  MainWindowDesc d;
  d.proc = proc ? proc : [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { return DefWindowProc(w, m, wp, lp); };
  if (title) d.title = title;
  m_hWnd = CreateMainWindow(d);
  if (!m_hWnd) return;
  m_pPresenter = std::make_unique<SdlPresenter>(GetMainSdlWindow());
  if (!m_pPresenter->Ok()) return;
  SetMainPresenter(m_pPresenter.get());
  ShowWindow(m_hWnd, SW_SHOW);
  // About 100 ms of pumping (20 rounds of 5 ms) before a test goes on.
  for (int i = 0; i < 20; ++i) {
    PumpWindowEvents();
    SDL_Delay(5);
  }
}

void ShownMainWindow::ShowPlainFrame(uint32_t xrgb) {
  Frame frame;
  frame.width = 640;
  frame.height = 480;
  frame.pixels.assign(640 * 480, xrgb);
  m_pPresenter->Present(frame, false);
  PumpWindowEvents();
}

ShownMainWindow::~ShownMainWindow() {
  // Unset before the presenter goes, so that nothing draws through a freed one.
  SetMainPresenter(nullptr);
  m_pPresenter.reset();
  if (m_hWnd) DestroyWindow(m_hWnd);
}

}  // namespace testing_support
