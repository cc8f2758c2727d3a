/*
 * Stores, defaults and upgrades the shot settings of one command and works out where each shot of
 * a volley starts. Declare gives the layout for a file version, and Load fills in what older
 * versions lack. CheckValues runs after reading and before writing, and it compares the effect
 * index with the global database, so the effect list has to be loaded before any shot settings
 * are.
 */
#include "database/ed_shot.h"

#include <boost/checked_delete.hpp>

#include "database/database_counts.h"

// The order and widths are the stored layout; a member under a version test is not in earlier
// files, and Load derives a value for several of these.
void cEdShot::Declare(int version) {
  AddMember8(&m_cObjCount);
  AddMember8(&m_cFormation);
  AddMember16(m_sFormParam, 3);
  if (version >= 671) AddMember8(&m_cAim);
  AddMember8(&m_cDir);
  AddMember8(&m_cShotOpt2);
  if (version >= 767) AddMember8(&m_cTargetA);
  AddMember16(&m_sAngle);
  AddMember16(&m_sAngleStep);
  if (version >= 158) AddMember8(&m_cAngleMirror);
  AddMember16(&m_sAngleRand);
  AddMember8(&m_cShotOpt3);
  AddMember8(&m_cCount);
  AddMember16(&m_sXOfs);
  AddMember16(&m_sXOfsStep);
  AddMember16(&m_sYOfs);
  AddMember16(&m_sYOfsStep);
  AddMember8(&m_cMirrorX);
  AddMember8(&m_cMirrorY);
  AddMember16(&m_sGraphic);
  AddMember8(&m_cShotOpt5);
  AddMember8(&m_cHidden);
  AddMember8(&m_cUserFaction);
  AddMember8(&m_cFaction);
  AddMember8(&m_cShotOpt9);
  AddMember8(&m_cSize);
  AddMember8(&m_cShotOpt10);
  AddMember8(&m_cTrajectory);
  AddMember16(m_sTrajParam, 3);
  if (version >= 767) AddMember8(&m_cTargetB);
  if (version >= 211) AddMember8(&m_cScrollSync);
  AddMember16(&m_sSpeed);
  AddMember16(&m_sSpeedStep);
  if (version >= 213) {
    AddMember8(&m_cAccel);
    AddMember16(&m_sAccel);
    AddMember16(&m_sAccelStep);
  }
  AddMember16(&m_sRange);
  AddMember8(&m_cUseRange);
  AddMember16(&m_sRangeStep);
  AddMember8(&m_cStopAtRange);
  AddMember8(&m_cUseLife);
  AddMember16(&m_sLife);
  AddMember16(&m_sLifeStep);
  AddMember8(&m_cShotOpt17);
  AddMember8(&m_cPierce);
  if (version >= 636) AddMember8(&m_cPierceBlock);
  AddMember8(&m_cClash);
  AddMember8(&m_cClashPower);
  AddMember32(&m_nPower);
  AddMember16(&m_sShotOpt23);
  AddMember8(&m_cImpact);
  AddMember16(&m_sEffect);
  AddMember8(&m_cItemPalette);
  AddMember16(&m_sItem);
  AddMember8(&m_cBlockMode);
  AddMember8(&m_cShotOpt26);
  if (version >= 197) AddMember8(&m_cShotOpt27);
  AddMember8(&m_cSummonPalette);
  AddMember16(&m_sSummon);
  AddMember8(&m_cFactionMode);
  AddMember8(&m_cShotOpt28);
  AddMember8(&m_cReverseFacing);
  if (version >= 762) {
    AddMember8(&m_cHitTrigger);
    AddMember8(&m_cHitFlowId);
  }
}

void cEdShot::SetDefault() {
  Reset();
  m_cUserFaction = 1;
  m_cAngleMirror = 1;
  m_cMirrorX = 1;
  m_cMirrorY = 0;
  m_cSize = 1;
  m_cTargetA = 0;
  m_cTargetB = 0;
}

// With base 8 and step 4, shot 2 gets 8 + 2 x 4 = 16, or -16 when facing is 1 and the mirror flag
// is set. The whole sum is negated, so the step is mirrored along with the base.
double cEdShot::GetOffsetX(int index, int facing) const {
  double ofs = m_sXOfs + index * m_sXOfsStep;
  return facing == 1 && m_cMirrorX ? -ofs : ofs;
}

double cEdShot::GetOffsetY(int index, int facing) const {
  double ofs = m_sYOfs + index * m_sYOfsStep;
  return facing == 1 && m_cMirrorY ? -ofs : ofs;
}

void cEdShot::CheckValues() {
  if (m_cSize <= 0) m_cSize = 1;
  // The unsigned cast lets one comparison catch negative indexes too: -1 becomes 65535. The result
  // is 0 even when the effect list is empty, so 0 does not prove that an effect exists.
  if (static_cast<uint16_t>(m_sEffect) >= GetDbCount(DB_EFFECT)) m_sEffect = 0;
}

void cEdShot::Load(cDataFile& file) {
  cRecord::Load(file);
  const int v = file.Version();
  if (v < DATA_VERSION) {
    if (v < 158) m_cAngleMirror = 0;
    // One setting became two in 197; copying the older one keeps both in step, as for the piercing
    // flags below.
    if (v < 197) m_cShotOpt27 = m_cShotOpt26;
    // Files before 212 follow the scroll with the homing trajectories only.
    if (v < 212) m_cScrollSync = m_cTrajectory >= 4 && m_cTrajectory <= 7 ? 1 : 0;
    if (v < 213) {
      m_cAccel = 0;
      m_sAccel = 0;
      m_sAccelStep = 0;
    }
    // Before 636 a single flag governed both kinds of target, so block characters take over the
    // setting for ordinary ones.
    if (v < 636) m_cPierceBlock = m_cPierce;
    if (v < 671) m_cAim = 0;
  }
  // Outside the version test, because even a current file can name an effect that the database no
  // longer has.
  CheckValues();
}

void cEdShot::Save(cDataFile& file) {
  CheckValues();
  cRecord::Save(file);
}

void MakeEdShot(boost::shared_ptr<cEdShot>& shot) {
  // Replaces the pointer's former record, which is freed if no other owner remains.
  // checked_deleter makes deleting an incomplete type a compile error.
  shot = boost::shared_ptr<cEdShot>(new cEdShot, boost::checked_deleter<cEdShot>());
}
