// The character-effect player of the game: starts effects from the prepared
// tables, draws and steps them through CharaEffectDrawTable, and puts hit
// effects into the stage's effect list.
#include "app/startup/start_state.h"
#include "database/effect_state_table.h"
#include "objects/chara/chara.h"
#include "objects/chara/graphic_src.h"
#include "objects/fx/chara_effect.h"
#include "objects/fx/chara_effect_draw.h"
#include "objects/fx/effect_obj.h"
#include "objects/fx/screen_effect.h"
#include "objects/world/stage_world.h"

namespace {

CharaEffectDrawFn RoutineOf(const cChara& chara) {
  const int kind = chara.m_Effect.m_nKind;
  return CharaEffectDrawTable[kind >= 0 && kind < kCharaEffectKinds ? kind : 0];
}

class cCharaEffectPlayer : public iCharaEffectPlayer {
 public:
  void Start(cChara& chara, int index, int mode, int repeat) override {
    chara.m_Effect.Start(index, mode, repeat);
    chara.m_nEffect = chara.m_Effect.m_nIndex;
  }
  bool Step(cChara& chara) override {
    static const cGraphicSrc none;
    return RoutineOf(chara)(nullptr, chara, none, 0, 0) != 0;
  }
  bool Draw(cChara& chara, DDSURFACEDATA* target, const cGraphicSrc& src, bool noAdvance) override {
    return RoutineOf(chara)(target, chara, src, noAdvance ? 1 : 0, 1) != 0;
  }
  void AddHitEffect(int index, const cRectD& a, const cRectD& b, int scale) override {
    if (g_pStageWorld) g_pStageWorld->m_lEffects.emplace_back(index, a, b, scale);
  }
};

cCharaEffectPlayer g_Player;

}  // namespace

void InstallCharaEffectPlayer() {
  if (!g_pCharaEffectPlayer) g_pCharaEffectPlayer = &g_Player;  // a test's own player stays
  g_StartupServices.pCharaFx = &g_CharaEffectTableA;
  g_StartupServices.pCharaFxRev = &g_CharaEffectTableB;
  g_StartupServices.pScreenFx = &g_ScrEffectTableA;
  g_StartupServices.pScreenFxRev = &g_ScrEffectTableB;
}
