// One sub-step of a shot (scroll, trajectory, acceleration, lifetime, range)
// and of a sword (its owner, the frame's placement and timing).
#include "database/database.h"
#include "database/sword_type.h"
#include "objects/shot/shot.h"
#include "objects/world/obj_math.h"
#include "objects/world/step_consts.h"
#include "project/global_records.h"

namespace {

double AxisSpeed(const cScrollAxis& a) { return a.m_bAtLimit ? 0 : a.m_dSpeed; }

}  // namespace

int cShot::Update() {
  iStageWorld* world = g_pStageWorld;
  // 1. Base speed: the scroll's or none; a falling shot keeps its vertical one.
  if (m_bSyncScroll && !g_SystemData.Compat214 && world) {
    m_dSpeedX = AxisSpeed(world->m_ScrollX);
    if (m_bFlying) m_dSpeedY = AxisSpeed(world->m_ScrollY);
  } else {
    m_dSpeedX = 0;
    if (m_bFlying) m_dSpeedY = 0;
  }
  // 2. The trajectory.
  const int kind = m_Settings.m_cTrajectory;
  if (kind >= 0 && kind < kShotTrajectories && ShotTrajectoryTable[kind]) ShotTrajectoryTable[kind](*this);
  // 3. Acceleration.
  if (m_bAccel) {
    m_dVelX += m_dImpactX;
    if (m_bFlying)
      m_dVelY += m_dImpactY;
    else
      m_dSpeedY += m_dImpactY;
  }
  // 4. Velocity.
  m_dSpeedX += m_dVelX;
  if (m_bFlying) m_dSpeedY += m_dVelY;
  // 5. Lifetime.
  if (m_Settings.m_cUseLife) {
    if (m_nLife <= 0) return 1;
    --m_nLife;
  }
  // 6. Facing.
  if (m_dSpeedX != 0) m_nFacing = m_dSpeedX >= 0 ? 1 : 0;
  // 7. Range.
  if (m_Settings.m_cUseRange) {
    if (m_nRange > 0) {
      --m_nRange;
    } else {
      if (!m_Settings.m_cStopAtRange) return 1;
      m_dVelX = m_dVelY = 0;
      m_Settings.m_cTrajectory = 0;
      if (m_bSyncScroll && world) {
        // Here the scroll is followed whatever Compat214 says.
        if (!world->m_ScrollX.m_bAtLimit) m_dSpeedX = world->m_ScrollX.m_dSpeed;
        if (m_bFlying && !world->m_ScrollY.m_bAtLimit) m_dSpeedY = world->m_ScrollY.m_dSpeed;
      } else {
        m_dSpeedX = 0;
        m_dSpeedY = 0;
      }
    }
  }
  return 0;
}

int cShot::UpdateSword() {
  // 1. The owner.
  cChara* owner = FindCharaById(m_nOwnerId);
  if (!owner || !g_pStageWorld) return 1;
  owner->UpdateScreenRect();
  // 2. Facing and frame.
  m_nFacing = owner->m_nFacing;
  const cSwordTypeSub& f = SwordFrame();
  const int scale = ScaleValue();
  // 3. Size at the first sub-step of a frame.
  if (m_nStep == 0) {
    m_nBaseW = m_nBaseHitW = f.m_nWidth;
    m_nBaseH = m_nBaseHitH = f.m_nHeight;
    m_nBaseHitX = m_nBaseHitY = 0;
    m_nW = m_nHitW = scale * f.m_nWidth;
    m_nH = m_nHitH = scale * f.m_nHeight;
    m_nHitX = m_nHitY = 0;
  }
  // 4. Placement from the owner's screen rectangle plus the scroll.
  const double sx = g_pStageWorld->m_ScrollX.m_dPos, sy = g_pStageWorld->m_ScrollY.m_dPos;
  const double L = owner->m_rcScreen.m_nLeft + sx, T = owner->m_rcScreen.m_nTop + sy;
  const double R = owner->m_rcScreen.m_nRight + sx, B = owner->m_rcScreen.m_nBottom + sy;
  const int W = owner->m_nW, H = owner->m_nH;
  const bool ownerRight = owner->m_nFacing != 0;
  double x = 0, y = 0;
  switch (f.m_nSide) {
    case 1:
      m_nFacing = ownerRight ? 0 : 1;
      x = ownerRight ? L - m_nW : R + 1;
      y = T + H / 2 - m_nH / 2;
      break;
    case 2:
      x = L + W / 2 - m_nW / 2;
      y = T - m_nH;
      break;
    case 3:
      x = L + W / 2 - m_nW / 2;
      y = B + 1;
      break;
    default:
      x = ownerRight ? R + 1 : L - m_nW;
      y = T + H / 2 - m_nH / 2;
      break;
  }
  // 5. Offsets, mirrored by the frame's flags while the owner faces right.
  const double ox = static_cast<double>(scale) * f.m_nOffsetX, oy = static_cast<double>(scale) * f.m_nOffsetY;
  if (ownerRight) {
    x += f.m_nFlipX ? -ox : ox;
    y += f.m_nFlipY ? -oy : oy;
  } else {
    x += ox;
    y += oy;
  }
  m_rcPos.m_dLeft = x;
  m_rcPos.m_dTop = y;
  // 6. Clamps.
  ClampX();
  ClampY(CLAMP_TO_OUTER);
  // 7. Timing.
  ++m_nStep;
  if (static_cast<int64_t>(f.m_nTime) * steps::Count() * 6 >= m_nStep) return 0;
  m_nStep = 0;
  ++m_nSwordFrame;
  const cSwordType& type = g_Database.m_vSwordType.At(m_Settings.m_cTrajectory);
  return m_nSwordFrame >= type.m_vSub.Count() ? 1 : 0;
}
