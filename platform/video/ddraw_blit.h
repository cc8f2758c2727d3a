// Blits and colour fills of the DirectDraw-style device, on surfaces of one format.
//
// Rules (as that platform had them): both rectangles must be non-empty and lie
// inside their surfaces, the surfaces must share a format and be unlocked; otherwise
// the call fails and draws nothing. A blit asking for the source colour key from a
// surface that has none draws nothing and fails.
// Stretching is nearest-pixel: destination column j (0-based in its rectangle) takes
// source column left + floor((2j + 1) * srcWidth / (2 * dstWidth)), i.e. the source
// pixel under the destination pixel's centre; rows likewise.
#pragma once

#include "platform/video/surface.h"

namespace plat {

// Blt: source rectangle stretched onto the destination rectangle.
bool DDrawBlt(Surface& dst, const Rect& dstRect, Surface& src, const Rect& srcRect, bool keySrc);
// BltFast: unscaled copy of the source rectangle to (x, y).
bool DDrawBltFast(Surface& dst, int x, int y, Surface& src, const Rect& srcRect, bool keySrc);
// Colour fill of a rectangle with a raw pixel value.
bool DDrawColorFill(Surface& dst, const Rect& rect, uint32_t value);

}  // namespace plat
