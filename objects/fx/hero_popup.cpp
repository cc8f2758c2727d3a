// The rising graphic a hero shows when it takes an item.
#include "objects/chara/hero.h"
#include "objects/fx/popup.h"
#include "objects/world/stage_world.h"

namespace {
constexpr int kRiseFrames = 30;
}

void cHero::ShowNumberPopup(int x, int y, int kind, int number, int frame) {
  if (!g_pStageWorld) return;
  // A stage position in pixels, counted from the play area's corner.
  const int px = x - g_pStageWorld->m_ScrollX.m_nOrigin;
  const int py = y - g_pStageWorld->m_ScrollY.m_nOrigin;
  cPopup& p = g_pStageWorld->m_lPopups.emplace_back();
  p.Setup(POPUP_GRAPHIC, "", kind, number, frame, POPPOS_STAGE, 1, px, py, 0, 0, 0, 0, kDispTimed, kRiseFrames, 0,
          m_nId, 1, 0, 0, 0, 0, 0, 0, 0, nullptr, 1);
}
