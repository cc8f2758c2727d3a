// The work surfaces the front-end scenes share: pre-rendered panels (the title
// menu, the ranking panel, the list scenes' full-screen panels) with their
// bitmap descriptors. Every scene's destructor but the world-map menu's
// releases the whole list.
#pragma once

#include "foundation/containers.h"
#include "graphics/dd_context.h"

extern cVector<DDSURFACEDATA> g_SceneSurfaces;
extern cVector<cBmpDesc> g_SceneDescs;

void ReleaseSceneSurfaces();
