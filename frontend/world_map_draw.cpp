// The world map's pictures: the map surface (background, chips, event icons)
// rendered for a view, the hero, the lives box, the stage's title and score
// lines and the ranking panel.
#include <algorithm>

#include "app/program/program_objects.h"
#include "app/scene/cursor.h"
#include "foundation/fatal.h"
#include "foundation/text.h"
#include "frontend/number_text.h"
#include "frontend/rank_draw.h"
#include "frontend/scene_surfaces.h"
#include "frontend/world_map_scene.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_restore.h"
#include "graphics/dd_sprite.h"
#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "project/global_records.h"
#include "project/progress_globals.h"

namespace {

constexpr int kCell = 32;
constexpr int kViewColumns = 20, kViewRows = 15;
constexpr int kScreenWidth = 640, kScreenHeight = 480;
constexpr int kChipsPerRow = 5;
constexpr int kHeroFrames = 80, kHeroSecondFrame = 40;
constexpr int kCentreX = 304;

DDSURFACEDATA* Panel() { return g_SceneSurfaces.empty() ? nullptr : &g_SceneSurfaces.At(0); }

// Source x of a scrolling copy and its target x for a view coordinate (cells).
void ScrollPair(int view, int& source, int& target) {
  // View 3 reads from x 96 and writes at 0. View -2 reads from 0 and writes at 64, leaving two
  // cells of back colour before the picture.
  source = view >= 0 ? view * kCell : 0;
  target = view >= 0 ? 0 : -view * kCell;
}

}  // namespace

void cWorldMapScene::RenderMap() {
  DDSURFACEDATA* map = &g_Surfaces[kMapSurface];
  // Noted for MoveOnMap and FollowCursor, which render again only when the view differs from this
  // one.
  m_nRenderedViewX = m_nViewX;
  m_nRenderedViewY = m_nViewY;
  const cWorldMap& world = g_WorldMap;
  // The fill comes first because cells off the map, and places the background picture does not
  // reach, are left showing this colour.
  DDBoxFill(map, 0, 0, kScreenWidth, kScreenHeight, uint32_t(world.m_nBackColour));
  if (world.m_bBackPicture) {
    int sx, sy, tx, ty;
    ScrollPair(m_nViewX, sx, tx);
    ScrollPair(m_nViewY, sy, ty);
    DDBlt(map, tx, ty, kScreenWidth, kScreenHeight, &g_Surfaces[kMapBackSurface], sx, sy, 0);
  }
  DDSpriteBegin(0);
  for (int row = 0; row < kViewRows; ++row)
    for (int column = 0; column < kViewColumns; ++column) {
      const int mx = m_nViewX + column, my = m_nViewY + row;
      // The view may begin outside the map: with the hero in column 0 it starts at -9, and the
      // first nine columns are skipped.
      if (mx < 0 || my < 0 || mx >= world.m_nMapWidth || my >= world.m_nMapHeight) continue;
      const int chip = world.Cell(mx, my);
      if (chip < 0 || chip >= world.m_vChips.Count()) continue;
      // Chip pictures lie five to a row: image 7 is read from x 64, y 32. A negative number falls
      // back to image 0.
      const int n = std::max(world.m_vChips[chip].m_nImage, 0);
      DDBlt(map, column * kCell, row * kCell, kCell, kCell, &g_Surfaces[kMapChipSurface], (n % kChipsPerRow) * kCell,
            (n / kChipsPerRow) * kCell, 1);
    }
  DDSpriteEnd();
  DDSpriteBegin(0);
  // Icons are drawn after the chips to lie on top of them. An entry without an active record stays
  // invisible.
  for (cWorldMapEntry& entry : g_WorldMap.m_vEntries) {
    const cWorldMapRec* rec = ActiveRecord(&entry);
    if (!rec) continue;
    DDBlt(map, (entry.m_nX - m_nViewX) * kCell, (entry.m_nY - m_nViewY) * kCell, kCell, kCell,
          &g_Surfaces[kMapEventSurface], IsCleared(*rec) ? kCell : 0, rec->m_nIcon * kCell, 1);
  }
  DDSpriteEnd();
}

void cWorldMapScene::BuildRankingPanel() {
  // Releasing first makes the panel surface number 0, the one Panel returns.
  ReleaseSceneSurfaces();
  if (!DDAddSurface(g_SceneSurfaces, g_SceneDescs, kMapPanelWidth, kMapPanelHeight, 1, 0, 0, 0)) {
    FatalQuit();
    return;
  }
  RenderRankingPanel();
}

void cWorldMapScene::RenderRankingPanel() {
  DDSURFACEDATA* panel = Panel();
  if (!panel) return;
  // A table number from a damaged progress file shows no table.
  const int table = g_Progress.m_nRankTable;
  if (table < 0 || table >= g_RankSet.m_vTables.Count()) return;
  DrawRanking(g_RankSet, panel, 0, 0, table, -1);
}

void cWorldMapScene::DrawHero() {
  // Source cells in the order down, up, left, right; the second walking frame lies 32 pixels to
  // the right of each. A facing outside 0 to 3 is drawn as down.
  static const int kSource[4][2] = {{0, 64}, {64, 64}, {64, 96}, {0, 96}};
  const int facing = m_nFacing >= 0 && m_nFacing < 4 ? m_nFacing : 0;
  // The counter advances once per drawing, so the walk follows the frame rate: values 0 to 40 show
  // the first frame, 41 to 79 the second.
  if (++g_nMapHeroFrame >= kHeroFrames) g_nMapHeroFrame = 0;
  const int sx = kSource[facing][0] + (g_nMapHeroFrame > kHeroSecondFrame ? kCell : 0);
  DDBlt(&BackBuffer, kHeroScreenX, kHeroScreenY, kCell, kCell, &g_Surfaces[kMapAccessorySurface], sx,
        kSource[facing][1], 1);
}

// Ranking setting 0 is the story's. The surface test lets DrawScreen use Panel without checking
// for null.
bool cWorldMapScene::PanelShown() const {
  return g_SystemData.m_vRankSettings.At(0).m_bRanking && g_Progress.m_bShowRanking && !g_SceneSurfaces.empty();
}

void cWorldMapScene::DrawInfoLine(int y, int chars, const char* text, bool panel) {
  const int panelX = g_SceneLayouts[kSceneWorldMap][1].nX;
  const int w = chars * 16;
  // Ten characters are 160 wide and start at 224. If the panel began at 360, the line would move
  // left to 200 so as to end at its edge; x never goes below 1.
  int x = kCentreX - w / 2;
  if (panel && x + w > panelX) x = std::max(panelX - w, 1);
  // A line wider than the screen is cut at its edge by the blit's clipping.
  g_Fonts[1].DrawTextInBox(&BackBuffer, x, y, w, 16, text, 0);
}

void cWorldMapScene::DrawScreen(bool info) {
  DDSURFACEDATA* map = &g_Surfaces[kMapSurface];
  if (DDIsContentsLost(map)) {
    DDClearContentsLost(map);
    RenderMap();
  }
  DDBlt(&BackBuffer, 0, 0, kScreenWidth, kScreenHeight, map, 0, 0, 0);
  DrawHero();
  const cSaveData& p = g_Progress;
  if (g_SystemData.m_bMapLives) {
    const bool unlimited = p.m_nLives == kUnlimitedLives;
    const int digits = unlimited ? 1 : GetDigitNum(p.m_nLives);
    // One cell for the icon and one for each digit, with the right edge fixed at 621: 3 lives give
    // x 589, 105 lives give 557.
    const int w = (digits + 1) * 16;
    const int x = 621 - w;
    g_Fonts[1].DrawTextBox(&BackBuffer, x, 17, w, 20);
    DDBlt(&BackBuffer, x, 19, 16, 16, &g_Surfaces[kMapAccessorySurface], 0, 48, 1);
    if (unlimited) g_Fonts[1].DrawText(&BackBuffer, x + 16, 19, "∞");
    else g_Fonts[1].DrawTextF(&BackBuffer, x + 16, 19, "%d", p.m_nLives);
  }
  // Everything below reads m_pRecord, which IsStage has shown to be set.
  if (!info || !IsStage()) return;
  bool panel = false;
  if (PanelShown()) {
    DDSURFACEDATA* surface = Panel();
    if (DDIsContentsLost(surface)) {
      RenderRankingPanel();
      DDClearContentsLost(surface);
    }
    const cSceneLayout& at = g_SceneLayouts[kSceneWorldMap][1];
    DDBlt(&BackBuffer, at.nX, at.nY, surface->nWidth, surface->nHeight, surface, 0, 0, 1);
    panel = true;
  }
  const bool score = g_SystemData.m_bMapStageScore && m_nStageScore > 0;
  // With a score the title moves up to 184 and the score takes 204; without one the title stands
  // at 204 itself.
  const int y = score ? 184 : 204;
  const std::string& title = m_pRecord->m_strTitle;
  const int titleChars = StrCountChars(title.c_str());
  if (titleChars > 0) DrawInfoLine(y, titleChars, title.c_str(), panel);
  if (score) {
    const std::string& label = g_SystemData.m_vSysTexts.At(2);
    std::string line = label + std::to_string(m_nStageScore);
    // The width is counted from the label and the digits separately: a score of 1500 adds four
    // characters to the label's.
    DrawInfoLine(y + 20, StrCountChars(label.c_str()) + GetDigitNum(m_nStageScore), line.c_str(), panel);
  }
}
