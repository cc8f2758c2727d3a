#include "platform/video/picture_rect.h"

#include <algorithm>
#include <cstdint>

namespace plat {

namespace {

// a * b / c rounded to the nearest integer (halves up), for positive values.
int MulDivRound(int64_t a, int64_t b, int64_t c) { return int((a * b * 2 + c) / (c * 2)); }

}  // namespace

PictureRect FitPicture(int clientWidth, int clientHeight, int frameWidth, int frameHeight) {
  if (clientWidth <= 0 || clientHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return {};
  PictureRect r;
  if (int64_t(clientWidth) * frameHeight <= int64_t(clientHeight) * frameWidth) {
    // The width is the limit: the picture as wide as the client.
    r.width = clientWidth;
    r.height = std::min(clientHeight, MulDivRound(clientWidth, frameHeight, frameWidth));
  } else {
    r.height = clientHeight;
    r.width = std::min(clientWidth, MulDivRound(clientHeight, frameWidth, frameHeight));
  }
  r.x = (clientWidth - r.width) / 2;
  r.y = (clientHeight - r.height) / 2;
  return r;
}

}  // namespace plat
