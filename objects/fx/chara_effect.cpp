/*
 * Prepares character effects from their definitions and runs them frame by frame. Setup fills the
 * table entries, Start copies one into a character's state, and Step moves it until FinishFxRun
 * ends or restarts it.
 */
#include "objects/fx/chara_effect.h"

#include <utility>

#include "database/database.h"
#include "database/effect_state_table.h"
#include "objects/fx/fx_timing.h"

cEffectStateVector<cCharaEffect> g_CharaEffectTableA;
cEffectStateVector<cCharaEffect> g_CharaEffectTableB;

namespace {

// 点滅 and 半透明 take an interval, not a start and an end.
bool KindCountsTime(int kind) { return kind == 6 || kind == 14; }

}  // namespace

void cCharaEffect::Setup(int index, int mode) {
  cCharaEffectDef& def =
      mode == 1 ? g_Database.m_vCharaEffectRev.At(index) : g_Database.m_vCharaEffect.At(index);
  // The exchange alters the stored definition, so a second mode 1 Setup of the same index would
  // undo it.
  if (mode == 1 && def.m_nKind != 0 && !KindCountsTime(def.m_nKind)) std::swap(def.m_nParam[1], def.m_nParam[2]);
  *this = cCharaEffect{};
  m_nIndex = static_cast<int16_t>(index);
  m_nKind = def.m_nKind;
  for (int i = 0; i < 5; ++i) m_nParam[i] = def.m_nParam[i];
  m_nTime = def.m_nParam[0];
  if (KindCountsTime(m_nKind)) {
    m_nStart = 0;
    m_nEnd = m_nTime > 0 ? m_nTime : 0;
    m_dValue = 0;
    m_dStep = kFxTimeStep;
    return;
  }
  // SetRange reads m_nKind and m_nTime, so both are set first. From 0 to 30 in 5 tenths gives 30 /
  // (5 * 6) = 1 per frame.
  SetRange(def.m_nParam[1], def.m_nParam[2]);
}

void cCharaEffect::Start(int index, int mode, int loop) {
  StartFxFromTable(*this, g_CharaEffectTableA, g_CharaEffectTableB, index, mode, loop, mode == 1 ? 1 : 0);
}

void cCharaEffect::Restart() { RestartFxFromTable(*this, g_CharaEffectTableA, g_CharaEffectTableB); }

int cCharaEffect::Step() {
  if (CountsTime()) {
    m_dElapsed += m_dStep;
    if (m_dElapsed <= m_nTime) return 0;
  } else if (m_nEnd < m_nStart) {
    m_dValue -= m_dStep;
    if (m_dValue >= m_nEnd) return 0;
  } else {
    m_dValue += m_dStep;
    // The end value itself still gets a frame; only passing it finishes the run.
    if (m_dValue <= m_nEnd) return 0;
  }
  return FinishFxRun(*this);
}
