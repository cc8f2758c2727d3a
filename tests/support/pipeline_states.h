// Pipeline states the video tests draw quads and triangles with.
#pragma once

#include "platform/video/d3d_pipeline.h"

namespace testing_support {

// The common state: texture modulated by a white diffuse, alpha from the
// texture, blended by the source alpha when blend is set (the fast paths).
inline plat::PipelineState FastState(bool blend) {
  plat::PipelineState fast;
  fast.colorArg2 = plat::D3DTA_DIFFUSE;
  fast.blend = blend, fast.srcBlend = plat::D3DBLEND_SRCALPHA, fast.destBlend = plat::D3DBLEND_INVSRCALPHA;
  return fast;
}

// Texture times the texture factor (white unless set), colour and alpha: the
// same pixels as FastState with a white factor, through the per-pixel pipeline.
inline plat::PipelineState GeneralState(bool blend) {
  plat::PipelineState general = FastState(blend);
  general.colorArg2 = plat::D3DTA_TFACTOR;
  general.alphaOp = plat::D3DTOP_MODULATE, general.alphaArg2 = plat::D3DTA_TFACTOR;
  return general;
}

}  // namespace testing_support
