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
#pragma once

#include "platform/video/d3d_pipeline.h"
#include "platform/video/surface.h"

namespace plat {

// Draws primitiveCount triangles (list or strip) into target (clipped to it).
void RasterPrimitives(const PipelineState& state, Surface& target, const Surface* texture,
                      D3DPRIMITIVETYPE type, const D3DVertex* vertices, int primitiveCount);

}  // namespace plat
