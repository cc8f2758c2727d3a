// The movement rules of characters: gravity, knock-back, landing and ceiling
// contact, pushes and squeezes, the jump arithmetic and warps.
#include "database/block_def.h"
#include "objects/chara/chara.h"
#include "objects/flow/trigger_kinds.h"
#include "objects/world/obj_math.h"
#include "objects/world/step_consts.h"
#include "project/global_records.h"

using objmath::TruncToInt;

// A knock-back that points up (negative m_dKnockY) suspends gravity until TickKnockY has counted
// it back to 0; one that points down does not.
void cChara::ApplyGravityIfFree() {
  if (!m_bFlying && !m_pRide && !m_bMoveLocked && m_dKnockY >= 0) m_dSpeedY += steps::Gravity();
}

namespace {

// One tick of a knock-back toward 0 by 1/n, stopping exactly at 0.
void TickToZero(double& v) {
  // With n = 4 a value of 0.6 goes 0.35, 0.1, 0. Landing on 0 itself matters because the callers
  // test the knock-back with == 0.
  const double step = 1.0 / steps::CountD();
  if (v > 0)
    v = v - step < 0 ? 0 : v - step;
  else if (v < 0)
    v = v + step > 0 ? 0 : v + step;
}

}  // namespace

void cChara::TickKnockX() {
  if (m_dKnockX != 0) TickToZero(m_dKnockX);
}

void cChara::TickKnockY() {
  if (m_dKnockY == 0) return;
  TickToZero(m_dKnockY);
  // The end of the knock-back goes through ClearKnockY so that m_dKnockYPrev is reset too; a
  // leftover share would be subtracted from the speed by the next knock-back.
  if (m_dKnockY == 0) ClearKnockY();
}

void cChara::ClearKnockY() {
  m_dKnockY = 0;
  m_dKnockYPrev = 0;
}

bool cChara::IsOnGround() const {
  if (m_pRide) return true;
  return m_pFootBlock && m_pFootBlock->IsActive(m_nPassGroup) != 0;
}

// In flight the knock-back is simply added. Otherwise m_dSpeedY still contains the share of the
// previous call, so that share is exchanged for the new one: speed 5 with an old share of 3 and a
// new one of 2 becomes 4. A downward knock-back ends at once on the ground.
void cChara::ApplyKnockY() {
  if (m_dKnockY == 0) return;
  if (m_bFlying) {
    m_dSpeedY += m_dKnockY;
  } else if (m_dKnockY > 0 && IsOnGround()) {
    ClearKnockY();
  } else {
    // Under this pair of switches the speed is left alone once it lies more than 1/n above (less
    // than) the old share; the share is still recorded below.
    const bool hold = g_SystemData.Compat897 && !g_SystemData.Compat841 &&
                      m_dKnockYPrev - m_dSpeedY > 1.0 / steps::CountD();
    if (!hold) m_dSpeedY = m_dSpeedY - m_dKnockYPrev + m_dKnockY;
  }
  m_dKnockYPrev = m_dKnockY;
}

// A knock-back replaces the object's own speed, and an impact is neither added nor decayed while
// it lasts. Without one, the impact is decayed first and its remainder added.
int cChara::MoveXStep(int mode) {
  if (m_dKnockX != 0) {
    m_dSpeedX = m_dKnockX;
  } else if (m_dImpactX != 0) {
    DecayImpact(m_dImpactX, m_bDecayImpactX);
    m_dSpeedX += m_dImpactX;
  }
  const int code = MoveXBySpeed(mode);
  AfterMoveX();
  return code;
}

int cChara::MoveYStep(int mode) {
  ApplyKnockY();
  if (m_bFlying && m_dKnockY == 0 && m_dImpactY != 0) {
    DecayImpact(m_dImpactY, m_bDecayImpactY);
    m_dSpeedY += m_dImpactY;
  }
  const int code = MoveYBySpeed(mode);
  AfterMoveY();
  return code;
}

void cChara::OnLand() {
  m_dPushSpeedB = 0;
  m_dSpeedY = 0;
  m_dImpactY = 0;
  m_bPushedB = 1;
  m_bAirborne = m_bJumping = m_bRising = m_nAirTimer = m_bKnocked = 0;
  if (m_nSide != 0) m_bCeilingHit = 0;
  // Lifts the body until its bottom pixel is the last one above the block: top 100 and height 32
  // give bottom 131, 131 & 31 is 3, so the top moves up 4 to 96 and the bottom to 127.
  m_rcPos.m_dTop -= (TruncToInt(m_rcPos.m_dTop + m_nH - 1) & 31) + 1;
  AfterMoveY();
  FireTrigger(TRIGGER_HIT_BLOCK);
  FireTrigger(TRIGGER_BLOCK_ABOVE_OR_BELOW);
  FireTrigger(TRIGGER_BLOCK_BELOW);
}

void cChara::OnHitCeiling() {
  m_bJumping = m_bRising = m_bPushedT = m_bCeilingHit = 1;
  m_dSpeedY = 0;
  m_dImpactY = 0;
  if (!g_SystemData.Compat781) ClearKnockY();
  // Moves the top down to the next block boundary: 70 becomes 96. A top already on a boundary
  // moves a full block, 64 to 96.
  m_rcPos.m_dTop += 32 - (TruncToInt(m_rcPos.m_dTop) & 31);
  AfterMoveY();
  FireTrigger(TRIGGER_HIT_BLOCK);
  FireTrigger(TRIGGER_BLOCK_ABOVE_OR_BELOW);
  FireTrigger(TRIGGER_BLOCK_ABOVE);
}

void cChara::ResetVerticalContact(bool landed) {
  m_pRide = nullptr;
  // During a knock-back the speed contains the share that ApplyKnockY will take out again, so it
  // must not be zeroed here.
  if (m_dKnockY == 0) m_dSpeedY = 0;
  if (landed) m_bBumped = 1;
}

void cChara::SetPushedL(const cStageObj& pusher) {
  m_bPushedL = 1;
  // Under Compat912 only the flag is set. If the speeds are still the 0 left by ClearPushed,
  // Squeezed then answers false.
  if (!g_SystemData.Compat912) m_dPushSpeedL = pusher.m_dSpeedX;
}
void cChara::SetPushedR(const cStageObj& pusher) {
  m_bPushedR = 1;
  if (!g_SystemData.Compat912) m_dPushSpeedR = pusher.m_dSpeedX;
}
void cChara::SetPushedT(const cStageObj& pusher) {
  m_bPushedT = 1;
  if (!g_SystemData.Compat912) m_dPushSpeedT = pusher.m_dSpeedY;
}
void cChara::SetPushedB(const cStageObj& pusher) {
  m_bPushedB = 1;
  if (!g_SystemData.Compat912) m_dPushSpeedB = pusher.m_dSpeedY;
}

void cChara::ClearPushed() {
  m_bPushedL = m_bPushedR = m_bPushedT = m_bPushedB = 0;
  m_dPushSpeedL = m_dPushSpeedR = m_dPushSpeedT = m_dPushSpeedB = 0;
}

namespace {

// Pushed from both sides, at least one pusher moving in, and not apart.
bool Squeezed(int32_t pushedA, int32_t pushedB, double speedA, double speedB) {
  // A is the left or top pusher, so moving in is positive for A and negative for B. Speeds 2 and 1
  // squeeze because the gap closes; 1 and 2 do not because it widens.
  return pushedA && pushedB && (speedA > 1e-8 || speedB < -1e-8) && speedA >= speedB;
}

}  // namespace

bool cChara::IsSqueezedX() const { return Squeezed(m_bPushedL, m_bPushedR, m_dPushSpeedL, m_dPushSpeedR); }
bool cChara::IsSqueezedY() const { return Squeezed(m_bPushedT, m_bPushedB, m_dPushSpeedT, m_dPushSpeedB); }

namespace {

// The upward start speed whose apex lies h pixels higher; false when the
// stage's gravity gives no real answer (it is then 0).
bool RawJumpSpeed(double h, double* speed) {
  // Solves h = v(v + g) / 2g, the rise when gravity is added before each move. With g = 1 and h =
  // 3 the radicand is 25 and v is -3: the moves are -2, -1 and 0, together 3 pixels.
  const double g = steps::Gravity();
  const double radicand = g * (8 * h + g);
  *speed = 0;
  // The negated comparison also turns away a radicand that is not a number.
  if (g == 0 || !(radicand >= 0)) return false;
  const double v = (-g - objmath::Sqrt(radicand)) / 2;
  if (!objmath::IsFinite(v)) return false;
  *speed = v;
  return true;
}

}  // namespace

double cChara::JumpSpeedForPixels(double h) const {
  double v;
  if (!RawJumpSpeed(h, &v)) return 0;
  if (g_SystemData.Compat845C && m_nSide == 0) v *= 0.99 - 0.025 * g_PlayStage.m_dGravity;
  return v;
}

double cChara::JumpSpeedFromHeight(int8_t halfBlocks) const {
  return JumpSpeedForPixels(HalfBlocksToPixels(halfBlocks));
}

// The result counts sub-steps: -v / g of them to the apex plus one frame's worth. With n = 4, v =
// -12 and g = 0.5 it is 4 + 24 = 28.
int JumpFramesFromSpeed(double v) {
  const double g = steps::Gravity();
  if (g == 0) return 0;
  const double frames = steps::Count() - v / g;
  if (!objmath::IsFinite(frames)) return 0;
  return TruncToInt(frames);
}

int cChara::JumpTenthsFromHeight(int8_t halfBlocks) const {
  double raw;
  if (!RawJumpSpeed(HalfBlocksToPixels(halfBlocks), &raw)) return 0;
  // Sub-steps become frames, then tenths of 6 frames, with one added for the part cut off: 28 / 4
  // / 6 + 1 gives 2.
  return JumpFramesFromSpeed(JumpSpeedFromHeight(halfBlocks)) / steps::Count() / 6 + 1;
}

double SubstepsToSeconds(double s) { return s / steps::CountD() / 60; }

void cChara::WarpToBlock(int column, int row, int keepFlag) {
  WarpToBlockX(column);
  WarpToBlockY(row, keepFlag);
}

void cChara::WarpToBlockX(int column) {
  // The 10 skips the margin blocks around the play area, so column 0 starts at 320.5 plus the
  // graphic offset.
  m_rcPos.m_dLeft = (column + 10.0) * 32 + m_nBaseGfxOffX + 0.5;
  KeepCentreXOnScale(Scale(), 1, 1);
  AfterMoveX();
}

void cChara::WarpToBlockY(int row, int keepFlag) {
  m_rcPos.m_dTop = (row + 10.0) * 32 + m_nBaseGfxOffY;
  KeepBottomOnScale(Scale(), 1, keepFlag);
  AfterMoveY();
}
