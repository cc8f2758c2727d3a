/*
 * Fills and empties the stage's own surface vectors and composes the shot sheets. The three
 * loaders collect file names in database order and pass them to LoadSurfaceGroups, which drops the
 * old contents before loading. A name's position in the list fixes its place in the vector, so a
 * definition's index leads to its surfaces. BuildShotSheets works on the surface table instead,
 * and Draw calls it again when a sheet has lost its contents.
 */
#include "stage/stage_graphics.h"

#include <cstdio>

#include "database/database.h"
#include "foundation/log.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "objects/chara/graphic_src.h"
#include "objects/fx/effect_obj.h"
#include "objects/shot/sword_surfaces.h"
#include "stage/stage.h"
#include "stage/stage_light.h"

int LoadSurfaceGroups(cVector<DDSURFACEDATA>& surfaces, cVector<cBmpDesc>& descs, const cVector<const char*>& files,
                      int perDef, const char* failMessage, int cellWidth) {
  DDReleaseSurfaceArray(surfaces);
  surfaces.clear();
  descs.clear();
  surfaces.resize(static_cast<size_t>(files.Count()) * perDef);
  descs.resize(surfaces.size());
  int loaded = 0;
  for (int i = 1; i < files.Count(); ++i) {
    const char* name = files[i];
    // With perDef 4, file 3 takes surfaces 12 to 15: 12 is loaded, 13 to 15 alias it, and 13 and
    // 15 get a mirror width.
    const int first = i * perDef;
    for (int k = 0; k < perDef; ++k) {
      cBmpDesc& d = descs[first + k];
      std::snprintf(d.m_szFileName, sizeof d.m_szFileName, "%s", name ? name : "");
      d.m_bColorKey = 1;
      d.m_bShared = k > 0 ? 1 : 0;
      d.m_nMirrorWidth = k % 2 == 1 ? (cellWidth > 0 ? cellWidth : 32) : 0;
      // The alias points into the vector itself, so the vector gets its full size beforehand and
      // must not grow while aliases are in use.
      if (k > 0) surfaces[first + k].lpAlias = &surfaces[first];
    }
    if (!name || !name[0]) continue;
    if (DDCreateSurfaceFromFile(&surfaces[first], name, 1, 0, 0, 0, 0, 0, 0, 0, 0) == 0) {
      ++loaded;
    } else {
      WriteLogF(failMessage, name);
    }
  }
  return loaded;
}

void ReleaseStageGraphics() {
  ReleaseLightSurfaces();
  for (auto* pair : {&g_StageBmpSurfaces, &g_SwordSurfaces, &g_EffectSurfaces}) {
    DDReleaseSurfaceArray(*pair);
    pair->clear();
  }
  g_StageBmpDescs.clear();
  g_SwordDescs.clear();
  g_EffectDescs.clear();
}

void cStage::LoadSpecialBitmaps() {
  cVector<const char*> files;
  for (const cBmpCharaExc& b : g_Database.m_vBmpCharaExc) files.push_back(b.m_strFile.c_str());
  LoadSurfaceGroups(g_StageBmpSurfaces, g_StageBmpDescs, files, 4, "専用bmp %s 読み込み失敗！");
}

void cStage::LoadSwordGraphics() {
  cVector<const char*> files;
  for (const cSwordType& s : g_Database.m_vSwordType) files.push_back(s.m_strFile.c_str());
  LoadSurfaceGroups(g_SwordSurfaces, g_SwordDescs, files, 4, "ソード %s 読み込み失敗！");
}

void cStage::LoadEffectGraphics() {
  cVector<const char*> files;
  for (const cEffectDef& e : g_Database.m_vEffect) files.push_back(e.m_strFile.c_str());
  LoadSurfaceGroups(g_EffectSurfaces, g_EffectDescs, files, 2, "エフェクト %s 読み込み失敗！");
}

void cStage::BuildShotSheets() {
  for (int sheet = 0; sheet < 2; ++sheet) {
    DDSURFACEDATA* dst = &g_Surfaces[sheet == 0 ? kShotSheetA : kShotSheetB];
    DDSURFACEDATA* src = &g_Surfaces[sheet == 0 ? 20 : 21];
    DDFillSurface(dst, 0);
    // Each 16 x 16 picture lands in the middle of a 32 x 32 cell, leaving 8 cleared pixels on
    // every side: r = 1, k = 2 goes from (32, 16) to (72, 40).
    for (int r = 0; r < 30; ++r)
      for (int k = 0; k < 8; ++k) DDBlt(dst, 32 * k + 8, 32 * r + 8, 16, 16, src, 16 * k, 16 * r, 0);
  }
}
