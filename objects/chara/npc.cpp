/*
 * Builds a character from its definition, decides whether it wakes, and runs its flows, movement
 * and jump on top of cChara. Setup comes before PlaceAtBlock, because placement uses the offsets
 * and scale that Setup stores. TestActivateArea records who is in view and marks the group bytes,
 * and TestActivateOnScreen reads both, so the first test must have run for a whole group before
 * the second can wake its members together. Position changes pass through AfterMoveX and
 * AfterMoveY, which clamp to the outer edge.
 */
#include "objects/chara/npc.h"

#include "app/scene/frame_requests.h"
#include "database/flow_cmd.h"
#include "objects/flow/flow_build.h"
#include "objects/world/step_consts.h"
#include "project/global_records.h"

// The base is default-constructed and then filled by Copy, so the fields of this class are copied
// by hand; a new one must be added here or copies get its default.
cNpc::cNpc(const cNpc& other) : cChara(), m_Item(other.m_Item) {
  Copy(other);
  m_bInRange = other.m_bInRange;
  m_nNpcSpareA = other.m_nNpcSpareA;
  m_nIndicator = other.m_nIndicator;
  m_bIgnoreViewX = other.m_bIgnoreViewX;
  m_bIgnoreViewY = other.m_bIgnoreViewY;
  m_bWasActivated = other.m_bWasActivated;
  m_nNpcSpareB = other.m_nNpcSpareB;
}

void cNpc::Setup(int id, cCharaDef& def, const cItem* item, int p1, int p2, int p3, int p4, int p5,
                 cChara* parent) {
  if (def.m_cScale == 0) def.m_cScale = 1;
  ResetFromDef(&def, p1, p2, p3, p4, p5, parent);
  const cStageData& st = g_PlayStage;
  const bool block = def.m_cBlockChara != 0;
  const bool flying = def.MoveType() != 0;
  int w = 32, h = 32, offX = 0, offY = 0;
  // Sizes the body inside a 32-pixel cell. A 24 by 28 box gets offX 4, and offY 4 when it stands
  // on the cell's bottom or 2 when centred.
  if (!block) {
    w = flying ? st.m_nCharaFlyBoxW : st.m_nCharaBoxW;
    h = flying ? st.m_nCharaFlyBoxH : st.m_nCharaBoxH;
    const bool bottom = (flying ? st.m_bCharaFlyBoxBottom : st.m_bCharaBoxBottom) != 0;
    offX = (32 - w) / 2;
    offY = bottom ? 32 - h : (32 - h) / 2;
  }
  cStageObj::Setup(id, def.Side(), def.KindB(), def.PassGroup(), def.m_sGraphic, nullptr, 0, offX, offY, w, h, 32,
                   32, def.m_cFacing, def.MoveType(), p5);
  if (block) {
    m_HitA.Clear();
    m_HitB.Clear();
    m_HitB.m_nW = m_HitB.m_nBaseW = 32;
    m_HitB.m_nH = m_HitB.m_nBaseH = 32;
  } else {
    switch (def.m_cHitRange) {
      case 0:
        if (flying)
          SetHitBoxA(0, st.m_nCharaFlyHitW, st.m_nCharaFlyHitH);
        else
          SetHitBoxA(st.m_bCharaHitBottom, st.m_nCharaHitW, st.m_nCharaHitH);
        break;
      case 1: SetHitBoxA(0, st.m_nCharaShotHitW, st.m_nCharaShotHitH); break;
      case 2: SetHitBoxA(0, st.m_nItemBoxW, st.m_nItemBoxH); break;
      default: SetHitBoxA(0, 32, 32); break;
    }
    const int bw = st.m_nCharaShotHitW, bh = st.m_nCharaShotHitH;
    // The offsets count from the body's left and top, not the cell's, so offX and offY are taken
    // off again. With bw 8 and offX 4 the offset is 8, which puts the box at pixels 12 to 19 of
    // the cell.
    m_HitB.m_nOffX = m_HitB.m_nBaseOffX = 16 - bw / 2 - offX;
    m_HitB.m_nOffY = m_HitB.m_nBaseOffY = 16 - bh / 2 - offY;
    m_HitB.m_nW = m_HitB.m_nBaseW = bw;
    m_HitB.m_nH = m_HitB.m_nBaseH = bh;
  }
  // This has to follow the hit box set-up, because OnScaleChanged multiplies the base values
  // stored above.
  SetScale(def.m_cScale, 1, 1);
  m_nIndicator = 0;
  m_nNpcSpareA = 0;
  if (item)
    m_Item = *item;
  else
    m_Item.m_Def.m_sGraphic = 0;
  const int mode = def.ActivationMode();
  // Mode 1 ignores the view vertically, 2 horizontally and 3 on both axes; other modes test both.
  m_bIgnoreViewX = mode == 2 || mode == 3;
  m_bIgnoreViewY = mode == 1 || mode == 3;
  m_bWasActivated = 0;
  m_nNpcSpareB = 0;
  m_Anime.SetPattern(flying ? 0 : 1, 1);
  m_vFlows = m_Def.m_vFlow;
  BuildFlowState(*this, m_vFlows, 0, -1);
}

void cNpc::PlaceAtBlock(int column, int row) {
  m_rcPos.m_dLeft = (column + 10.0) * 32 + m_nBaseGfxOffX + 0.5;
  m_rcPos.m_dTop = (row + 10.0) * 32 + m_nBaseGfxOffY;
  // Shifts a scaled body so that it stays centred on its cell: scale 2 with base width 24 moves it
  // 12 pixels left. At scale 1 this returns before clamping, so the two calls below are still
  // needed.
  KeepCentreXOnScale(Scale(), 1, 1);
  AfterMoveX();
  AfterMoveY();
}

void cNpc::OnScaleChanged(int scale) {
  if (m_Def.m_cBlockChara) {
    // The body size is already scaled when this runs, so both boxes take it as it is.
    for (cHitBox* b : {&m_HitA, &m_HitB}) {
      b->m_nOffX = b->m_nOffY = 0;
      b->m_nW = m_nW;
      b->m_nH = m_nH;
    }
  } else {
    m_HitA.Scale(scale);
    m_HitB.Scale(scale);
  }
  AfterMoveX();
  AfterMoveY();
}

void cNpc::UpdateHitBoxX() {
  m_HitA.PlaceX(m_rcPos.m_dLeft);
  m_HitB.PlaceX(m_rcPos.m_dLeft);
}

void cNpc::UpdateHitBoxY() {
  m_HitA.PlaceY(m_rcPos.m_dTop);
  m_HitB.PlaceY(m_rcPos.m_dTop);
}

int cNpc::GroupIndex(const cCharaDef& def, int count) {
  // Callers must test for -1 before indexing. With 10 group bytes, group 10 already gives -1.
  if (!def.m_cGroupMember) return -1;
  return def.m_sGroup >= 0 && def.m_sGroup < count ? def.m_sGroup : -1;
}

int cNpc::TestActivateArea(cVector<uint8_t>& groups) {
  if (!IsOnScreenAxes(m_bIgnoreViewX != 0, m_bIgnoreViewY != 0)) {
    m_bInRange = 0;
    return 0;
  }
  m_bInRange = 1;
  const int g = GroupIndex(m_Def, groups.Count());
  // Bytes are only set here, not cleared, so one member in view is enough for its group.
  if (g >= 0) groups[g] = 1;
  return 1;
}

int cNpc::TestActivateOnScreen(const cVector<uint8_t>& groups) {
  const int g = GroupIndex(m_Def, groups.Count());
  // The last two cases keep a walker running while it rises, and a character that was already
  // awake while it is in the air, even out of view.
  const bool run = m_bInRange || (g >= 0 && groups[g]) || (!m_bFlying && m_bRising) ||
                   (m_bWasActivated && m_bAirborne);
  if (!run) return 0;
  m_bWasActivated = 1;
  if (m_Def.StayActive()) m_bIgnoreViewX = m_bIgnoreViewY = 1;
  UpdateScreenRect();
  return 1;
}

int cNpc::MoveX() {
  // Stopped at the outer edge is reported as 4.
  const int code = MoveXStep(CLAMP_TO_OUTER);
  return code == CLAMP_AT_OUTER_NEAR ? 4 : code;
}

int cNpc::MoveY() {
  const int r = MoveYStep(CLAMP_TO_OUTER);
  // Flyers report 8 at either outer edge; walkers report 7 once below the play area or at the
  // outer bottom. Other codes pass unchanged.
  if (m_bFlying) return r == CLAMP_AT_OUTER_NEAR || r == CLAMP_AT_OUTER_FAR ? 8 : r;
  return r == CLAMP_OUT_AREA_FAR || r == CLAMP_AT_OUTER_FAR ? 7 : r;
}

int cNpc::RunFlows(int deathRun) {
  if (g_pStageWorld) g_pStageWorld->m_bDeathCheck = 0;
  BeginFrameRun(m_bSyncScroll && !g_SystemData.Compat214);
  // A nonzero result ends the run before the frame's animation step.
  if (RunFlowPart(deathRun, true) != 0) return 1;
  EndFrameAnimation();
  return m_nHp <= 0 ? 1 : 0;
}

namespace {

void EndJump(cChara& c, cCmdState& jump) {
  c.m_bCeilingHit = 0;
  c.m_bKnocked = 0;
  jump.m_bDone = 1;
  jump.m_nLeft = 0;
}

void BeginJump(cChara& c, cCmdState& jump) {
  c.m_dSpeedY = jump.m_dSpeed;
  c.m_bRising = 1;
  c.m_bJumping = 1;
  c.m_pRide = nullptr;
}

int JumpSound(const cCmdState& jump) { return jump.m_pCmd ? jump.m_pCmd->m_sSound : 0; }

}  // namespace

void cNpc::Jump(cCmdState& jump) {
  if (g_SystemData.Compat749) {
    // This mode does not look at m_bStarted or wait for the landing: each call that finds the
    // character free launches it again.
    if (m_bAirborne || m_bCeilingHit || m_bKnocked || m_nAirTimer > 0) return;
    jump.m_bStarted = 1;
    PlaySysSound16(JumpSound(jump));
    BeginJump(*this, jump);
    return;
  }
  // Once launched, the command lasts until the character is back on the ground.
  if (jump.m_bStarted) {
    if (IsOnGround()) EndJump(*this, jump);
    return;
  }
  const bool busy = g_SystemData.Compat845B ? m_nAirTimer > 0 : m_bRising != 0;
  if (m_bAirborne || m_bCeilingHit || m_bKnocked || busy) {
    // The waited sub-steps count in the arrival field.
    if (++jump.m_nArrive >= 4 * steps::Count()) {
      // The wait has run out, so the command ends without a launch.
      jump.m_bStarted = 1;
      EndJump(*this, jump);
    }
    return;
  }
  jump.m_bStarted = 1;
  const bool onScreenOnly = jump.m_pCmd && jump.m_pCmd->m_cSoundCond != 0;
  if (!onScreenOnly || IsOnScreen()) PlaySysSound16(JumpSound(jump));
  BeginJump(*this, jump);
}

void cNpc::DrawIndicator(DDSURFACEDATA* target) {
  if (!CarriesItem() || !IsOnScreen() || m_Def.m_cTransparent || m_Item.m_Def.IndicatorHidden()) return;
  ++m_nIndicator;
  // The icon shows for counts 64 to 96, so a cycle of 96 calls has 63 without it and 33 with it.
  // Calls that return early do not advance the count.
  if (m_nIndicator >= 64) {
    const int x = ScreenCentreX() - m_Item.m_nW / 4;
    const int y = m_rcScreen.m_nTop - m_Item.m_nH / 2;
    DrawIcon(target, x, y, m_Item.m_Def.m_cSheet, m_Item.m_nGraphic, m_Item.m_Def.m_sFrame);
  }
  if (m_nIndicator >= 96) m_nIndicator = 0;
}
