// The surfaces of the pictures and pop-up texts shown above the stage, each
// list paired with its list of bitmap descriptors.
#pragma once

#include "foundation/containers.h"
#include "graphics/dd_context.h"

extern cList<DDSURFACEDATA> g_PictureSurfaces;
extern cList<cBmpDesc> g_PictureDescs;
extern cList<DDSURFACEDATA> g_PopupSurfaces;
extern cList<cBmpDesc> g_PopupDescs;
