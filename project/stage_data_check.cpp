// The consistency pass of a stage, its movement constants and its hero.
#include <algorithm>
#include <cstdint>

#include "database/database_counts.h"
#include "project/stage_data.h"
#include "project/stage_globals.h"

namespace {

// Fills a palette up to its neutral entry and one more.
template <typename Def>
void FillPalette(cVector<Def>& palette) {
  if (palette.size() < 2) palette.resize(2);
}

}  // namespace

void cStageData::Normalize() {
  // The screen shows 20 x 15 blocks. The limits are worked out wide: a
  // damaged file may hold any size.
  auto atMost = [](int32_t& value, int64_t limit) {
    if (value > limit) value = static_cast<int32_t>(std::max<int64_t>(limit, INT32_MIN));
  };
  atMost(m_nScrollMinX, int64_t{m_nWidth} - 20);
  atMost(m_nScrollMaxX, int64_t{m_nWidth} - 1);
  atMost(m_nScrollMinY, int64_t{m_nHeight} - 15);
  atMost(m_nScrollMaxY, int64_t{m_nHeight} - 1);

  // Play runs with the play stage's constants, whichever stage is checked.
  g_PlayStage.SetHitCheckLevel(g_PlayStage.m_nHitLevel);

  if (static_cast<uint32_t>(m_nBgm) >= static_cast<uint32_t>(GetDbCount(DB_BGM))) m_nBgm = 0;

  FillPalette(m_vBlockPalette);
  FillPalette(m_vCharaPalette);
  FillPalette(m_vItemPalette);

  auto checkBlock = [](cBlockDef& def) {
    def.ValidatePaletteLink();
    def.ValidatePaletteLink2();
  };
  auto checkChara = [](cCharaDef& def) {
    def.Validate();
    def.ValidateFlows();
  };
  auto checkItem = [](cItemDef& def) {
    def.Validate();
    def.ValidateCommands();
  };
  for (cBlockDef& def : m_vBlockPalette) checkBlock(def);
  for (cCharaDef& def : m_vCharaPalette) checkChara(def);
  for (cItemDef& def : m_vItemPalette) checkItem(def);
  for (cBlockDef& def : m_vBlocks) checkBlock(def);
  for (cCharaDef& def : m_vCharas) checkChara(def);
  for (cItemDef& def : m_vItems) checkItem(def);
}

void cStageData::SetHitCheckLevel(int level) {
  // Levels outside the editor's range would give no step (a division by
  // zero) or millions of steps a frame.
  if (level < kMinHitLevel) level = kMinHitLevel;
  if (level > kMaxHitLevel) level = kMaxHitLevel;
  m_nHitLevel = level;
  // Levels 11 to 19 give 1 to 9 steps with the speed limit of level 10.
  const bool fixedLimit = level > 10;
  const int n = fixedLimit ? level - 10 : level;
  m_nSteps = n;
  m_dSteps = n;
  m_nSteps6 = 6 * n;
  m_dSteps2 = static_cast<double>(n) * n;
  m_nAirSteps = 8 * n;
  m_dMaxSpeed = fixedLimit ? 6.0 * 10.0 : 6.0 * n;
  m_dStepMaxSpeed = m_dMaxSpeed / n;
  m_dStepGravity = m_dGravity / m_dSteps2;
}

int cStageData::FindHeroIndex() const {
  for (int i = 0; i < m_vCharas.Count(); i++) {
    // A filled placement of the hero kind.
    if (m_vCharas[i].IsHeroCandidate()) return i;
  }
  return -1;
}
