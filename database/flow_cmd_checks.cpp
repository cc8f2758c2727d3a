// The value checks run on every load and save of a command, and the palette
// checks run once the palettes are known.
#include <cstdint>

#include "database/cmd_kinds.h"
#include "database/database_counts.h"
#include "database/flow.h"
#include "database/flow_load_hooks.h"
#include "database/sys_cmd_kinds.h"

namespace {

// A value is outside a list when, taken as unsigned, it is not below the count
// (so a negative value is outside too).
bool Outside(int64_t value, int count) {
  return count <= 0 || static_cast<uint32_t>(value) >= static_cast<uint32_t>(count);
}

// The character kind a command is checked as: system kinds 2 and above share
// the checks of their character twins.
int CheckedKind(const cFlowCmd& cmd) {
  return cmd.m_cSystem ? SysCmdKindToCharaKind(cmd.m_cKind) : cmd.m_cKind;
}

// Parameter 0 (or 1 for the graphic change) indexes a database list; when it
// is outside, it becomes the given value.
struct cParamIndexCheck {
  int m_nKind;
  int m_nParam;
  eDbList m_eList;
  int32_t m_nReset;
};

const cParamIndexCheck kParamIndexChecks[] = {
    {CMD_CHANGE_ANIME_SET, 0, DB_ANIME_SET, 0},
    {CMD_RUN_ANIME, 0, DB_ANIME, 1},
    {CMD_RUN_EFFECT, 0, DB_EFFECT, 1},
    {CMD_CHARA_EFFECT, 0, DB_CHARA_EFFECT, 1},
    {CMD_SCREEN_EFFECT, 0, DB_SCR_EFFECT, 1},
    {CMD_PICTURE, 0, DB_PICTURE, 1},
    {CMD_SOUND, 0, DB_SOUND, 1},
    {CMD_BGM, 0, DB_BGM, 1},
};

// Graphic sheet 4 of "グラフィックの変更": the special bitmaps.
constexpr int kSpecialBitmapSheet = 4;
// The longest time a sword swing may take, in tenths of a second.
constexpr int16_t kMaxSwordTime = 9999;

// The sum of the sword type's swing frame times: each taken as its low 16 bits,
// the running sum held in 16 bits and held at the maximum once it gets there.
int16_t SwordTime(int swordType) {
  int16_t sum = 0;
  for (int32_t time : GetSwordFrameTimes(swordType)) {
    sum = static_cast<int16_t>(sum + static_cast<int16_t>(time));
    if (sum >= kMaxSwordTime) sum = kMaxSwordTime;
  }
  return sum;
}

}  // namespace

void cFlowCmd::CheckValues() {
  if (Outside(m_sAnime, GetDbCount(DB_ANIME))) m_sAnime = 0;
  if (Outside(m_sSound, GetDbCount(DB_SOUND))) m_sSound = 0;

  const cCmdKind* kind = FindCmdKind(m_cSystem, m_cKind);
  if (!kind) {
    // A kind no table knows does nothing when run.
    m_cKind = 0;
    kind = FindCmdKind(m_cSystem, 0);
  }
  m_vParam.resize(static_cast<size_t>(kind->m_nParams), 0);

  const int checked = CheckedKind(*this);
  for (const cParamIndexCheck& check : kParamIndexChecks) {
    if (check.m_nKind != checked) continue;
    int32_t& p = m_vParam.At(check.m_nParam);
    if (Outside(p, GetDbCount(check.m_eList))) p = check.m_nReset;
  }
  if (checked == CMD_CHANGE_GRAPHIC && m_vParam.At(0) == kSpecialBitmapSheet &&
      Outside(m_vParam.At(1), GetDbCount(DB_BMP_CHARA_EXC))) {
    m_vParam.At(1) = 1;
  }

  if (!m_cSystem && m_cKind == CMD_SWORD && m_spShot) {
    const int swordTypes = GetDbCount(DB_SWORD_TYPE);
    if (Outside(static_cast<uint8_t>(m_spShot->m_cTrajectory), swordTypes)) m_spShot->m_cTrajectory = 0;
    if (swordTypes > 0) m_sTime = SwordTime(static_cast<uint8_t>(m_spShot->m_cTrajectory));
  }

  for (cFlow& flow : m_vFlow) flow.CheckValues();
}

namespace {

// An item, block or character index into the common or the stage palette.
// Leaves it alone while the palette's size is unknown.
bool OutsidePalette(int64_t index, ePaletteSource source, ePaletteList list) {
  const int count = PaletteDefCount(source, list);
  return count >= 0 && (index < 0 || index >= count);
}

}  // namespace

void cFlowCmd::ValidateIndices() {
  const int checked = CheckedKind(*this);
  if (!m_cSystem && (checked == CMD_SHOT || checked == CMD_SWORD) && m_spShot) {
    // The item a hit hands out: 1 common, 2 stage palette; other choices stay.
    cEdShot& shot = *m_spShot;
    if (shot.m_cItemPalette == 1 || shot.m_cItemPalette == 2) {
      const ePaletteSource source = shot.m_cItemPalette == 1 ? PAL_SRC_COMMON : PAL_SRC_STAGE;
      if (OutsidePalette(shot.m_sItem, source, PAL_LIST_ITEM)) {
        shot.m_cItemPalette = 0;
        shot.m_sItem = 0;
      }
    }
  }
  if (!m_cSystem && checked >= CMD_SUMMON_BLOCK && checked <= CMD_SUMMON_ITEM && m_spShot) {
    static const ePaletteList kSummonList[] = {PAL_LIST_BLOCK, PAL_LIST_CHARA, PAL_LIST_ITEM};
    cEdShot& shot = *m_spShot;
    const ePaletteSource source = shot.m_cSummonPalette == 0 ? PAL_SRC_COMMON : PAL_SRC_STAGE;
    if (OutsidePalette(shot.m_sSummon, source, kSummonList[checked - CMD_SUMMON_BLOCK])) shot.m_sSummon = 1;
  }
  if (checked == CMD_GET_ITEM && m_vParam.Count() >= 2) {
    const ePaletteSource source = m_vParam.At(0) == 0 ? PAL_SRC_COMMON : PAL_SRC_STAGE;
    if (OutsidePalette(m_vParam.At(1), source, PAL_LIST_ITEM)) m_vParam.At(1) = 1;
  }
  for (cFlow& flow : m_vFlow) flow.ValidateIndices();
}
