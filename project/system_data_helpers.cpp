// Small questions the game asks of its system data: the rankings of a mode, the
// placement of a box of system texts, the warning limits of the gauges.
#include <algorithm>

#include "foundation/text.h"
#include "project/system_data.h"

int CountRankTables(cSystemData& data, int mode) {
  const cSysIntRec& rank = data.m_vRankSettings.At(mode);
  if (rank.m_bRanking == 0) return 0;
  return static_cast<int>(
      std::count_if(rank.m_vRankTables.begin(), rank.m_vRankTables.end(), [](int8_t f) { return f != 0; }));
}

int cSystemData::CenterMenuX(int x, int first, int count, int marker) {
  int longest = 0;
  for (int i = first; i < first + count; ++i)
    longest = std::max(longest, StrCountChars(m_vSysTexts.At(i).c_str()));
  return x - ((marker ? 1 : 0) + longest) * 16 / 2;
}

int cSystemData::CheckThreshold(int item, int value, int maximum) {
  const cMenuItem& hud = m_vHudItems.At(item);
  if (hud.m_bLimitPercent == 0) return value <= hud.m_nLimit ? 1 : 0;
  if (maximum == 0) {
    // value x 100.0 / 0 is an infinity of the value's sign, or no number at all
    // for 0, which no limit reaches.
    return value < 0 ? 1 : 0;
  }
  return hud.m_nLimit >= value * 100.0 / maximum ? 1 : 0;
}
