// Effect animations: a free-standing Effect.dat animation at a stage position
// (hit sparks, the effect command), kept in the stage's effect list until its
// frames run out. The effect bitmaps are two surfaces per Effect.dat entry i
// (from 1): 2i - 2 the image, 2i - 1 its copy for stretched drawing.
#pragma once

#include <cstdint>

#include "foundation/containers.h"
#include "graphics/anime/anime_pattern.h"
#include "graphics/dd_surface_data.h"

struct cRectD;

extern cVector<DDSURFACEDATA> g_EffectSurfaces;
extern cVector<cBmpDesc> g_EffectDescs;

class cEffectObj {
 public:
  int16_t m_nIndex = 0;   // Effect.dat entry
  double m_dX = 0, m_dY = 0;  // stage pixels
  int32_t m_nWidth = 0, m_nHeight = 0;
  int32_t m_bEnlarged = 0;
  int32_t m_nLayer = 0;   // 0 behind the characters, 1 in front
  cAnimePattern m_Pattern;
  int32_t m_nSpare[3] = {};
  int32_t m_bStepHeld = 0;  // keeps running while the stage is drawn held

  cEffectObj() = default;
  // Placed: enlarged when the size differs from the definition's width.
  cEffectObj(int index, double x, double y, int width, int height, int layer, int stepHeld);
  // A hit effect centred on the overlap of two boxes, with up to 4 pixels
  // (times the scale for an enlarging effect) of jitter, in the front layer.
  cEffectObj(int index, const cRectD& a, const cRectD& b, int scale);

  // Draws the current frame at its position minus the scroll; steps the frames
  // unless `held` (the stage drawn without advancing) and not m_bStepHeld.
  // 1 when the animation has ended.
  int Draw(DDSURFACEDATA* target, int held);

 private:
  // The definition (bounds-tested; a bad index becomes 0) and the frames.
  void Begin(int index);
};

// The surfaces of Effect.dat entry `index`: `stretch` 0 the image, 1 the
// stretching copy; null when there is none.
DDSURFACEDATA* EffectSurface(int index, int stretch);
