/*
 * Fetches the frame last shown and the same picture recovered from the window's real pixels, both
 * at the frame's size. ReadBackMainWindow runs a request on the window thread, where
 * UnscaleWindowPixels picks one window pixel for each frame pixel; MainWindowShownFrame copies
 * just the presenter's frame, on the calling thread.
 */
#include "platform/window/window_readback.h"

#include <cstdint>

#include "platform/video/picture_rect.h"
#include "platform/video/sdl_presenter.h"
#include "platform/window/main_window.h"

namespace plat {

// Rows must be exactly width pixels apart. On failure out is left as it was.
bool UnscaleWindowPixels(const uint32_t* pixels, int width, int height, int frameWidth, int frameHeight, Frame* out) {
  const PictureRect r = FitPicture(width, height, frameWidth, frameHeight);
  if (!pixels || r.width <= 0 || r.height <= 0) return false;
  // The window pixel that shows frame pixel i on an axis of the picture: the
  // first of its square at a whole multiple, else the one under the centre of
  // its share of the picture.
  const bool whole =
      r.width % frameWidth == 0 && r.height % frameHeight == 0 && r.width / frameWidth == r.height / frameHeight;
  auto at = [whole](int i, int frameSize, int start, int size) {
    if (whole) return start + i * (size / frameSize);
    // A frame of 4 shown on 6 pixels samples 0, 2, 3 and 5; the result stays below size.
    return start + int((int64_t(2 * i + 1) * size) / (2 * int64_t(frameSize)));
  };
  out->width = frameWidth;
  out->height = frameHeight;
  out->pixels.resize(size_t(frameWidth) * size_t(frameHeight));
  for (int y = 0; y < frameHeight; ++y) {
    const uint32_t* row = pixels + size_t(at(y, frameHeight, r.y, r.height)) * size_t(width);
    for (int x = 0; x < frameWidth; ++x) out->pixels[size_t(y) * frameWidth + x] = row[at(x, frameWidth, r.x, r.width)];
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
  // The width test comes first, since the frame's sizes are divisors when unscaling.
  r->ok = r->shown->width > 0 && presenter->ReadBack(&raw) &&
          UnscaleWindowPixels(raw.pixels.data(), raw.width, raw.height, r->shown->width, r->shown->height, r->window);
}

}  // namespace

bool ReadBackMainWindow(Frame* shown, Frame* window) {
  // Lives on this stack, so the call must have finished when RunOnWindowThread returns.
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
