/*
 * Defines the paired surface and descriptor lists shared by overlay code.
 */
#include "objects/fx/overlay_surfaces.h"

cList<DDSURFACEDATA> g_PictureSurfaces;
cList<cBmpDesc> g_PictureDescs;
cList<DDSURFACEDATA> g_PopupSurfaces;
cList<cBmpDesc> g_PopupDescs;
