// The sword graphics of the current stage: four surfaces per sword type
// (facing left, facing right and their stretched looks), type t at 4 x t,
// with their bitmap descriptors; the stage loads them.
#pragma once

#include "foundation/containers.h"
#include "graphics/dd_surface_data.h"

extern cVector<DDSURFACEDATA> g_SwordSurfaces;
extern cVector<cBmpDesc> g_SwordDescs;
