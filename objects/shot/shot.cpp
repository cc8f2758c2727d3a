// A shot or sword: making, copying and destroying it with its links, its
// set-up from the settings and a spawn record, scaling and the hit box.
#include "objects/shot/shot.h"

#include <cmath>

#include "database/database.h"
#include "database/sword_type.h"
#include "objects/world/obj_math.h"
#include "objects/world/step_consts.h"
#include "project/stage_globals.h"

using objmath::TruncToInt;

namespace {

// The shot animation: frames 0 and 1, 8 ticks each, repeating.
const AnimeStepSrc kShotSteps[] = {{0, 8, 0}, {1, 8, 0}, {kAnimeRestart, 0, 0}};
const AnimeStepSrc* const kShotAnime[] = {kShotSteps, nullptr};

constexpr int kShotCell = 16;

}  // namespace

cShot::cShot() = default;

// CopyShotFields leaves out the list places and link indexes, so the copy keeps their defaults
// (null and -1). It still has the target and owner pointers, from which Link can register it under
// its own address.
cShot::cShot(const cShot& other) : cStageObj(other), iCharaLinkHolder() { CopyShotFields(other); }

// The characters hold pointers to this shot in m_vShotLinks, so the records must go before the
// object does. A copy that was never linked has indexes of -1 and leaves the characters' lists
// alone.
cShot::~cShot() { Unlink(); }

void cShot::CopyShotFields(const cShot& o) {
  m_nOwnerId = o.m_nOwnerId;
  m_bShot = o.m_bShot;
  m_nRange = o.m_nRange;
  m_nLife = o.m_nLife;
  m_nStep = o.m_nStep;
  m_nSwordFrame = o.m_nSwordFrame;
  m_dAccel = o.m_dAccel;
  m_dTrajSpeed = o.m_dTrajSpeed;
  m_dVelX = o.m_dVelX;
  m_dVelY = o.m_dVelY;
  m_bAccel = o.m_bAccel;
  m_nTrajStepA = o.m_nTrajStepA;
  m_nTrajStepB = o.m_nTrajStepB;
  m_bTrajDone = o.m_bTrajDone;
  m_dWavePhase = o.m_dWavePhase;
  m_nWaveSpareA = o.m_nWaveSpareA;
  m_nWaveSpareB = o.m_nWaveSpareB;
  m_dWaveSin = o.m_dWaveSin;
  m_dWaveCos = o.m_dWaveCos;
  m_rcHit = o.m_rcHit;
  m_nHitX = o.m_nHitX;
  m_nHitY = o.m_nHitY;
  m_nHitW = o.m_nHitW;
  m_nHitH = o.m_nHitH;
  m_nBaseHitX = o.m_nBaseHitX;
  m_nBaseHitY = o.m_nBaseHitY;
  m_nBaseHitW = o.m_nBaseHitW;
  m_nBaseHitH = o.m_nBaseHitH;
  m_vHitIds = o.m_vHitIds;
  m_Settings = o.m_Settings;
  m_pTarget = o.m_pTarget;
  m_pOwner = o.m_pOwner;
  m_nReserved = o.m_nReserved;
  m_bOwnerTrigger = o.m_bOwnerTrigger;
  m_cOwnerTriggerParam = o.m_cOwnerTriggerParam;
  m_bRemoveMark = o.m_bRemoveMark;
}

// Every kind but the target's yields the owner's index, which is why the two callbacks below test
// the kind before they write.
int32_t& cShot::LinkAt(int kind) { return kind == kShotLinkTarget ? m_nTargetLinkAt : m_nOwnerLinkAt; }

// Only this shot's side is cleared; the character's list is not touched from here.
void cShot::DropCharaLink(int kind) {
  if (kind == kShotLinkTarget) m_pTarget = nullptr;
  if (kind == kShotLinkOwner) m_pOwner = nullptr;
  if (kind == kShotLinkTarget || kind == kShotLinkOwner) LinkAt(kind) = -1;
}

// Keeps the stored index true when the record changes its place in the character's list.
void cShot::MoveCharaLink(int kind, int index) {
  if (kind == kShotLinkTarget || kind == kShotLinkOwner) LinkAt(kind) = index;
}

void cShot::UnlinkFrom(cChara* chara, int kind) {
  int32_t& at = LinkAt(kind);
  if (chara && at >= 0) {
    const cShotLink link{this, kind};
    // The record must match in both shot and kind, since one character can be target and owner of
    // the same shot and then holds two records for it.
    int index = at;
    // The place is kept by this shot; a list filled by other hands is searched.
    if (index >= chara->m_vShotLinks.Count() || !(chara->m_vShotLinks[index] == link)) {
      index = -1;
      for (int i = 0; i < chara->m_vShotLinks.Count() && index < 0; ++i)
        if (chara->m_vShotLinks[i] == link) index = i;
    }
    chara->DropShotLinkAt(index);
  }
  // Reset even without a character, so a second call finds nothing to take off.
  at = -1;
}

void cShot::Unlink() {
  UnlinkFrom(m_pTarget, kShotLinkTarget);
  UnlinkFrom(m_pOwner, kShotLinkOwner);
  m_pTarget = nullptr;
  m_pOwner = nullptr;
}

// Trajectories 3 and 6 keep their target; the others forget it. An index already set prevents a
// second record. Call it on the shot at its final address, because that address goes into the
// characters' lists.
void cShot::Link() {
  const int kind = m_Settings.m_cTrajectory;
  if (m_pTarget && (kind == 3 || kind == 6)) {
    if (m_nTargetLinkAt < 0) m_nTargetLinkAt = m_pTarget->AddShotLink(this, kShotLinkTarget);
  } else {
    m_pTarget = nullptr;
  }
  LinkOwner();
}

void cShot::LinkOwner() {
  if (m_pOwner && m_nOwnerLinkAt < 0) m_nOwnerLinkAt = m_pOwner->AddShotLink(this, kShotLinkOwner);
}

const cSwordTypeSub& cShot::SwordFrame() const {
  // For a sword, m_cTrajectory holds the index of the sword type, not a flight path.
  const cSwordType& type = g_Database.m_vSwordType.At(m_Settings.m_cTrajectory);
  return type.m_vSub.At(m_nSwordFrame);
}

// Scaled from the base values each time, so repeated changes do not build on each other. The
// clamps follow because they also refresh the edges that depend on the size.
void cShot::OnScaleChanged(int scale) {
  m_nHitX = m_nBaseHitX * scale;
  m_nHitY = m_nBaseHitY * scale;
  m_nHitW = m_nBaseHitW * scale;
  m_nHitH = m_nBaseHitH * scale;
  ClampX();
  ClampY(CLAMP_TO_OUTER);
}

void cShot::KeepBottomOnScale(int newScale, int oldScale, int /*keepFlag*/) {
  // Moves the top by half of the height gained: with a base height of 16, going from scale 1 to 3
  // lifts it by 2 * 8 = 16 of the 32 extra pixels, which keeps the middle in place.
  m_rcPos.m_dTop -= static_cast<double>(newScale - oldScale) * (m_nBaseH / 2);
  ClampY(CLAMP_TO_OUTER);
}

void cShot::UpdateHitBoxX() {
  // The position is cut to whole pixels first: left 100.7 with offset 4 and width 8 gives 104 to
  // 111.
  m_rcHit.m_dLeft = TruncToInt(m_rcPos.m_dLeft) + m_nHitX;
  m_rcHit.m_dRight = m_rcHit.m_dLeft + m_nHitW - 1;
}

void cShot::UpdateHitBoxY() {
  m_rcHit.m_dTop = TruncToInt(m_rcPos.m_dTop) + m_nHitY;
  m_rcHit.m_dBottom = m_rcHit.m_dTop + m_nHitH - 1;
}

void cShot::SplitAlong(double dx, double dy) {
  const double n = steps::CountD();
  // The gain per sub-step, so that the speed changes by m_dAccel over 60 frames. A direction of
  // (3, 4) splits it into 0.6 and 0.8 parts; a direction of (0, 0) gives no acceleration.
  const double per = m_dAccel / n / 60;
  if (dx != 0 && dy != 0) {
    const double len = objmath::Sqrt(dx * dx + dy * dy);
    m_dImpactX = dx / len * per;
    m_dImpactY = dy / len * per;
  } else {
    m_dImpactX = dx > 0 ? per : (dx < 0 ? -per : 0);
    m_dImpactY = dy > 0 ? per : (dy < 0 ? -per : 0);
  }
}

// The order of the steps matters: sizes come from the stored settings, the clamps need the scaled
// size, and the acceleration needs the velocity. The links are not recorded here; that is left to
// Link or LinkOwner.
void cShot::Setup(int id, cChara* owner, int kind, const cEdShot& settings, const ShotSpawn& spawn) {
  // 1. The settings, a scale of 0 taken as 1.
  m_Settings = settings;
  if (m_Settings.m_cSize == 0) m_Settings.m_cSize = 1;
  const int n = steps::Count();
  const double nd = steps::CountD();
  // 2. Facing from the spawn velocity.
  const int ownerFacing = owner ? owner->m_nFacing : 0;
  // Straight up or down has no side of its own, so the owner's facing is taken; without an owner
  // it is 0.
  const int facing = spawn.m_dVelX > 0 ? 1 : (spawn.m_dVelX == 0 ? ownerFacing : 0);
  // 3. Size.
  int w = kShotCell, h = kShotCell;
  m_bShot = kind == SHOT_CMD_SWORD ? 0 : 1;
  // Reset before SwordFrame reads it, so a sword takes the size of its first frame.
  m_nSwordFrame = 0;
  if (!m_bShot) {
    const cSwordTypeSub& f = SwordFrame();
    w = f.m_nWidth;
    h = f.m_nHeight;
  }
  // 4. The base object.
  m_nOwnerId = owner ? owner->m_nId : 0;
  cStageObj::Setup(id, owner ? owner->m_nSide : 0, owner ? owner->m_nKindB : 0, m_Settings.m_cFaction,
                   m_Settings.m_sGraphic, kShotAnime, 0, 0, 0, w, h, kShotCell, kShotCell, facing, 1, spawn.m_nIndex);
  // 5. The user's faction.
  if (m_Settings.m_cUserFaction && owner) {
    // Written into this shot's copy of the settings as well, so both places name the same faction.
    m_Settings.m_cFaction = static_cast<int8_t>(owner->m_nPassGroup);
    m_nPassGroup = owner->m_nPassGroup;
  }
  // 6. Hit box.
  if (!m_bShot) {
    m_nBaseHitX = m_nBaseHitY = 0;
    m_nBaseHitW = w;
    m_nBaseHitH = h;
  } else {
    const bool heroSide = m_nSide == 0;
    m_nBaseHitW = heroSide ? g_PlayStage.m_nHeroShotW : g_PlayStage.m_nCharaShotW;
    m_nBaseHitH = heroSide ? g_PlayStage.m_nHeroShotH : g_PlayStage.m_nCharaShotH;
    // Centres the box in the cell: a width of 6 gives 8 - 3 = 5, covering pixels 5 to 10.
    m_nBaseHitX = kShotCell / 2 - m_nBaseHitW / 2;
    m_nBaseHitY = kShotCell / 2 - m_nBaseHitH / 2;
  }
  m_nHitX = m_nBaseHitX;
  m_nHitY = m_nBaseHitY;
  m_nHitW = m_nBaseHitW;
  m_nHitH = m_nBaseHitH;
  // 7. Scale.
  SetScale(ScaleValue(), 1, 0);
  // 8. Place.
  m_rcPos.m_dLeft = spawn.m_nX;
  ClampX();
  m_rcPos.m_dTop = spawn.m_nY;
  ClampY(CLAMP_TO_OUTER);
  // 9. Velocity per sub-step.
  m_dVelX = spawn.m_dVelX / nd;
  m_dVelY = spawn.m_dVelY / nd;
  // 10. Acceleration along the velocity.
  m_dImpactX = m_dImpactY = 0;
  m_dAccel = 0;
  m_bAccel = 0;
  if (m_Settings.m_cAccel) {
    m_bAccel = 1;
    // The settings count in tenths: acceleration 20 with step 5 gives repetition 2 the value 30,
    // or 3 pixels per frame, here divided into sub-steps.
    m_dAccel = (m_Settings.m_sAccel + static_cast<double>(m_Settings.m_sAccelStep) * spawn.m_nIndex) * 0.1 / nd;
    SplitAlong();
  }
  // 11. Speeds.
  m_dSpeedX = m_dSpeedY = 0;
  m_bSyncScroll = m_Settings.m_cScrollSync;
  // 12. Lifetime.
  m_nLife = 0;
  // A tenth of a second is 6 frames, so a life of 5 lasts 30 frames of n sub-steps.
  if (m_Settings.m_cUseLife) m_nLife = spawn.m_nLife * n * 6;
  // 13. Range.
  m_nRange = 0;
  if (m_Settings.m_cUseRange) {
    const int sw = m_nW;
    // The shot's own width counts as part of the range: range 10 and width 16 leave 160 - 16 = 144
    // pixels, which at 4 pixels per frame take about 36 frames.
    int d = spawn.m_nRange * 16 - sw;
    if (d < 0) d = 0;
    const double c = std::fabs(spawn.m_dSpeed / nd);
    // With no distance left, a shot that passes its own width within a frame gets a range below n
    // and so loses its velocity in the block below; a slower one keeps its velocity for one frame.
    if (d > 0 && c > 0)
      m_nRange = TruncToInt(d / c);
    else if (c > 0 && sw < TruncToInt(c * n))
      m_nRange = TruncToInt(sw / c);
    else
      m_nRange = n;
    if (m_nRange < n) {
      // Covered within one frame: the velocity covers the distance in it.
      const double sum = std::fabs(spawn.m_dVelX) + std::fabs(spawn.m_dVelY);
      // The shares of both axes add up to d: for d = 70 and a velocity of (60, 80) the shot moves
      // 30 and 40 pixels in the frame.
      m_dVelX = sum > 0 ? d / nd * spawn.m_dVelX / sum : 0;
      m_dVelY = sum > 0 ? d / nd * spawn.m_dVelY / sum : 0;
      m_nRange = n;
    }
  }
  // 14. Trajectory state and links.
  m_nStep = 0;
  m_nSwordFrame = 0;
  m_nTrajStepA = m_nTrajStepB = 0;
  m_bTrajDone = 0;
  m_pTarget = nullptr;
  if (owner) {
    const int slot = m_Settings.m_cTargetB;
    // A plain pointer for now; the character does not know of this shot until it is linked.
    m_pTarget = owner->m_vTargets.At(slot);
  }
  m_pOwner = owner;
  m_nReserved = 0;
  m_bOwnerTrigger = m_Settings.m_cHitTrigger;
  m_cOwnerTriggerParam = static_cast<uint8_t>(m_Settings.m_cHitFlowId);
}

// Anything that changes m_dLeft or the width must call this, since the right edge, the hit box and
// the block columns are worked out here even when no clamping happens.
int cShot::ClampX() {
  int code = 0;
  if (g_pStageWorld) {
    const cScrollAxis& a = g_pStageWorld->m_ScrollX;
    const int limit = a.m_nOuter;
    // An object as wide as this span or wider is not pushed back at either side.
    const bool narrow = m_nW < a.m_nEnd - a.m_nOrigin;
    double& x = m_rcPos.m_dLeft;
    if (x >= 0) {
      if (x + m_nW - 1 >= limit && narrow) {
        // With a limit of 640 and a width of 16, a left edge of 630 becomes 624, so the right edge
        // lands on 639.
        x = limit - m_nW;
        code = 3;
      }
    } else if (narrow) {
      x = 0;
      code = 3;
    }
  }
  m_rcPos.m_dRight = m_nW + m_rcPos.m_dLeft - 1;
  UpdateHitBoxX();
  m_nBlockL = TruncToInt(m_rcPos.m_dLeft) >> 5;
  m_nBlockR = TruncToInt(m_rcPos.m_dRight) >> 5;
  return code;
}

// Works on the speed built up by acceleration; m_dVelX plays no part here. The result is 0 even
// when ClampX pushed the shot back.
int cShot::MoveX() {
  if (m_dImpactX != 0) m_dSpeedX += m_dImpactX;
  if (m_dSpeedX == 0) return 0;
  const double vs = steps::MaxSpeed();
  if (m_dSpeedX > vs) m_dSpeedX = vs;
  if (m_dSpeedX < -vs) m_dSpeedX = -vs;
  m_rcPos.m_dLeft += m_dSpeedX;
  ClampX();
  return 0;
}

int cShot::MoveY() {
  if (m_dImpactY != 0) m_dSpeedY += m_dImpactY;
  if (m_dSpeedY != 0) {
    MoveYBySpeed(CLAMP_TO_OUTER);
    ClampY(CLAMP_TO_OUTER);
  }
  return 0;
}

int cShot::HitsBlock() const {
  if (m_Settings.m_cShotOpt17 == 1 || !g_pStageWorld) return 0;
  auto hits = [this](double x, double y) {
    const cBlockDef* b = g_pStageWorld->BlockAt(TruncToInt(x) >> 5, TruncToInt(y) >> 5);
    // Asked for the shot's own group, so the same block can stop one faction and not another.
    return b && b->IsActive(m_nPassGroup) != 0;
  };
  const cRectD& r = m_rcPos;
  if (m_nW > 32) {
    // A grid of points 32 pixels apart, the last ones on the far edges.
    for (double y = r.m_dTop;; y += 32) {
      const double yy = y < r.m_dBottom ? y : r.m_dBottom;
      for (double x = r.m_dLeft;; x += 32) {
        // For a width of 48 starting at 0 the points are 0, 32 and 47: the step to 64 is cut to
        // the edge, and reaching the edge ends the row.
        const double xx = x < r.m_dRight ? x : r.m_dRight;
        if (hits(xx, yy)) return 1;
        if (xx >= r.m_dRight) break;
      }
      if (yy >= r.m_dBottom) break;
    }
    return 0;
  }
  // At a width of 32 or less the left and right edges are at most 31 pixels apart, so no 32-pixel
  // block column fits unseen between them.
  for (double x : {r.m_dLeft, r.m_dRight})
    for (double y : {r.m_dTop, r.m_dBottom})
      if (hits(x, y)) return 1;
  return 0;
}
