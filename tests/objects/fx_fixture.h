// Effect definitions for the effect tests: the database's character-effect
// and screen-effect lists replaced by the given entries (entry 0 stays the
// empty one) and the prepared tables built from them.
#pragma once

#include <array>
#include <vector>

#include "database/database.h"
#include "database/effect_state_table.h"
#include "objects/fx/chara_effect.h"
#include "objects/fx/screen_effect.h"

namespace objects_test {

struct FxDef {
  int kind;
  std::array<int, 5> param;  // parameters 1 (time) to 5
};

template <typename Def>
void FillFxList(cVector<Def>& list, const std::vector<FxDef>& defs) {
  list.assign(defs.size() + 1, Def());
  list[0].m_nKind = 0;
  for (size_t i = 0; i < defs.size(); ++i) {
    list[i + 1].m_nKind = defs[i].kind;
    for (int p = 0; p < 5; ++p) list[i + 1].m_nParam[p] = defs[i].param[p];
  }
}

inline void UseEffects(const std::vector<FxDef>& chara, const std::vector<FxDef>& screen = {}) {
  FillFxList(g_Database.m_vCharaEffect, chara);
  FillFxList(g_Database.m_vScrEffect, screen);
  g_Database.PrepareDerivedTables(g_CharaEffectTableA, g_CharaEffectTableB, g_ScrEffectTableA, g_ScrEffectTableB);
}

}  // namespace objects_test
