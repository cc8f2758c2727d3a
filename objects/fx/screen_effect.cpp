/*
 * Keeps the state of one running screen effect and moves it to its end. Setup copies a definition
 * and decides whether a moving value or elapsed time ends the run; Step advances that and calls
 * FinishFxRun once it is past the end. Start and Restart go through the two effect tables.
 */
#include "objects/fx/screen_effect.h"

#include <utility>

#include "database/database.h"
#include "database/effect_state_table.h"
#include "objects/fx/fx_timing.h"

cEffectStateVector<cScreenEffect> g_ScrEffectTableA;
cEffectStateVector<cScreenEffect> g_ScrEffectTableB;

namespace {

// Reversal of a definition: 移動 exchanges its start and end points, the
// kinds running from a start to an end value exchange the two values, the
// shakes and the blink have nothing to exchange.
void ReverseScrDef(cScrEffectDef& def) {
  int* p = def.m_nParam;
  if (def.m_nKind == 1) {
    std::swap(p[1], p[3]);
    std::swap(p[2], p[4]);
  } else if ((def.m_nKind >= 4 && def.m_nKind <= 7) || (def.m_nKind >= 9 && def.m_nKind <= 13)) {
    std::swap(p[1], p[2]);
  }
}

}  // namespace

void cScreenEffect::Setup(int index, int mode) {
  cScrEffectDef& def = mode == 1 ? g_Database.m_vScrEffectRev.At(index) : g_Database.m_vScrEffect.At(index);
  if (mode == 1) ReverseScrDef(def);
  *this = cScreenEffect{};
  m_nIndex = index;
  m_nKind = def.m_nKind;
  for (int i = 0; i < 5; ++i) m_nParam[i] = def.m_nParam[i];
  m_nTime = def.m_nParam[0];
  if (KindCountsTime(m_nKind)) {
    // These kinds use the value itself as a clock, rising from 0 by kFxTimeStep.
    m_dValue = 0;
    m_dStep = kFxTimeStep;
    if (m_nKind == 1) {
      m_nPosX = def.m_nParam[1];
      m_nPosY = def.m_nParam[2];
    }
    return;
  }
  // With equal start and end there is no distance to cover, so Step measures m_dElapsed against
  // m_nTime.
  if (SetRange(def.m_nParam[1], def.m_nParam[2])) m_bCountTime = 1;
}

void cScreenEffect::Start(int index, int mode, int loop) {
  StartFxFromTable(*this, g_ScrEffectTableA, g_ScrEffectTableB, index, mode, loop, mode == 1 ? 1 : 0);
}

void cScreenEffect::Restart() { RestartFxFromTable(*this, g_ScrEffectTableA, g_ScrEffectTableB); }

int cScreenEffect::Step(int start, int end, double step) {
  if (m_bCountTime) {
    m_dElapsed += step;
    if (m_dElapsed <= m_nTime) return 0;
  } else if (start <= end) {
    m_dValue += step;
    // The cut to whole numbers keeps the end value showing: with end 10 and step 0.5, 10.5 still
    // runs and 11 finishes.
    if (static_cast<int>(m_dValue) <= end) return 0;
  } else {
    m_dValue -= step;
    if (static_cast<int>(m_dValue) >= end) return 0;
  }
  return FinishFxRun(*this);
}
