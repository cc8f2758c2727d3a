#include "platform/window/window_readback.h"

#include <algorithm>

#include "platform/video/sdl_presenter.h"
#include "platform/window/main_window.h"

namespace plat {

bool UnscaleWindowPixels(const uint32_t* pixels, int width, int height, int frameWidth, int frameHeight,
                         Frame* out) {
  if (!pixels || frameWidth <= 0 || frameHeight <= 0 || width < frameWidth || height < frameHeight) return false;
  const int scale = std::max(1, std::min(width / frameWidth, height / frameHeight));
  const int left = (width - frameWidth * scale) / 2, top = (height - frameHeight * scale) / 2;
  out->width = frameWidth;
  out->height = frameHeight;
  out->pixels.resize(size_t(frameWidth) * size_t(frameHeight));
  for (int y = 0; y < frameHeight; ++y) {
    const uint32_t* row = pixels + size_t(top + y * scale) * size_t(width) + left;
    for (int x = 0; x < frameWidth; ++x) out->pixels[size_t(y) * frameWidth + x] = row[size_t(x) * scale];
  }
  return true;
}

namespace {

struct ReadBackRequest {
  Frame* shown;
  Frame* window;
  bool ok = false;
};

void ReadBackOnWindowThread(void* arg) {
  auto* r = static_cast<ReadBackRequest*>(arg);
  SdlPresenter* presenter = GetMainPresenter();
  if (!presenter) return;
  presenter->ShowPending();
  *r->shown = presenter->Shown();
  Frame raw;
  r->ok = r->shown->width > 0 && presenter->ReadBack(&raw) &&
          UnscaleWindowPixels(raw.pixels.data(), raw.width, raw.height, r->shown->width, r->shown->height, r->window);
}

}  // namespace

bool ReadBackMainWindow(Frame* shown, Frame* window) {
  ReadBackRequest request{shown, window};
  RunOnWindowThread(ReadBackOnWindowThread, &request);
  return request.ok;
}

bool MainWindowShownFrame(Frame* shown) {
  SdlPresenter* presenter = GetMainPresenter();
  if (!presenter) return false;
  *shown = presenter->Shown();
  return shown->width > 0;
}

}  // namespace plat
