// Rasterisation of the Direct3D-style device, in fixed integer arithmetic.
//
// Positions are taken in 1/16 pixel (round to nearest), texture coordinates as texel
// positions in 1/65536 texel (u * texture width, round to nearest). A pixel (i, j) is
// sampled at its centre P = (16i, 16j); it belongs to a triangle when every edge
// function is positive there, or zero on a top or left edge (top-left fill rule), so
// triangles that share an edge never draw a pixel twice.
// Attributes are interpolated affinely at P: U = floor(sum(w_k * U_k) / sum(w_k)) with
// the edge-function weights w_k; the texel is floor(U / 65536) wrapped into the
// texture (point sampling, wrap addressing). The diffuse colour is interpolated per
// channel, rounded to nearest.
// An axis-aligned quad (a 4-vertex strip whose u varies with x only, v with y only,
// with one diffuse colour) takes a direct path with the same results: column i is
// covered when X0 <= 16i < X1, and its texel is
//   floor((U0 * (X1 - X0) + (16i - X0) * (U1 - U0)) / ((X1 - X0) * 65536)),
// rows likewise.
// Drawing runs row by row: the covered pixels of a row are found by dividing the
// edge functions once, attributes step from pixel to pixel with exact quotients and
// remainders, and the pipeline works on whole spans (d3d_span.h). Results are those
// of the plain per-pixel form below, which stays as the reference (and draws when a
// texture is drawn onto itself, where the order pixels are read and written in shows).
#pragma once

#include "platform/video/d3d_pipeline.h"
#include "platform/video/surface.h"

namespace plat {

// Draws primitiveCount triangles (list or strip) into target (clipped to it).
void RasterPrimitives(const PipelineState& state, Surface& target, const Surface* texture,
                      D3DPRIMITIVETYPE type, const D3DVertex* vertices, int primitiveCount);

// FillRect(target, rect, value) and then the primitives drawn over it, in one
// pass, where that gives the same pixels: one axis-aligned quad covering exactly
// the rectangle's pixels (clipped to the target) that draws as a keyed copy. That
// is a 32-bit texture already known to have only alphas of 0 and 255
// (Surface::AlphaKnownKey), drawn as it is with white diffuse colour and blended
// by its alpha onto a 32-bit target, point sampled at any scale or mirroring.
// Each pixel gets its texel where that is opaque, the fill value where it is
// clear. False, having drawn nothing, for anything else.
bool RasterKeyedOnFill(const PipelineState& state, Surface& target, const Surface* texture, D3DPRIMITIVETYPE type,
                       const D3DVertex* vertices, int primitiveCount, const Rect& rect, uint32_t value);

// The same triangles, every pixel of their bounds tested and interpolated on its own
// (no quad path): the plain form the faster paths must match.
void RasterPrimitivesPerPixel(const PipelineState& state, Surface& target, const Surface* texture,
                              D3DPRIMITIVETYPE type, const D3DVertex* vertices, int primitiveCount);

}  // namespace plat
