/*
 * Builds the dark mask for the hero's light and owns its surfaces. RebuildLightMask passes the
 * hero's view radius and light mode to BuildLightMask, which fills the mask and cuts a circle or
 * square out of its centre. Both surfaces are shared state, released at the start of each build,
 * so a pointer from an earlier build must not be used afterwards.
 */
#include "stage/stage_light.h"

#include <algorithm>

#include "graphics/dd_blit.h"
#include "graphics/dd_circle.h"
#include "graphics/dd_surface.h"
#include "objects/chara/chara.h"
#include "project/global_records.h"
#include "stage/stage.h"

namespace {

constexpr int kMaskFill = 16;
constexpr int kHole = 0;

DDSURFACEDATA g_LightMask;
DDSURFACEDATA g_LightCircle;

int Clamp(int radius) { return std::clamp(radius, 0, kMaxLightRadius); }

// The circle's hole colour: colour 0 in palette mode, else the graphics
// layer's transparent colour.
void FillHole(DDSURFACEDATA* sd) {
  if (g_SystemData.m_nColourMode != 0 && lpDTCon)
    DDFillSurfaceRGB(sd, lpDTCon->dwTransValue);
  else
    DDFillSurface(sd, kHole);
}

}  // namespace

// Twice the screen's width plus the radius on each side, so a mask centred on any screen point
// still covers the whole screen.
int LightMaskWidth(int radius) { return 1280 + 2 * Clamp(radius); }
int LightMaskHeight(int radius) { return 960 + 2 * Clamp(radius); }

void ReleaseLightSurfaces() {
  DDReleaseSurface(&g_LightMask);
  DDReleaseSurface(&g_LightCircle);
}

DDSURFACEDATA* BuildLightMask(int radius, int shape) {
  ReleaseLightSurfaces();
  const int r = Clamp(radius);
  const int w = LightMaskWidth(r), h = LightMaskHeight(r);
  if (!DDCreateSurface(&g_LightMask, w, h, 1, 0, 0, 0, 0)) return nullptr;
  DDFillSurface(&g_LightMask, kMaskFill);
  // Radius 0 leaves the mask without a hole.
  if (r == 0) return &g_LightMask;
  const int cx = w / 2, cy = h / 2;
  if (shape == 1 || shape == 2) {
    if (DDCreateSurface(&g_LightCircle, 2 * r, 2 * r, 1, 0, 0, 0, 0)) {
      FillHole(&g_LightCircle);
      DDCircleBlt(&g_LightMask, cx, cy, r, r, r, 1, &g_LightCircle, r, r, 0);
    }
  } else {
    // For radius 100 the mask is 1480 by 1160 and the 200-pixel square starts at 640, 480.
    DDBoxFill(&g_LightMask, cx - r, cy - r, 2 * r, 2 * r, kHole);
  }
  return &g_LightMask;
}

void cStage::RebuildLightMask() {
  cChara* hero = Hero();
  // Without a hero the former mask and its pointer stay as they are.
  if (!hero) return;
  m_pLightSurface = BuildLightMask(hero->m_nViewPx, hero->m_Def.LightMode());
}
