/*
 * Drives the hero from set-up through flows and movement to drawing. RunFlows opens a run by
 * clearing m_bJumpDone, and Jump sets it and turns key holding into vertical speed. MoveX and
 * MoveY add pushes to the speed, move the body, then centre the view and clamp. UpdateScreenRect
 * converts the position to view pixels, which the hit rectangles and the light are drawn from, so
 * it must follow the last move. The scroll axes in g_pStageWorld are shared with the stage, and an
 * axis that scrolls automatically is left alone here.
 */
#include "objects/chara/hero.h"

#include <algorithm>
#include <cstdio>

#include "app/input/key_states.h"
#include "app/scene/frame_requests.h"
#include "foundation/log.h"
#include "graphics/dd_blit.h"
#include "objects/flow/flow_build.h"
#include "objects/world/obj_math.h"
#include "objects/world/step_consts.h"
#include "project/global_records.h"

using objmath::TruncToInt;

namespace {

struct cBodyBox {
  int w, h, offX, offY;
};

// Gives the unscaled body size and its offset inside the 32x32 cell. A box 20 wide and 28 high
// gets offX 6, and offY 4 when it stands on the cell's bottom or 2 when it is centred.
cBodyBox HeroBodyBox(bool flying) {
  const cStageData& st = g_PlayStage;
  cBodyBox b{};
  b.w = flying ? st.m_nHeroFlyBoxW : st.m_nHeroBoxW;
  b.h = flying ? st.m_nHeroFlyBoxH : st.m_nHeroBoxH;
  const bool bottom = (flying ? st.m_bHeroFlyBoxBottom : st.m_bHeroBoxBottom) != 0;
  b.offX = (32 - b.w) / 2;
  b.offY = bottom ? 32 - b.h : (32 - b.h) / 2;
  return b;
}

// A box of a size centred in the 32x32 cell, its offset counted from the body.
void CentredBox(cHitBox& box, int w, int h, int gfxOffX, int gfxOffY) {
  // Hit boxes are placed from the body's left edge, not the cell's, so the body offset is taken
  // off: w = 8 with a body offset of 6 gives 16 - 4 - 6 = 6, which is cell column 12.
  box.m_nOffX = box.m_nBaseOffX = 16 - w / 2 - gfxOffX;
  box.m_nOffY = box.m_nBaseOffY = 16 - h / 2 - gfxOffY;
  box.m_nW = box.m_nBaseW = w;
  box.m_nH = box.m_nBaseH = h;
}

// The view centred on a position, held inside the scroll limits.
void CentreView(cScrollAxis& a, double pos, int half) {
  double p = pos - half;
  if (p > a.m_nUpper - a.m_nViewSize) p = a.m_nUpper - a.m_nViewSize;
  // The lower limit is tested last, so it wins when the scroll range is smaller than the view.
  if (p < a.m_nLower) p = a.m_nLower;
  a.m_dPos = p;
}

}  // namespace

cHero::cHero(const cHero& other) : cChara() {
  Copy(other);
  CopyHeroFields(other);
}

cHero& cHero::operator=(const cHero& other) {
  if (this == &other) return *this;
  Copy(other);
  CopyHeroFields(other);
  return *this;
}

// Both the copy constructor and the assignment rely on this list, so a field added to cHero must
// be added here too or copies lose it. m_pKeys is copied as a pointer, so the copy reads the same
// player's keys.
void cHero::CopyHeroFields(const cHero& o) {
  m_pKeys = o.m_pKeys;
  m_nJumpHold = o.m_nJumpHold;
  m_bJumpArmed = o.m_bJumpArmed;
  m_bJumpCut = o.m_bJumpCut;
  m_bJumpDone = o.m_bJumpDone;
  m_nPrevFacing = o.m_nPrevFacing;
  m_Anime2 = o.m_Anime2;
  m_bRestorePending = o.m_bRestorePending;
  m_rcSaved = o.m_rcSaved;
  m_bRestorePending2 = o.m_bRestorePending2;
  m_lLinked = o.m_lLinked;
  m_nFloorKind = o.m_nFloorKind;
  m_dFloorFactor = o.m_dFloorFactor;
  m_nFloorLeft = o.m_nFloorLeft;
  m_dInertiaStep = o.m_dInertiaStep;
  m_nFlowFrames = o.m_nFlowFrames;
  m_HitC = o.m_HitC;
  m_vHitRects = o.m_vHitRects;
  m_vSysCmds = o.m_vSysCmds;
  m_lSysBindings = o.m_lSysBindings;
  m_lPending = o.m_lPending;
  m_nTypeChange = o.m_nTypeChange;
  m_bKeysDisabled = o.m_bKeysDisabled;
  m_bButtonsDisabled = o.m_bButtonsDisabled;
  m_nFootItemCool = o.m_nFootItemCool;
}

// Order matters: SetMoveType rebuilds the body and hit boxes at scale 1 and SetScale enlarges them
// afterwards. The counters and restore flags are cleared after both, so that the initial movement
// type does not count as a change during play. A zero scale is corrected in the caller's
// definition as well.
void cHero::StageStart(int id, cCharaDef& def, int p1, int p2, int p3, int p4, cChara* parent) {
  if (def.m_cScale == 0) def.m_cScale = 1;
  ResetFromDef(&def, p1, p2, p3, p4, 0, parent);
  const cBodyBox b = HeroBodyBox(def.MoveType() != 0);
  cStageObj::Setup(id, def.Side(), def.KindB(), def.PassGroup(), def.m_sGraphic, nullptr, 0, b.offX, b.offY, b.w, b.h,
                   32, 32, 1, 0, 0);
  const int player = def.KindB();
  // A player number past the key states leaves null, which JumpKeyHeld treats as a key not held.
  m_pKeys = player < g_KeyStates.Count() ? &g_KeyStates[player] : nullptr;
  SetMoveType(def.MoveType(), 0, 0, 0);
  SetScale(m_Def.m_cScale, 1, 1);
  m_nFacing = m_nPrevFacing = def.m_cFacing;
  m_bRestorePending = m_bRestorePending2 = 0;
  m_bCeilingHit = m_bJumpCut = m_nJumpHold = 0;
  m_nFloorKind = m_nFloorLeft = 0;
  m_dFloorFactor = 1;
  m_nFlowFrames = m_nTypeChange = m_nFootItemCool = 0;
  m_bJumpArmed = 1;
  m_dInertiaStep = 4.0 / steps::CountD();
  // The list copies the box sizes, so it is built again once the scale has been applied.
  BuildHitRects();
  m_lPending.clear();
  m_vFlows = m_Def.m_vFlow;
  BuildFlowState(*this, m_vFlows, 0, -1);
}

// Resets current and base values alike to scale 1; SetMoveType multiplies them afterwards if asked
// to.
void cHero::SetBodyBox(bool flying) {
  const cBodyBox b = HeroBodyBox(flying);
  m_nGfxOffX = m_nBaseGfxOffX = b.offX;
  m_nGfxOffY = m_nBaseGfxOffY = b.offY;
  m_nW = m_nBaseW = b.w;
  m_nH = m_nBaseH = b.h;
}

// Switches between movement types, rebuilding all boxes from the stage data. A type outside 0 to 3
// is treated as 0. saveRect remembers the position and markChange allows ValidateFramePos to go
// back to it; the restore needs both. With applyScale 0 the boxes stay at scale 1 until the caller
// scales them, as StageStart does.
void cHero::SetMoveType(int type, int applyScale, int saveRect, int markChange) {
  const int old = m_Def.m_cFlying;
  const int row = type >= 0 && type < 4 ? type : 0;
  m_Def.m_cFlying = static_cast<uint8_t>(row);
  const int wasFlying = m_bFlying;
  m_bFlying = kMoveTypeTable[row].flying;
  m_nMoveMode = kMoveTypeTable[row].moveMode;
  if (saveRect) {
    m_rcSaved = m_rcPos;
    m_bRestorePending = 1;
  }
  if (row != old) {
    // RunFlows counts this down once a run: the first run leaves 1, and the second reaches 0 and
    // drops a restore that was not used.
    m_nTypeChange = 2;
    if (markChange) m_bRestorePending2 = 1;
  }
  // Leaving flight drops all speed and push, so none of the flying motion carries over into the
  // fall.
  if (wasFlying && !m_bFlying) m_dSpeedX = m_dSpeedY = m_dImpactX = m_dImpactY = 0;
  if (m_bFlying && !g_SystemData.Compat818B) {
    m_bAirborne = 1;
    m_nAirTimer = 8 * steps::Count();
  }
  const bool flying = m_bFlying != 0;
  SetBodyBox(flying);
  const cStageData& st = g_PlayStage;
  // Only HitA depends on the definition's hit range; HitB and HitC have fixed stage sizes and are
  // centred in the cell.
  switch (m_Def.m_cHitRange) {
    case 0:
      if (flying)
        SetHitBoxA(st.m_bHeroFlyHitBottom, st.m_nHeroFlyHitW, st.m_nHeroFlyHitH);
      else
        SetHitBoxA(st.m_bHeroHitBottom, st.m_nHeroHitW, st.m_nHeroHitH);
      break;
    case 1: SetHitBoxA(0, st.m_nHeroShotHitW, st.m_nHeroShotHitH); break;
    case 2: SetHitBoxA(0, st.m_nHeroShotW, st.m_nHeroShotH); break;
    default: SetHitBoxA(0, 32, 32); break;
  }
  CentredBox(m_HitB, st.m_nHeroShotHitW, st.m_nHeroShotHitH, m_nGfxOffX, m_nGfxOffY);
  CentredBox(m_HitC, st.m_nHeroBox3W, st.m_nHeroBox3H, m_nGfxOffX, m_nGfxOffY);
  // Everything above was just reset to scale 1, so multiplying here cannot scale a box twice.
  if (applyScale) {
    const int s = Scale();
    m_nW = m_nBaseW * s;
    m_nH = m_nBaseH * s;
    m_nGfxOffX = m_nBaseGfxOffX * s;
    m_nGfxOffY = m_nBaseGfxOffY * s;
    for (cHitBox* box : {&m_HitA, &m_HitB, &m_HitC}) box->Scale(s);
  }
  BuildHitRects();
}

// A new size shifts the body's centre and its reach, so the view and the clamps are redone
// although the hero has not moved.
void cHero::OnScaleChanged(int scale) {
  for (cHitBox* box : {&m_HitA, &m_HitB, &m_HitC}) box->Scale(scale);
  AfterMoveX();
  AfterMoveY();
}

void cHero::UpdateHitBoxX() {
  for (cHitBox* box : {&m_HitA, &m_HitB, &m_HitC}) box->PlaceX(m_rcPos.m_dLeft);
}

void cHero::UpdateHitBoxY() {
  for (cHitBox* box : {&m_HitA, &m_HitB, &m_HitC}) box->PlaceY(m_rcPos.m_dTop);
}

void cHero::BuildHitRects() {
  const cStageData& st = g_PlayStage;
  m_vHitRects.clear();
  auto add = [&](int type, int mode, int colour, int w, int h) {
    cHitRect r;
    r.m_nType = type;
    r.m_nMode = mode;
    r.m_nColour = colour;
    r.m_nW = w;
    r.m_nH = h;
    m_vHitRects.push_back(r);
  };
  // The order of these calls settles ties: of boxes with equal area the body is drawn first and
  // HitB last, on top.
  add(HITRECT_BLOCK, st.m_nShowBox, st.m_nBoxColour, m_nW, m_nH);
  add(HITRECT_HIT_C, st.m_nShowBox3, st.m_nBox3Colour, m_HitC.m_nW, m_HitC.m_nH);
  add(HITRECT_HIT_A, st.m_nShowHit, st.m_nHitColour, m_HitA.m_nW, m_HitA.m_nH);
  add(HITRECT_HIT_B, st.m_nShowShotHit, st.m_nShotHitColour, m_HitB.m_nW, m_HitB.m_nH);
  // Smaller rectangles are drawn over larger ones; equal areas keep their order.
  std::stable_sort(m_vHitRects.begin(), m_vHitRects.end(), [](const cHitRect& a, const cHitRect& b) {
    // Areas are compared in 64 bits so that large sizes cannot overflow the product.
    return static_cast<int64_t>(a.m_nW) * a.m_nH > static_cast<int64_t>(b.m_nW) * b.m_nH;
  });
}

// Centres the view on the middle of the body before clamping: with m_nW = 20 the view starts at
// the body's left + 10 - kViewWidth / 2, within the scroll limits. The returned clamp code is
// dropped by MoveX.
int cHero::AfterMoveX() {
  if (g_pStageWorld && !g_pStageWorld->m_ScrollX.m_bAuto)
    CentreView(g_pStageWorld->m_ScrollX, m_rcPos.m_dLeft, kViewWidth / 2 - m_nW / 2);
  const int code = ClampX(m_bFlying ? CLAMP_TO_VIEW : CLAMP_TO_AREA);
  RefreshRectX();
  return code;
}

int cHero::AfterMoveY() {
  if (g_pStageWorld && !g_pStageWorld->m_ScrollY.m_bAuto)
    CentreView(g_pStageWorld->m_ScrollY, m_rcPos.m_dTop, kViewHeight / 2 - m_nH / 2);
  const int code = ClampY(m_bFlying ? CLAMP_TO_VIEW : CLAMP_TO_AREA);
  RefreshRectY();
  return code;
}

void cHero::UpdateScreenRect() {
  if (!g_pStageWorld) return;
  const cScrollAxis& ax = g_pStageWorld->m_ScrollX;
  const cScrollAxis& ay = g_pStageWorld->m_ScrollY;
  const double x = m_rcPos.m_dLeft, y = m_rcPos.m_dTop;
  // With automatic scrolling position and view are truncated separately, otherwise their
  // difference is. For x = 100.2, a view at 50.7 and an offset of 6, the first gives 100 - 50 - 6
  // = 44 and the second 43.
  const int left = ax.m_bAuto ? TruncToInt(x) - TruncToInt(ax.m_dPos) - m_nGfxOffX
                              : TruncToInt(x - ax.m_dPos - m_nGfxOffX);
  const int top = ay.m_bAuto ? TruncToInt(y) - TruncToInt(ay.m_dPos) - m_nGfxOffY
                             : TruncToInt(y - ay.m_dPos - m_nGfxOffY);
  m_rcScreen.m_nLeft = left;
  m_rcScreen.m_nTop = top;
  // Right and bottom are inclusive, hence the - 1: a 32-pixel cell at 44 ends at 75.
  m_rcScreen.m_nRight = left + m_nGfxW - 1;
  m_rcScreen.m_nBottom = top + m_nGfxH - 1;
}

int cHero::MoveX() {
  // A knock replaces the speed and leaves the push untouched; otherwise the push decays and is
  // added.
  if (m_dKnockX != 0) {
    m_dSpeedX = m_dKnockX;
    WriteLogF("MoveX() m_dSpeedX = %lf, m_dImpactX = %lf", m_dSpeedX, m_dImpactX);
  } else if (m_dImpactX != 0) {
    DecayImpact(m_dImpactX, m_bDecayImpactX);
    if (m_nFloorLeft > 0 && m_nFloorKind == 3) {
      // Floor kind 3 corrects the decay in proportion to m_dFloorFactor - 1, so a factor of 1
      // changes nothing. The zero tests stop a shrinking push at zero instead of letting it turn
      // round.
      const double change = SubstepsToSeconds(m_dInertiaStep) * (m_dFloorFactor - 1);
      if (m_dImpactX > 0) {
        m_dImpactX += change;
        if (m_dImpactX < 0) m_dImpactX = 0;
      } else {
        m_dImpactX -= change;
        if (m_dImpactX > 0) m_dImpactX = 0;
      }
    }
    m_dSpeedX += m_dImpactX;
  }
  // The limit applies to speed and push together, so it has to come after the sum.
  const double vs = steps::MaxSpeed();
  m_dSpeedX = m_dSpeedX > vs ? vs : (m_dSpeedX < -vs ? -vs : m_dSpeedX);
  m_rcPos.m_dLeft += m_dSpeedX;
  AfterMoveX();
  return 0;
}

int cHero::MoveY() {
  ApplyKnockY();
  if (m_dKnockY != 0) {
    // Vertical push counts only in flight; on foot m_dImpactY is ignored here.
    WriteLogF("MoveY() m_dSpeedY = %lf, m_dImpactY = %lf", m_dSpeedY, m_dImpactY);
  } else if (m_bFlying && m_dImpactY != 0) {
    DecayImpact(m_dImpactY, m_bDecayImpactY);
    m_dSpeedY += m_dImpactY;
  }
  const int r = MoveYBySpeed(m_bFlying ? CLAMP_TO_VIEW : CLAMP_TO_OUTER);
  AfterMoveY();
  // On foot, leaving by the far edge is reported as 7 instead of the clamp code. r comes from the
  // move itself, because AfterMoveY clamps again.
  if (!m_bFlying && (r == CLAMP_OUT_AREA_FAR || r == CLAMP_AT_OUTER_FAR)) return 7;
  return r;
}

// Tests the last key step of the running flow. With no world, flow, key step or key state the
// answer is false, which Jump takes as a release.
bool cHero::JumpKeyHeld() const {
  const cFlowState* flow = g_pStageWorld ? g_pStageWorld->m_pCurFlow : nullptr;
  if (!flow || !flow->m_pFlow || flow->m_pFlow->m_vKeyStep.empty() || !m_pKeys) return false;
  return CheckKeyNow(*m_pKeys, flow->m_pFlow->m_vKeyStep.back());
}

namespace {

// A parameter the command does not have reads as 0.
int Param(const cCmdState& s, int i) {
  if (!s.m_pCmd || i < 0 || i >= s.m_pCmd->m_vParam.Count()) return 0;
  return s.m_pCmd->m_vParam[i];
}

}  // namespace

// Handles one jump command per run; m_bJumpDone blocks a second. It first settles the jump speed,
// then takes the release path or the hold path, and finally resets the state on the ground. Upward
// speed is negative. A flying hero returns before m_bJumpDone is set, so RunFlows clears the hold
// state.
void cHero::Jump(cCmdState& jump) {
  if (m_bFlying || m_bJumpDone) return;
  const int mode = Param(jump, 0);
  const cFlowState* flow = g_pStageWorld ? g_pStageWorld->m_pCurFlow : nullptr;
  const bool hasKeys = flow && flow->m_pFlow && !flow->m_pFlow->m_vKeyStep.empty();
  const bool held = mode == JUMP_FIXED ? true : JumpKeyHeld();
  const int limit = jump.m_nTotal;
  if (mode == JUMP_BY_INERTIA) {
    const double u = 10 * steps::CountD();
    const double fast = Param(jump, 1) / u, slow = Param(jump, 3) / u;
    const int high = Param(jump, 2), low = Param(jump, 4);
    const double ix = m_dImpactX < 0 ? -m_dImpactX : m_dImpactX;
    int height;
    // A fast limit of 0 ends here for every push, so the division below never sees zero.
    if (ix >= fast)
      height = high;
    else if (ix <= slow)
      height = low;
    else
      height = TruncToInt((high - low) * ix / fast + low);
    jump.m_dSpeed = JumpSpeedForPixels(16.0 * height);
  }
  const bool riding = m_pRide != nullptr;
  if ((mode != JUMP_FIXED && !held) || m_bJumpCut) {
    // Releasing before the limit shortens the jump: a rising speed of -10 becomes -3. A jump cut
    // by m_bJumpCut skips this and only resets the hold.
    if (m_nJumpHold > 0 && m_nJumpHold < limit && !m_bJumping && !m_bCeilingHit && !m_bJumpCut && !m_bKnocked) {
      m_pRide = nullptr;
      if (m_dSpeedY < 0) m_dSpeedY *= 0.3;
      m_bJumping = 1;
    }
    m_nJumpHold = 0;
    m_bJumpArmed = 1;
    m_bCeilingHit = 0;
  } else {
    ++m_nJumpHold;
    // At the limit the jump is disarmed, so a key that stays down cannot start another one until a
    // release arms it again.
    if (m_nJumpHold >= limit && (!m_bJumping || riding) && m_bJumpArmed && !m_bCeilingHit && (m_bRising || riding)) {
      m_bJumping = 1;
      // A start needs ground or a ride and a fresh press: once the hold count passes
      // steps::Count(), a key still down no longer launches.
      m_bJumpArmed = 0;
    } else if (!m_bAirborne && m_nJumpHold <= steps::Count() && (!m_bJumping || riding) && m_bJumpArmed &&
               !m_bCeilingHit && !m_bKnocked && !jump.m_bStarted) {
      const bool lastSubStep = g_pStageWorld && g_pStageWorld->m_nSubStep == steps::Count();
      bool set = false;
      if (g_SystemData.Compat845A) {
        m_bRising = 1;
        if (!riding) {
          m_dSpeedY = jump.m_dSpeed;
          set = true;
        } else if (lastSubStep) {
          // A riding hero leaves the ride only on the last sub-step. With Compat845A m_bRising is
          // already set on the earlier ones; without it the flag waits for the launch.
          m_dSpeedY = jump.m_dSpeed * 1.0199999809265137;
          m_pRide = nullptr;
          set = true;
        }
      } else if (!m_bRising) {
        if (!riding) {
          m_bRising = 1;
          m_dSpeedY = jump.m_dSpeed;
          set = true;
        } else if (lastSubStep) {
          m_bRising = 1;
          m_dSpeedY = jump.m_dSpeed;
          m_pRide = nullptr;
          set = true;
        }
      }
      if (set) {
        jump.m_bStarted = 1;
        PlaySysSound16(jump.m_pCmd ? jump.m_pCmd->m_sSound : 0);
      }
    }
  }
  // The speed test keeps a hero who has just been launched, and may still count as grounded, from
  // being reset at once.
  if (IsOnGround() && m_dSpeedY >= 0) {
    if (!hasKeys || (mode != JUMP_FIXED && !held)) {
      m_nJumpHold = 0;
      m_bJumpArmed = 1;
      m_bCeilingHit = 0;
      m_bKnocked = 0;
      // Without key steps no release can end the command, so it is made ready to jump again; with
      // them, a release on the ground completes it.
      if (!hasKeys) {
        jump.m_bStarted = 0;
      } else {
        jump.m_bDone = 1;
        jump.m_nLeft = 0;
      }
    }
  }
  m_bJumpDone = 1;
}

int cHero::RunFlows(int deathRun) {
  if (g_pStageWorld) g_pStageWorld->m_bDeathCheck = 0;
  BeginFrameRun(g_SystemData.Compat214 ? m_bFlying != 0 : m_bSyncScroll != 0);
  m_bJumpDone = 0;
  if (m_nTypeChange > 0 && --m_nTypeChange == 0) m_bRestorePending2 = 0;
  // A non-zero result ends the run here, before the animation step and the jump reset.
  if (RunFlowPart(deathRun, false) != 0) return 1;
  ++m_nFlowFrames;
  EndFrameAnimation();
  // No jump was handled in this run, which counts as letting go of the key.
  if (!m_bJumpDone) {
    m_nJumpHold = 0;
    m_bJumpArmed = 1;
    m_bCeilingHit = 0;
  }
  return m_nHp <= 0 ? 1 : 0;
}

// Returns 1 while a type change is still counting down. The saved position is put back at most
// once per marked change, because m_bRestorePending2 is cleared first.
int cHero::ValidateFramePos() {
  if (m_nTypeChange <= 0) return 0;
  if (m_bRestorePending && m_bRestorePending2) {
    m_bRestorePending2 = 0;
    m_rcPos = m_rcSaved;
  }
  return 1;
}

bool cHero::IsUnlinked(int id) const { return std::find(m_lLinked.begin(), m_lLinked.end(), id) == m_lLinked.end(); }

void cHero::RemoveLink(int id) { m_lLinked.remove(id); }

void cHero::DrawWithHitRects(DDSURFACEDATA* target, bool noAdvance) {
  DrawWithEffect(target, noAdvance);
  for (cHitRect& r : m_vHitRects) {
    if (r.m_nMode != 1 && r.m_nMode != 2) continue;
    // m_rcScreen is the graphic cell, so the body offset and then the box offset are added: cell
    // left 100 with offsets 6 and 6 draws at 112.
    int x = m_rcScreen.m_nLeft, y = m_rcScreen.m_nTop;
    const cHitBox* box = r.m_nType == HITRECT_HIT_A ? &m_HitA
                         : r.m_nType == HITRECT_HIT_B ? &m_HitB
                         : r.m_nType == HITRECT_HIT_C ? &m_HitC
                                                      : nullptr;
    x += box ? m_nGfxOffX + box->m_nOffX : m_nGfxOffX;
    y += box ? m_nGfxOffY + box->m_nOffY : m_nGfxOffY;
    r.m_nX = x;
    r.m_nY = y;
    // The colour moves on one palette entry every 8 draws: entry 40 shows 40, 41, 42, 43 and
    // starts over after 32. The counter runs without a target too.
    const uint32_t colour = static_cast<uint32_t>(r.m_nColour + r.m_nCycle / 8);
    if (target) {
      if (r.m_nMode == 1) {
        DDBoxFill(target, x, y, r.m_nW, r.m_nH, colour);
      } else {
        DDBoxFill(target, x, y, r.m_nW, 1, colour);
        DDBoxFill(target, x, y + r.m_nH - 1, r.m_nW, 1, colour);
        DDBoxFill(target, x, y, 1, r.m_nH, colour);
        DDBoxFill(target, x + r.m_nW - 1, y, 1, r.m_nH, colour);
      }
    }
    if (++r.m_nCycle >= 32) r.m_nCycle = 0;
  }
}

// Picks the part of the light surface whose middle falls on the hero's middle and copies it over
// the whole view. A 1280-pixel surface with a 32-pixel cell at screen left 300 is read from x =
// 640 - 16 - 300 = 324.
void cHero::DrawLight(DDSURFACEDATA* target) {
  const int mode = m_Def.LightMode();
  DDSURFACEDATA* light = g_pStageWorld ? g_pStageWorld->m_pLightSurface : nullptr;
  if (mode == 0 || !light || !target) return;
  int x = light->nWidth / 2 - m_nGfxW / 2 - m_rcScreen.m_nLeft;
  // Modes 2 and 4 shift the light along the facing: with FacingSign 1, a 32-pixel cell and
  // m_nViewPx 96, x drops by 80 and the light's middle moves 80 pixels right.
  if (mode == 2 || mode == 4) x += FacingSign() * (m_nGfxW / 2) - FacingSign() * m_nViewPx;
  // Keeps the source window inside the surface; a surface smaller than the view is read from 0.
  x = std::max(0, std::min(x, light->nWidth - kViewWidth));
  int y = light->nHeight / 2 - m_nGfxH / 2 - m_rcScreen.m_nTop;
  y = std::max(0, std::min(y, light->nHeight - kViewHeight));
  DDBlt(target, 0, 0, kViewWidth, kViewHeight, light, x, y, 1);
}
