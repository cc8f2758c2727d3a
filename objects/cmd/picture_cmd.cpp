// The picture command (kind 32, system kind 17): shows, replaces or removes
// pictures above the stage, each with its surface at the same position of the
// picture surface list, and waits for a picture the author asked to wait for.
#include <cmath>
#include <cstring>
#include <iterator>

#include "database/database.h"
#include "database/flow_cmd.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "foundation/system_report.h"
#include "graphics/dd_surface.h"
#include "objects/chara/chara.h"
#include "objects/chara/graphic_src.h"
#include "objects/cmd/effect_cmds.h"
#include "objects/fx/overlay_surfaces.h"
#include "objects/world/stage_world.h"
#include "project/global_records.h"

namespace {

int P(const cFlowCmd& cmd, int i) { return cmd.m_vParam.At(i); }

template <typename T>
T& Nth(cList<T>& list, int position) {
  auto it = list.begin();
  std::advance(it, position);
  return *it;
}

// Under Direct3D a picture is kept in system memory when it is zoomed without
// full colour, or when less than a fifth of the video memory is free.
bool InSystemMemory(int zoom) {
  if (!DDSet.bD3D) return false;
  if (zoom != 100 && !FullColourDrawing()) return true;
  int freeMB = 0, totalMB = 0;
  GetVideoMemory(&freeMB, &totalMB);
  return totalMB > 0 && freeMB * 5 < totalMB;
}

// Loads the picture's bitmap into the surface; on failure the error is shown
// and logged and the program closes.
bool LoadPicture(DDSURFACEDATA* surf, const cPictureDef& def, int zoom) {
  const bool system = InSystemMemory(zoom);
  const int rc = DDCreateSurfaceFromFile(surf, def.m_strFile.c_str(), 1, DDSet.nBpp, system ? 1 : 0,
                                         system ? DTMEMORYTYPE_SYSTEM : DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0);
  if (rc == 0) return true;
  WriteReportErrF("%s 読み込み失敗！", ShownPath(def.m_strFile).c_str());
  FatalQuit();
  return false;
}

void RemoveAt(iStageWorld& w, int position) {
  auto it = w.m_lPictures.begin();
  std::advance(it, position);
  w.m_lPictures.erase(it);
  DDListRemoveSurface(g_PictureSurfaces, g_PictureDescs, &Nth(g_PictureSurfaces, position));
}

void RemoveAll(iStageWorld& w) {
  w.m_lPictures.clear();
  DDReleaseSurfaceList(g_PictureSurfaces);
  g_PictureSurfaces.clear();
  g_PictureDescs.clear();
}

}  // namespace

int ShowPictureByCommand(cChara& chara, const cFlowCmd& cmd) {
  iStageWorld* w = g_pStageWorld;
  // Nothing while the stage is closing.
  if (!w || w->m_bCloseRequest) return 0;
  const int index = P(cmd, 0), useId = P(cmd, 12), id = P(cmd, 13), zoom = P(cmd, 7);
  if (index == 0 && !useId) {
    RemoveAll(*w);
    return 0;
  }
  int position = -1;
  if (useId) {
    int i = 0;
    for (const cPicture& pic : w->m_lPictures) {
      if (pic.m_nSetting1 && pic.m_nSetting2 == id) {
        position = i;
        break;
      }
      ++i;
    }
    if (position >= 0 && index == 0) {
      RemoveAt(*w, position);
      return 0;
    }
    if (position < 0 && index == 0) return 0;
  }
  const cPictureDef& def = g_Database.m_vPicture.At(index);
  DDSURFACEDATA* surf;
  if (position >= 0) {
    auto it = w->m_lPictures.begin();
    std::advance(it, position);
    w->m_lPictures.erase(it);
    surf = &Nth(g_PictureSurfaces, position);
    if (std::strcmp(surf->szFileName, def.m_strFile.c_str()) != 0) {
      DDReleaseSurface(surf);
      if (!LoadPicture(surf, def, zoom)) return 0;
    }
  } else {
    g_PictureSurfaces.emplace_back();
    g_PictureDescs.emplace_back();
    surf = &g_PictureSurfaces.back();
    if (!LoadPicture(surf, def, zoom)) {
      DDReleaseSurface(surf);
      g_PictureSurfaces.pop_back();
      g_PictureDescs.pop_back();
      return 0;
    }
  }
  const int frames = P(cmd, 14) ? 1 : P(cmd, 9) * 6;
  const int kind = P(cmd, 1);
  cChara* anchor = kind == 1 ? &chara : (kind == 2 ? w->Hero() : nullptr);
  cPicture pic(index, kind, P(cmd, 15), P(cmd, 2), P(cmd, 3), P(cmd, 4), P(cmd, 5), surf->nWidth, surf->nHeight,
               P(cmd, 11), P(cmd, 6), zoom, P(cmd, 8), frames, P(cmd, 10), anchor ? anchor->m_nId : 0, useId, id);
  // Id 0 is a character as well: the hero takes the stage's first id.
  if (cChara* c = FindCharaById(pic.m_nCharaId)) {
    const double cx = c->m_rcPos.m_dLeft + c->m_nW / 2, cy = c->m_rcPos.m_dTop + c->m_nH / 2;
    if (!g_SystemData.Compat833)
      pic.CharaCentre(cx, cy);
    else {
      pic.m_dCentreX = cx;
      pic.m_dCentreY = cy;
    }
  }
  auto at = w->m_lPictures.end();
  if (position >= 0) {
    at = w->m_lPictures.begin();
    std::advance(at, position);
  }
  const auto placed = w->m_lPictures.insert(at, pic);
  if (!P(cmd, 10)) return 0;
  const int end = P(cmd, 8);
  if (end != 0 && end != 2) return 0;  // shown until the stage ends: nothing to wait for
  w->SetWaitRequest(WAIT_PICTURE, end == 0 ? 1 : 0, end == 0 ? 0 : frames, 0, nullptr);
  w->StartPauseThread(0);
  const int placedAt = static_cast<int>(std::distance(w->m_lPictures.begin(), placed));
  RemoveAt(*w, placedAt);
  return 0;
}
