/*
 * Loads, saves and checks character definitions and works out the offsets of summoned copies. Load
 * reads the record, then the placement, flags, conditions and flows in a fixed order that Save
 * repeats. It then converts older data, copies inherited groups and validates the result, each
 * step relying on the one before. Flow indexes are checked separately by ValidateFlows, because
 * they depend on lists that may not be loaded yet.
 */
#include "database/chara_def.h"

#include <algorithm>
#include <cstddef>

#include "database/database_counts.h"
#include "database/graphic_sheet.h"
#include "database/inherit.h"
#include "database/palette_lists.h"

cCharaDef::cCharaDef() {
  m_sPlaceX = 0;
  m_sPlaceY = 0;
  SetDefault();
}

bool cCharaDef::SetDefault() {
  m_nPlaceLink = 0;
  Reset();
  m_vInherit.assign(kCharaInheritGroups, 0);
  // These follow Reset so that it cannot overwrite them.
  m_cSheet = 1;
  m_cZ = 3;
  m_cAppearFxRepeat = 1;
  m_cController = CHARA_COMPUTER;
  m_cFaction = 1;
  m_cFixedFacing = 1;
  m_cScale = 1;
  m_nMaxHp = 10;
  m_sStopEase = 10;
  m_cSetting = 1;
  return true;
}

void cCharaDef::Declare(int version) {
  AddMember8(&m_cSrcKind);
  AddMember16(&m_sSrcIndex);
  AddStrMembers(&m_strName);
  AddMember8(&m_cCondMode);
  AddMember8(&m_cCondOnce);
  AddMember8(&m_cFacing);
  AddMember8(&m_cExtraSummons);
  AddMember16(&m_sOffsetXBase);
  AddMember16(&m_sOffsetXStep);
  AddMember16(&m_sOffsetYBase);
  AddMember16(&m_sOffsetYStep);
  AddMember8(&m_cMirrorX);
  AddMember8(&m_cMirrorY);
  AddMember16(&m_sGraphic);
  AddMember8(&m_cSheet);
  AddMember16(&m_sFrame);
  AddMember16(&m_sAnimeSet);
  AddMember8(&m_cZ);
  AddMember8(&m_cTransparent);
  AddMember16(&m_sAppearFx);
  // Each version test in this method has a counterpart in ConvertOldVersion, which sets the member
  // for files that lack it. A file of version 200 holds both effect modes and the defence, but not
  // the hit range, scroll setting or invincible display. Change both places together.
  if (version >= 196) AddMember8(&m_cAppearFxMode);
  AddMember8(&m_cAppearFxRepeat);
  AddMember16(&m_sDeathFx);
  if (version >= 196) AddMember8(&m_cDeathFxMode);
  AddMember8(&m_cMarkShow);
  AddMember16(&m_sMark);
  AddMember8(&m_cController);
  AddMember8(&m_cPlayer);
  AddMember8(&m_cFaction);
  AddMember8(&m_cCharaId);
  AddMember8(&m_cFlying);
  AddMember8(&m_cFixedFacing);
  AddMember8(&m_cInvincible);
  if (version >= 285) AddMember8(&m_cInvDisplay);
  AddMember8(&m_cBlockChara);
  AddMember8(&m_cScale);
  if (version >= 210) AddMember8(&m_cSyncScroll);
  AddMember8(&m_cSightShape);
  AddMember8(&m_cSightRange);
  AddMember32(&m_nMaxHp);
  AddMember32(&m_nMaxSp);
  AddMember16(&m_sStopEase);
  if (version >= 201) AddMember8(&m_cHitRange);
  AddMember32(&m_nBodyPower);
  AddMember8(&m_cBodyImpact);
  AddMember16(&m_sEffect);
  if (version >= 168) AddMember32(&m_nDefence);
  AddMember8(&m_cImpactResist);
  AddMember32(&m_nScore);
  AddMember8(&m_cSetting);
  AddMember8(&m_cGroupMember);
  AddMember16(&m_sGroup);
  AddMember8(&m_cActArea);
  AddMember8(&m_cActRule);
}

int64_t cCharaDef::MinStoredSize(int version) {
  // The placement and its link, then the inheritance flag, condition and flow counts.
  return cRecord::MinStoredSize(version) + 2 + 2 + 4 + 4 + 4 + 4;
}

void cCharaDef::Load(cDataFile& file) {
  cRecord::Load(file);
  file.Read(&m_sPlaceX, sizeof m_sPlaceX);
  file.Read(&m_sPlaceY, sizeof m_sPlaceY);
  file.Read(&m_nPlaceLink, sizeof m_nPlaceLink);
  LoadInheritFlags(file, m_vInherit);
  LoadCondList(file, m_vCond);
  LoadFlowVector(file, m_vFlow);
  DropTestPlayFlowsUnlessKept(m_vFlow);
  // Conversion must precede inheritance: it inserts set flags for newer groups, and
  // ApplyInheritance acts on those flags.
  if (file.Version() < DATA_VERSION) ConvertOldVersion(file.Version());
  ApplyInheritance();
  // Runs last so that values and flows copied from the source entry are checked too.
  Validate();
}

void cCharaDef::Save(cDataFile& file) {
  // Saving can therefore change the definition in memory, including the number of its flows.
  Validate();
  cRecord::Save(file);
  file.Write(&m_sPlaceX, sizeof m_sPlaceX);
  file.Write(&m_sPlaceY, sizeof m_sPlaceY);
  file.Write(&m_nPlaceLink, sizeof m_nPlaceLink);
  SaveInheritFlags(file, m_vInherit);
  SaveCondList(file, m_vCond);
  SaveFlowVector(file, m_vFlow);
}

namespace {

bool IsEmptyFlow(const cFlow& flow) {
  return flow.m_cId == 0 && flow.m_cTrigger == 0 && flow.m_cSwitch == 0 && flow.m_vCond.empty() &&
         flow.m_vKeyStep.empty() && flow.m_vCmd.empty();
}

template <typename T>
void ZeroOutside(T& index, eDbList list, T replacement = 0) {
  if (!IndexInRange(index, GetDbCount(list))) index = replacement;
}

}  // namespace

void cCharaDef::Validate() {
  ValidateSourceLink(*this, CharaPaletteList);
  // An index out of range becomes 1 here, not 0 as in the checks below.
  if (m_cSheet == SHEET_SPECIAL) ZeroOutside<int16_t>(m_sGraphic, DB_BMP_CHARA_EXC, 1);
  // The byte is read as signed, so 0 and stored values from 128 up (200 reads as -56) become 1.
  // Values above 10 but below 128 are left alone.
  if (static_cast<int8_t>(m_cScale) <= 0) m_cScale = 1;
  ZeroOutside(m_sAnimeSet, DB_ANIME_SET);
  ZeroOutside(m_sAppearFx, DB_CHARA_EFFECT);
  ZeroOutside(m_sDeathFx, DB_CHARA_EFFECT);
  ZeroOutside(m_sEffect, DB_EFFECT);
  // Tested after inheritance during Load, so a controller taken from the source entry counts.
  if (m_cController == CHARA_PLAYER) {
    m_cExtraSummons = 0;
    m_cBlockChara = 0;
  }
  // (Conditions have no value checks of their own.)
  // Empty flows go in one pass: removing them one at a time moved every later
  // flow once per removal, minutes for a file of many empty flows.
  for (cFlow& flow : m_vFlow) flow.CheckValues();
  // CheckValues has already run on every flow, so one that it leaves empty is dropped as well. The
  // remaining flows keep their order.
  m_vFlow.erase(std::remove_if(m_vFlow.begin(), m_vFlow.end(), IsEmptyFlow), m_vFlow.end());
}

void cCharaDef::ValidateFlows() {
  for (cFlow& flow : m_vFlow) flow.ValidateIndices();
}

void cCharaDef::ApplyInheritance() { ApplyInheritanceTable(*this, CharaPaletteList, PropInheritTable); }

namespace {

double SummonOffset(int n, int facing, int16_t base, int16_t step, uint8_t mirror) {
  // With base 16 and step 8, copy 2 gets 2 * 8 + 16 = 32, or -32 when facing right with the mirror
  // flag set. Copy 0 gets the base alone.
  int32_t offset = n * static_cast<int32_t>(step) + base;
  if (facing == 1 && mirror != 0) offset = -offset;
  return offset;
}

}  // namespace

double cCharaDef::CalcOffsetX(int n, int facing) const {
  return SummonOffset(n, facing, m_sOffsetXBase, m_sOffsetXStep, m_cMirrorX);
}

double cCharaDef::CalcOffsetY(int n, int facing) const {
  return SummonOffset(n, facing, m_sOffsetYBase, m_sOffsetYStep, m_cMirrorY);
}
