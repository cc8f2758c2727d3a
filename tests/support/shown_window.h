// A real game window shown on the display with the SDL presenter, for the tests
// that run under a display (Xvfb). Closed again when the object goes.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/handles.h"
#include "platform/core/messages.h"
#include "platform/video/sdl_presenter.h"

namespace testing_support {

class ShownMainWindow {
 public:
  // Opens and shows the window (the game's procedure given, else the
  // default one) and lets it settle.
  explicit ShownMainWindow(const char* title = nullptr, plat::WNDPROC proc = nullptr);
  ~ShownMainWindow();
  ShownMainWindow(const ShownMainWindow&) = delete;
  ShownMainWindow& operator=(const ShownMainWindow&) = delete;

  bool Ok() const { return m_hWnd && m_pPresenter && m_pPresenter->Ok(); }
  plat::HWND Handle() const { return m_hWnd; }
  plat::SdlPresenter& Presenter() { return *m_pPresenter; }
  // The game's last frame: 640 x 480 of one colour (0x00RRGGBB), presented and shown.
  void ShowPlainFrame(uint32_t xrgb);

 private:
  plat::HWND m_hWnd = nullptr;
  std::unique_ptr<plat::SdlPresenter> m_pPresenter;
};

}  // namespace testing_support
