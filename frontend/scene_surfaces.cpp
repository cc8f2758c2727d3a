/*
 * Releases the shared scene surfaces before emptying the lists that hold them.
 */
#include "frontend/scene_surfaces.h"

#include "graphics/dd_surface.h"

cVector<DDSURFACEDATA> g_SceneSurfaces;
cVector<cBmpDesc> g_SceneDescs;

void ReleaseSceneSurfaces() {
  DDReleaseSurfaceArray(g_SceneSurfaces);
  g_SceneSurfaces.clear();
  g_SceneDescs.clear();
}
