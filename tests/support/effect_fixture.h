// Raw pixel access for the effect tests: values as the surface stores them.
#pragma once

#include <cmath>
#include <cstdint>

#include "graphics/dd_surface.h"
#include "platform/video/pixel_format.h"

namespace testing_support {

inline plat::Surface* RawSurface(DDSURFACEDATA* sd) {
  DDSURFACEDATA* r = DDResolveAlias(sd);
  DDResolveVirtual(&r);
  return r->Pixels();
}
inline uint32_t Get(DDSURFACEDATA* sd, int x, int y) { return RawSurface(sd)->GetPixel(x, y); }
inline void Put(DDSURFACEDATA* sd, int x, int y, uint32_t v) { RawSurface(sd)->SetPixel(x, y, v); }
inline void FillRaw(DDSURFACEDATA* sd, uint32_t v) {
  plat::Surface* s = RawSurface(sd);
  for (int y = 0; y < s->Height(); ++y)
    for (int x = 0; x < s->Width(); ++x) s->SetPixel(x, y, v);
}
inline double SinDeg(double a) { return std::sin(a * 3.14159265358979323846 / 180.0); }
// The device's x / 255 rounded to nearest.
inline uint32_t Div255(uint32_t x) { return (x + 127) / 255; }

}  // namespace testing_support
