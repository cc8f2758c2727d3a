// A frame of 100 characters drawn through their character effect, one
// benchmark per effect kind, at 32 bits on the null presenter under
// DirectDraw (arg 0) and Direct3D (arg 1). The time per iteration is the
// drawing time of one frame (aim: under 2 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "database/database.h"
#include "database/fx_params.h"
#include "graphics/dd_init.h"
#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "objects/chara/graphic_src.h"
#include "objects/chara/npc.h"
#include "objects/fx/chara_effect.h"
#include "objects/fx/chara_effect_draw.h"
#include "objects/fx/screen_effect.h"

namespace {

constexpr int kCharas = 100;

// Every kind 1..16 as CharaEffect.dat entry `kind`, with its default
// parameters and the longest running time.
void UseDefaultEffects() {
  g_Database.m_vCharaEffect.assign(kCharaFxKinds, cCharaEffectDef());
  for (int kind = 0; kind < kCharaFxKinds; ++kind) {
    cCharaEffectDef& def = g_Database.m_vCharaEffect[kind];
    def.m_nKind = kind;
    for (int p = 0; p < kFxParamsPerKind; ++p) def.m_nParam[p] = g_CharaFxParams[kind][p].m_nDefault;
    def.m_nParam[0] = kind == 0 ? 0 : 9999;
  }
  g_Database.m_vScrEffect.assign(1, cScrEffectDef());
  g_Database.PrepareDerivedTables(g_CharaEffectTableA, g_CharaEffectTableB, g_ScrEffectTableA, g_ScrEffectTableB);
}

void DrawThroughEffects(benchmark::State& st) {
  const bool d3d = st.range(1) != 0;
  const int kind = static_cast<int>(st.range(0));
  if (!DDInit(d3d, nullptr, 640, 480, 32, 0, d3d ? 1 : 0, 1, 60, 0, nullptr, nullptr, 0, 0)) {
    st.SkipWithError("graphics start failed");
    return;
  }
  DDSURFACEDATA sheet;
  DDSURFACEDATA& work = g_Surfaces[g_StageDraw.m_nWork];
  DDCreateSurface(&sheet, 320, 32, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
  DDCreateSurface(&work, 256, 256, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
  DDFillSurface(&sheet, 40);
  UseDefaultEffects();
  std::vector<std::unique_ptr<cNpc>> charas;
  for (int i = 0; i < kCharas; ++i) {
    auto c = std::make_unique<cNpc>();
    c->m_rcScreen.m_nLeft = 20 + (i % 10) * 60;
    c->m_rcScreen.m_nTop = 20 + (i / 10) * 44;
    c->m_nGfxW = c->m_nGfxH = c->m_nBaseGfxW = c->m_nBaseGfxH = 32;
    c->m_Def.m_cScale = 1;
    c->m_Effect.Start(kind, 0, 1);
    charas.push_back(std::move(c));
  }
  cGraphicSrc src;
  src.m_pSurf[0][0] = src.m_pSurf[0][1] = src.m_pSurf[1][0] = src.m_pSurf[1][1] = &sheet;
  src.m_pTurn[0] = src.m_pTurn[1] = &sheet;
  for (auto _ : st) {
    for (auto& c : charas) CharaEffectDrawTable[kind](&BackBuffer, *c, src, 0, 1);
  }
  DDReleaseSurface(&work);
  DDReleaseSurface(&sheet);
  DDEnd();
}

}  // namespace

BENCHMARK(DrawThroughEffects)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kCharaFxKinds - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);
