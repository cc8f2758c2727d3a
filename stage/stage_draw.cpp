// One frame of the stage on the back buffer: backgrounds, blocks, pictures
// and effects of both layers, the hero, items, characters and shots by draw
// layer, the pop-ups and the palette animation.
#include <iterator>
#include <vector>

#include "app/scene/palette_anim.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_present.h"
#include "graphics/dd_restore.h"
#include "graphics/dd_sprite.h"
#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "objects/flow/distance_draw.h"
#include "objects/chara/graphic_src.h"
#include "objects/chara/hero.h"
#include "objects/chara/npc.h"
#include "objects/fx/overlay_surfaces.h"
#include "objects/fx/popup.h"
#include "objects/shot/shot.h"
#include "objects/world/stage_lists.h"
#include "project/stage_data.h"
#include "project/global_records.h"
#include "project/stage_globals.h"
#include "stage/stage.h"
#include "stage/stage_graphics.h"
#include "project/system_data.h"

namespace {
constexpr int kPauseState = 3;
constexpr int kDrawLayers = 8;

// Images of the surface table the object batches register as layers.
constexpr int kItemImages[] = {40, 41};
constexpr int kFirstObjectImage = 2;  // blocks, characters, shots, items, mini items, marks
constexpr int kLastObjectImage = 44;
constexpr int kAccessoryImage = 50;

// The characters go into one sorted batch under Direct3D unless the
// compatibility switch keeps them in list order.
bool BatchCharacters() { return lpDTCon && !g_SystemData.Compat855; }

// The images the characters' batch of each draw layer registers as layers.
void ListCharaImages(cSpriteLayers& layers) {
  layers.Clear();
  for (int i = kFirstObjectImage; i <= kLastObjectImage; ++i) layers.Add(&g_Surfaces[i]);
  layers.Add(&g_Surfaces[kShotSheetA]);
  layers.Add(&g_Surfaces[kShotSheetB]);
  layers.Add(&g_Surfaces[kAccessoryImage]);
  for (DDSURFACEDATA& sd : g_StageBmpSurfaces) layers.Add(&sd);
}
}  // namespace

void cStage::Draw(int playing, int hold, int hud, int caption) {
  if (DDIsContentsLost(&g_Surfaces[kShotSheetA]) || DDIsContentsLost(&g_Surfaces[kShotSheetB])) BuildShotSheets();
  if (m_bVirtualBackBuffer) DDSetVirtualBackBuffer(1);
  ScrollBackgrounds();
  DrawBackgrounds(0);
  if (!playing && m_nState == kPauseState && g_SystemData.m_bPauseHideStage) {
    DrawBackgrounds(1);
    DrawScreenColor(hold);
    return;
  }
  DrawPictures(0, hold);
  DrawEffects(0, hold);
  DrawBlocks(0);
  DrawObjectLayers(hold);
  DrawBlocks(1);
  DrawBackgrounds(1);
  DrawDistanceCondAreas(&BackBuffer);
  if (cChara* hero = Hero()) static_cast<cHero*>(hero)->DrawLight(&BackBuffer);
  DrawPictures(1, hold);
  DrawEffects(1, hold);
  DrawPopupList(&BackBuffer, hold);
  DrawScreenEffect(hold);
  DrawHud();
  DrawStageTime(hud);
  if (caption) DrawCaption();
  AnimatePalette();
  DrawScreenColor(hold);
}

namespace {

// The items, characters and shots of each draw layer, each in list order,
// found in one walk of each list: walking every list once per layer met every
// object of a large stage eight times.
struct cLayerLists {
  std::vector<cItem*> items[kDrawLayers];
  std::vector<cList<cNpc>::iterator> npcs[kDrawLayers];
  std::vector<cShot*> shots[kDrawLayers];

  // With layers, an object goes to the layer it names (none outside 0..7);
  // without them, everything goes to the one layer 0.
  void Fill(bool layered, cShotList& shotList) {
    auto layer = [layered](int value) { return layered ? value : 0; };
    auto put = [](auto& lists, int l, auto what) {
      if (l >= 0 && l < kDrawLayers) lists[l].push_back(what);
    };
    for (auto& l : items) l.clear();
    for (auto& l : npcs) l.clear();
    for (auto& l : shots) l.clear();
    for (cItem& item : g_Items) put(items, layer(item.m_Def.m_cLayer), &item);
    for (auto it = g_Npcs.begin(); it != g_Npcs.end(); ++it) put(npcs, layer(it->m_Def.m_cZ), it);
    for (cShot& shot : shotList) put(shots, layer(shot.m_Settings.m_cShotOpt9), &shot);
  }
};

}  // namespace

void cStage::DrawObjectLayers(int hold) {
  const bool layered = g_PlayStage.m_bLayers != 0;
  const int layers = layered ? kDrawLayers : 1;
  cChara* hero = Hero();
  cLayerLists lists;
  lists.Fill(layered, m_lShots);
  // The characters' layer images, listed once for every draw layer.
  cSpriteLayers charaImages;
  for (int l = 0; l < layers; ++l) {
    // The end of the hero's death may set the stage up anew: its objects
    // (and the images of its own bitmaps) are then found again.
    if (hero && (!layered || hero->m_Def.m_cZ == l) && DrawHero(hold)) {
      lists.Fill(layered, m_lShots);
      charaImages.Clear();
    }
    DDSpriteBegin(1);
    for (int i : kItemImages) DDSpriteAddLayer(&g_Surfaces[i]);
    for (cItem* item : lists.items[l]) {
      if (!item->m_bActive || !item->IsOnScreen()) continue;
      item->UpdateScreenRect();
      item->Draw(&BackBuffer, hold != 0);
    }
    DDSpriteEnd();
    const bool batch = BatchCharacters();
    if (batch) {
      DDSpriteBegin(1);
      if (DDSpriteTakesLayers()) {
        if (charaImages.Empty()) ListCharaImages(charaImages);
        DDSpriteAddLayers(charaImages);
      }
    }
    {
      // Characters whose vanishing ends go together when the layer is drawn.
      cNpcWalk walk(*this);
      for (cList<cNpc>::iterator it : lists.npcs[l])
        if (DrawNpc(*it, hold)) RemoveNpc(*it);
    }
    if (batch) DDSpriteEnd();
    DDSpriteBegin(0);
    for (cShot* shot : lists.shots[l]) {
      if (shot->m_bRemoveMark || !shot->IsOnScreen()) continue;
      shot->UpdateScreenRect();
      shot->Draw(&BackBuffer, hold != 0);
    }
    DDSpriteEnd();
  }
}

int cStage::DrawNpc(cNpc& chara, int hold) {
  if (chara.m_bDead) {
    chara.UpdateScreenRect();
    return chara.DrawVanishing(&BackBuffer, hold != 0) ? 1 : 0;
  }
  const bool onScreen = chara.IsOnScreen();
  if (!onScreen && !chara.m_bActivated) return 0;
  chara.UpdateScreenRect();
  if (!onScreen || chara.m_Def.m_cTransparent) {
    chara.CurrentFrame(false);
    chara.StepEffect();
    if (onScreen) {
      chara.DrawHpGauge(&BackBuffer);
      chara.DrawSpGauge(&BackBuffer);
    }
    return 0;
  }
  chara.DrawWithEffect(&BackBuffer, hold != 0);
  chara.DrawHpGauge(&BackBuffer);
  chara.DrawSpGauge(&BackBuffer);
  chara.DrawIndicator(&BackBuffer);
  return 0;
}

int cStage::DrawHero(int hold) {
  if (g_Heroes.empty()) return 0;
  cHero& hero = g_Heroes[0];
  hero.UpdateScreenRect();
  if (!hero.m_bDead) {
    hero.DrawWithHitRects(&BackBuffer, hold != 0);
    hero.DrawHpGauge(&BackBuffer);
    hero.DrawSpGauge(&BackBuffer);
    return 0;
  }
  if (!hero.DrawVanishing(&BackBuffer, hold != 0)) return 0;
  return EndHeroDeath();
}

void cStage::DrawPictures(int front, int hold) {
  auto surf = g_PictureSurfaces.begin();
  auto desc = g_PictureDescs.begin();
  for (auto it = m_lPictures.begin(); it != m_lPictures.end() && surf != g_PictureSurfaces.end();) {
    if ((it->m_nSetting != 0) != (front != 0)) {
      ++it, ++surf, ++desc;
      continue;
    }
    if (!it->Draw(&BackBuffer, &*surf, hold)) {
      ++it, ++surf, ++desc;
      continue;
    }
    it = m_lPictures.erase(it);
    DDReleaseSurface(&*surf);
    surf = g_PictureSurfaces.erase(surf);
    if (desc != g_PictureDescs.end()) desc = g_PictureDescs.erase(desc);
  }
}

void cStage::DrawEffects(int front, int hold) {
  for (auto it = m_lEffects.begin(); it != m_lEffects.end();) {
    if ((it->m_nLayer != 0) != (front != 0)) {
      ++it;
      continue;
    }
    it = it->Draw(&BackBuffer, hold) ? m_lEffects.erase(it) : std::next(it);
  }
}
