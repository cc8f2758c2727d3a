/*
 * Stores, defaults and upgrades the move settings of one command. Declare lists the members
 * present in a given file version, Load reads them through cRecord and then sets what older files
 * lack or number differently, and MakeEdMove creates the record in its default state.
 */
#include "database/ed_move.h"

#include <boost/checked_delete.hpp>

// The order and widths are the stored layout. A new member needs a version test here, and a value
// in Load for the files that lack it.
void cEdMove::Declare(int version) {
  AddMember8(&m_cDestMode);
  AddMember8(&m_cDir);
  AddMember16(&m_sAngle);
  AddMember16(&m_sAngleStep);
  if (version >= 158) AddMember8(&m_cAngleMirror);
  AddMember8(&m_cUseX);
  AddMember8(&m_cUseY);
  AddMember16(&m_sX);
  AddMember16(&m_sY);
  AddMember16(&m_sXOfs);
  AddMember16(&m_sYOfs);
  AddMember8(&m_cCoord);
  if (version >= 891) AddMember8(&m_cXYUnit);
  if (version >= 892) AddMember8(&m_cRefPoint);
  AddMember8(&m_cStopAtTarget);
  AddMember8(&m_cNoMoveX);
  AddMember8(&m_cNoMoveY);
  AddMember8(&m_cMirrorX);
  AddMember8(&m_cMirrorY);
  AddMember8(&m_cFollowFacing);
  AddMember8(&m_cHoldIfThere);
  if (version >= 162) AddMember8(&m_cKeepFacing);
  AddMember8(&m_cTiming);
  AddMember16(&m_sSpeed);
  AddMember16(&m_sSpeedStep);
  AddMember16(&m_sDist);
  AddMember16(&m_sDistStep);
  if (version >= 159) AddMember8(&m_cDistUnit);
  AddMember16(&m_sMoveTime);
  AddMember16(&m_sMoveTimeStep);
  AddMember8(&m_cInertia);
  AddMember16(&m_sMaxSpeed);
  AddMember64(&m_dTurnRate);
  if (version >= 162) AddMember8(&m_cMoveAnime);
  if (version >= 767) AddMember8(&m_cTargetSlot);
}

void cEdMove::SetDefault() {
  Reset();
  m_cAngleMirror = 1;
  m_cUseX = 1;
  m_cUseY = 1;
  m_cStopAtTarget = 1;
  m_cMirrorX = 1;
  m_cFollowFacing = 1;
  m_sSpeed = 10;
  m_dTurnRate = 1.0;
}

void cEdMove::Load(cDataFile& file) {
  cRecord::Load(file);
  const int v = file.Version();
  if (v >= DATA_VERSION) return;
  // SetDefault turns angle mirroring on, but files before 158 have no such byte and mean
  // unmirrored angles, so 0 is set explicitly.
  if (v < 158) m_cAngleMirror = 0;
  if (v < 159) m_cDistUnit = 0;
  if (v < 162) {
    m_cKeepFacing = 0;
    m_cMoveAnime = 0;
  }
  // The standing animation became choice 1 in version 830.
  if (v < 830 && m_cMoveAnime == 1) m_cMoveAnime = 2;
}

void cEdMove::Save(cDataFile& file) { cRecord::Save(file); }

void MakeEdMove(boost::shared_ptr<cEdMove>& move) {
  move = boost::shared_ptr<cEdMove>(new cEdMove, boost::checked_deleter<cEdMove>());
}
