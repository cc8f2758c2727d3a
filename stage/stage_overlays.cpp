// The pictures and pop-up texts above the stage: their lists and surfaces,
// and the choices the messages hand to the key log.
#include "graphics/dd_surface.h"
#include "objects/fx/overlay_surfaces.h"
#include "objects/fx/popup.h"
#include "stage/replay.h"
#include "stage/stage.h"

void cStage::ClearPictures() {
  m_lPictures.clear();
  DDReleaseSurfaceList(g_PictureSurfaces);
  g_PictureSurfaces.clear();
  g_PictureDescs.clear();
}

void cStage::ClearMessageImages() {
  if (!m_lPopups.empty()) return;
  DDReleaseSurfaceList(g_PopupSurfaces);
  g_PopupSurfaces.clear();
  g_PopupDescs.clear();
}

void cStage::PushChoice(int choice) { g_ReplayCurrent.PushChoice(choice); }
