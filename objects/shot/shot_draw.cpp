// Drawing a shot (a cell of the shot sheet) or a sword (its frame's cell of
// the sword surfaces), copied or stretched to the scaled size.
#include "database/sword_type.h"
#include "graphics/dd_blit.h"
#include "graphics/surface_table.h"
#include "objects/chara/graphic_src.h"
#include "objects/shot/shot.h"
#include "objects/shot/sword_surfaces.h"

cVector<DDSURFACEDATA> g_SwordSurfaces;
cVector<cBmpDesc> g_SwordDescs;

namespace {

constexpr int kShotSheet = 20;      // left-facing sheet; the next one faces right
constexpr int kSecondVariant = 18;  // offset of the second variants in the table
constexpr int kShotColumns = 30;    // graphics per column pair of the sheet

bool Loaded(const DDSURFACEDATA* s) { return s && s->nWidth > 0 && s->nHeight > 0; }

void Put(DDSURFACEDATA* target, const cRectI& dst, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
         bool stretched) {
  if (!target || !Loaded(src)) return;
  if (stretched)
    DDBltCore(target, dst.m_nLeft, dst.m_nTop, w, h, src, sx, sy, sw, sh, 1);
  else
    DDBlt(target, dst.m_nLeft, dst.m_nTop, sw, sh, src, sx, sy, 1);
}

}  // namespace

void cShot::Draw(DDSURFACEDATA* target, bool hold) {
  if (m_Settings.m_cHidden) return;
  const int scale = ScaleValue();
  const bool stretched = scale > 1;
  const bool ownStretch = stretched && !FullColourDrawing();
  const int facing = m_nFacing != 0 ? 1 : 0;
  UpdateScreenRect();
  if (m_bShot) {
    const int frame = hold ? m_Anime.GetFrame() : m_Anime.Step();
    const int g = m_nGraphic < 0 ? 0 : m_nGraphic;
    const int sx = (frame + (g / kShotColumns) * 2) * 16, sy = (g % kShotColumns) * 16;
    int sheet = SurfaceVariant(kShotSheet + facing, false);
    // The stretched look has surfaces of its own where they are loaded.
    if (ownStretch && Loaded(&g_Surfaces[kShotSheet + facing + kSecondVariant]))
      sheet = kShotSheet + facing + kSecondVariant;
    Put(target, m_rcScreen, 16 * scale, 16 * scale, &g_Surfaces[sheet], sx, sy, 16, 16, stretched);
    return;
  }
  const cSwordTypeSub& f = SwordFrame();
  const int entry = m_Settings.m_cTrajectory * 4 + facing + (ownStretch ? 2 : 0);
  if (g_SwordSurfaces.empty()) return;
  DDSURFACEDATA& surf = g_SwordSurfaces.At(entry);
  Put(target, m_rcScreen, f.m_nWidth * scale, f.m_nHeight * scale, &surf, f.m_nSrcX, f.m_nSrcY, f.m_nWidth, f.m_nHeight,
      stretched);
}
