// The sprite batch: under Direct3D the textured-quad blits of DDBltCore between
// DDSpriteBegin and DDSpriteEnd are recorded, optionally sorted so that draws of
// one image come together and registered layers come last, and drawn run by run.
// Batches nest (at most 100 open); records go to the innermost one. Under
// DirectDraw every operation does nothing and blits draw at once.
#pragma once

#include <vector>

#include "graphics/dd_context.h"

void DDSpriteBegin(int bLayers);
void DDSpriteEnd();
void DDSpriteSuspend();
void DDSpriteResume();
void DDSpriteAddLayer(DDSURFACEDATA* lpSD);
void DDSpriteAddLayerEx(DDSURFACEDATA* lpSD, int nSrcX, int nSrcY);
// Whether the innermost batch takes layers (false without one, while it is
// suspended, and while the video layer skips its pixel work): a caller may
// leave out registering layers that would be dropped.
bool DDSpriteTakesLayers();

// Surfaces registered alike as layers of many batches (the same images in
// each draw layer of the stage): resolved and rid of repeats once, then handed
// to each batch as DDSpriteAddLayer would have added them one by one. Made
// again whenever the surfaces may have changed. A list of some tens of
// surfaces, made once a frame: the repeats are found by looking along it,
// which allocates nothing beyond the list.
class cSpriteLayers {
 public:
  void Clear();
  void Add(DDSURFACEDATA* lpSD);
  bool Empty() const { return m_vSurfaces.empty(); }
  const std::vector<DDSURFACEDATA*>& Surfaces() const { return m_vSurfaces; }

 private:
  std::vector<DDSURFACEDATA*> m_vSurfaces;
};
void DDSpriteAddLayers(const cSpriteLayers& layers);

// Called by DDBltCore with the resolved surfaces and the clipped rectangles of a
// textured-quad blit: true when the current batch recorded it (nothing to draw now).
bool DDSpriteRecord(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD,
                    int nSrcX, int nSrcY, int nSrcWidth, int nSrcHeight, int nMode);

// Open batches (tests and the shut-down).
int DDSpriteDepth();
// Closes every open batch without drawing.
void DDSpriteReleaseAll();
