#include "project/progress_rules.h"

#include "project/global_records.h"

namespace {

// An element of a list of the system data, 0 outside it (the loader pads the
// lists, so this only guards against a list it did not know).
template <typename List>
int ValueAt(const List& list, int i) {
  return i >= 0 && i < list.Count() ? list[i] : 0;
}

const cSystemDataRules g_SystemDataRules;
const iProgressRules* g_pRules = nullptr;

}  // namespace

int cSystemDataRules::ChallengeStages() const { return g_SystemData.m_nChallengeStages; }
int cSystemDataRules::StartLives(int mode) const { return ValueAt(g_SystemData.m_vStartLives, mode); }
bool cSystemDataRules::UnlimitedLives(int mode) const {
  return ValueAt(g_SystemData.m_vUnlimitedLives, mode) != 0;
}
bool cSystemDataRules::CarryItem(int k) const { return ValueAt(g_SystemData.m_vCarryFlags, k) != 0; }
bool cSystemDataRules::DropAfterMiss(int k) const {
  return ValueAt(g_SystemData.m_vCarryFlags2, k) != 0;
}
bool cSystemDataRules::RankTable(int mode, int t) const {
  const auto& modes = g_SystemData.m_vRankSettings;
  if (mode < 0 || mode >= modes.Count()) return false;
  return ValueAt(modes[mode].m_vRankTables, t) != 0;
}

const iProgressRules& ProgressRules() { return g_pRules ? *g_pRules : g_SystemDataRules; }

void SetProgressRules(const iProgressRules* rules) { g_pRules = rules; }
