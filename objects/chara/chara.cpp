/*
 * Sets a character up from its definition, moves it by the centre of its graphic, copies it and
 * ties its flow states to its flows. ResetFromDef puts the run-time state back to its start before
 * reading the definition, then builds the animation patterns through SetAnimeSet. The positioning
 * methods change the position box and then call AfterMoveX or AfterMoveY, where a derived class
 * can react. Flow states are matched to flows by index, so a change to either list calls for
 * RelinkFlowStates.
 */
#include "objects/chara/chara.h"

#include "database/database.h"
#include "database/flow.h"
#include "objects/world/step_consts.h"
#include "project/global_records.h"

// While this is null, appearance effects are skipped.
iCharaEffectPlayer* g_pCharaEffectPlayer = nullptr;

cChara::cChara() {
  m_vTargets.assign(kTargetSlots, nullptr);
  m_vGroupBusy.assign(kFlowGroups, 0);
  m_vGroupEnded.assign(kFlowGroups, 0);
  m_vGroupStarted.assign(kFlowGroups, 0);
  m_vVars.assign(kCharaVars, 0);
}

// Other characters may list this one in their links, so it must leave those lists before its
// memory goes.
cChara::~cChara() { UnlinkAll(); }

// Leaves m_vFlows and m_vFlowStates as they are. The parent is only stored here; its own link list
// is not touched.
void cChara::ResetFromDef(const cCharaDef* def, int p0, int p1, int p2, int p3, int placeParam, cChara* parent) {
  m_nPlaceParam = static_cast<int16_t>(placeParam);
  m_vLinks.clear();
  m_vShotLinks.clear();
  m_vTargets.assign(kTargetSlots, nullptr);
  m_pParent = parent;
  m_nDefSpare = 0;
  m_bVanish = 0;
  m_bOwnCondLatched = 0;
  m_vGroupBusy.assign(kFlowGroups, 0);
  m_vGroupEnded.assign(kFlowGroups, 0);
  m_vGroupStarted.assign(kFlowGroups, 0);
  m_nPlace[0] = p0;
  m_nPlace[1] = p1;
  m_nPlace[2] = p2;
  m_nPlace[3] = p3;
  m_nPlaceState = 0;
  // The stage hands the placement position (the block centre) in the first two values.
  m_dHomeX = p0;
  m_dHomeY = p1;
  m_dKnockX = m_dKnockY = m_dKnockYPrev = 0;
  m_bKnocked = 0;
  m_bMoveLocked = 0;
  m_nLastBlockSide = -1;
  m_bAirborne = 1;
  m_bJumping = m_bRising = m_nJumpSpare = m_bCeilingHit = m_nAirTimer = 0;
  m_pFootBlock = m_pFootSeen = m_pFootSeenPrev = nullptr;
  m_bFixScreenX = m_bFixScreenY = m_nFixScreenX = m_nFixScreenY = 0;
  m_bDead = 0;
  m_nVanishFrames = 0;
  ClearPushed();
  m_bBumped = 0;
  m_nBumpId = -1;
  m_dBumpX = 0;
  m_pRide = nullptr;
  m_nHp = m_nSp = 0;
  m_HpGauge.Clear();
  m_SpGauge.Clear();
  m_vVars.assign(kCharaVars, 0);
  // Without a definition the old m_Def stays in use, but HP and SP remain at the 0 set above.
  if (def) {
    m_Def = *def;
    m_nHp = m_Def.m_nMaxHp;
    m_nSp = m_Def.m_nMaxSp;
  }
  m_bSyncScroll = m_Def.m_cSyncScroll;
  // A view range of 10 gives 160 pixels.
  m_nViewPx = 16 * m_Def.ViewRange();
  m_bHidden = 0;
  m_dDecel = DecelFromStopEase(m_Def.m_sStopEase);
  m_nEffect = 0;
  m_Effect = cCharaEffect{};
  // Must follow the clearing of m_Effect, which would otherwise wipe the effect just started.
  if (m_Def.m_sAppearFx != 0 && g_pCharaEffectPlayer)
    g_pCharaEffectPlayer->Start(*this, m_Def.m_sAppearFx, m_Def.m_cAppearFxMode, m_Def.m_cAppearFxRepeat);
  m_nInvincible = 0;
  m_lInvincibleTo.clear();
  // Forced, because the set number may be unchanged from the character's earlier use and the
  // patterns would then not be rebuilt.
  SetAnimeSet(m_Def.m_sAnimeSet, 1);
  m_lAnimeRuns.clear();
}

// With no sets in the database the number is still recorded, but the current patterns stay.
void cChara::SetAnimeSet(int set, int force) {
  if (!force && set == m_nAnimeSet) return;
  m_nAnimeSet = set;
  cVector<cAnimeSet>& sets = g_Database.m_vAnimeSet;
  if (sets.empty()) return;
  const cAnimeSet& s = sets.At(set);  // a bad number reports and gives set 0
  cVector<AnimeStepList> patterns;
  patterns.resize(s.AnimeCount());
  for (int i = 0; i < s.AnimeCount(); ++i) {
    AnimeStepList& steps = patterns[i];
    // Frame times are multiplied by 6 for the step duration, so a time of 5 becomes 30. The
    // restart step added after the frames makes the animation loop.
    for (const cAnimeFrame& f : s.Anime(i).m_vFrame) steps.push_back({f.m_nImage, f.m_nTime * 6, 1});
    steps.push_back({kAnimeRestart, 0, 1});
  }
  m_Anime.SetPatterns(patterns);
}

// Moves the top up by the growth in height so the feet stay put. With a base height of 32, going
// from scale 1 to 2 raises it by 32; shrinking lowers it.
void cChara::KeepBottomOnScale(int newScale, int oldScale, int keepFlag) {
  if (newScale == oldScale) return;
  const double d = newScale - oldScale;
  bool cellForm = keepFlag != 0;
  // Compat831 overrides the caller's keepFlag altogether.
  if (g_SystemData.Compat831) cellForm = g_SystemData.Compat261 == 0;
  if (cellForm)
    m_rcPos.m_dTop -= d * (m_nBaseGfxH - m_nBaseGfxOffY);
  else
    m_rcPos.m_dTop -= d * m_nBaseH;
  AfterMoveY();
}

// Offsets are measured from the graphic cell around a 32-pixel block. With graphic offsets of 0, a
// 20x24 box gets x 6, and y 8 when bottom-aligned or 4 when centred.
void cChara::SetHitBoxA(int bottomAligned, int width, int height) {
  m_HitA.m_nOffX = m_HitA.m_nBaseOffX = 16 - m_nGfxOffX - width / 2;
  m_HitA.m_nOffY = m_HitA.m_nBaseOffY = bottomAligned ? 32 - m_nGfxOffY - height : 16 - m_nGfxOffY - height / 2;
  m_HitA.m_nW = m_HitA.m_nBaseW = width;
  m_HitA.m_nH = m_HitA.m_nBaseH = height;
}

// The centre comes from the screen box but the shift goes to the position box, so the screen box
// must be up to date. With left 100 and width 48 the centre is 124, and a px of 130 adds 6.
void cChara::SetCenterX(int px) {
  const int c = m_rcScreen.m_nLeft + (m_nGfxW >> 1);
  if (c < px)
    m_rcPos.m_dLeft += px - c;
  else
    m_rcPos.m_dLeft -= c - px;
  AfterMoveX();
}

void cChara::SetCenterY(int py) {
  const int c = m_rcScreen.m_nTop + (m_nGfxH >> 1);
  if (c < py)
    m_rcPos.m_dTop += py - c;
  else
    m_rcPos.m_dTop -= c - py;
  AfterMoveY();
}

void cChara::SetCenter(int x, int y) {
  SetCenterX(x);
  SetCenterY(y);
}

namespace {
void StopMove(cCmdState* move) {
  if (!move) return;
  move->m_dVelX = 0;
  move->m_dVelY = 0;
}
}  // namespace

void cChara::SetCenterAndStop(int x, int y, cCmdState* move) {
  SetCenter(x, y);
  StopMove(move);
}
// Moves on one axis only, yet StopMove clears both speeds.
void cChara::SetCenterXAndStop(int x, cCmdState* move) {
  SetCenterX(x);
  StopMove(move);
}
void cChara::SetCenterYAndStop(int y, cCmdState* move) {
  SetCenterY(y);
  StopMove(move);
}

// Copying by constructor or assignment is deleted, so a new field that should carry over has to be
// added here by hand.
void cChara::Copy(const cChara& o) {
  CopyFrom(o);
  m_vTargets = o.m_vTargets;
  m_pParent = o.m_pParent;
  m_bParentReport = o.m_bParentReport;
  m_cParentFlowId = o.m_cParentFlowId;
  m_vLinks = o.m_vLinks;
  m_vShotLinks = o.m_vShotLinks;
  m_Def = o.m_Def;
  m_nDefSpare = o.m_nDefSpare;
  m_vFlows = o.m_vFlows;
  m_vFlowStates = o.m_vFlowStates;
  // The copied states still refer to the other character's flows; relinking needs both lists
  // already in place.
  RelinkFlowStates();
  m_vGroupBusy = o.m_vGroupBusy;
  m_vGroupEnded = o.m_vGroupEnded;
  m_vGroupStarted = o.m_vGroupStarted;
  m_bGroupEndPending = o.m_bGroupEndPending;
  m_bFlowRemovePending = o.m_bFlowRemovePending;
  for (int i = 0; i < 4; ++i) m_nPlace[i] = o.m_nPlace[i];
  m_nPlaceState = o.m_nPlaceState;
  m_dKnockX = o.m_dKnockX;
  m_dKnockY = o.m_dKnockY;
  m_bKnocked = o.m_bKnocked;
  m_dKnockYPrev = o.m_dKnockYPrev;
  m_bMoveLocked = o.m_bMoveLocked;
  m_nLastBlockSide = o.m_nLastBlockSide;
  m_bAirborne = o.m_bAirborne;
  m_bJumping = o.m_bJumping;
  m_bRising = o.m_bRising;
  m_nJumpSpare = o.m_nJumpSpare;
  m_bCeilingHit = o.m_bCeilingHit;
  m_nAirTimer = o.m_nAirTimer;
  m_pFootBlock = o.m_pFootBlock;
  m_pFootSeen = o.m_pFootSeen;
  m_pFootSeenPrev = o.m_pFootSeenPrev;
  m_bFixScreenX = o.m_bFixScreenX;
  m_bFixScreenY = o.m_bFixScreenY;
  m_nFixScreenX = o.m_nFixScreenX;
  m_nFixScreenY = o.m_nFixScreenY;
  m_bDead = o.m_bDead;
  m_nVanishFrames = o.m_nVanishFrames;
  m_bPushedL = o.m_bPushedL;
  m_bPushedR = o.m_bPushedR;
  m_bPushedT = o.m_bPushedT;
  m_bPushedB = o.m_bPushedB;
  m_dPushSpeedL = o.m_dPushSpeedL;
  m_dPushSpeedR = o.m_dPushSpeedR;
  m_dPushSpeedT = o.m_dPushSpeedT;
  m_dPushSpeedB = o.m_dPushSpeedB;
  m_bBumped = o.m_bBumped;
  m_nBumpId = o.m_nBumpId;
  m_dBumpX = o.m_dBumpX;
  m_dHomeX = o.m_dHomeX;
  m_dHomeY = o.m_dHomeY;
  m_pRide = o.m_pRide;
  m_rcSpare = o.m_rcSpare;
  m_rcPrev = o.m_rcPrev;
  m_nHp = o.m_nHp;
  m_HpGauge = o.m_HpGauge;
  m_nSp = o.m_nSp;
  m_SpGauge = o.m_SpGauge;
  m_vVars = o.m_vVars;
  m_nInvincible = o.m_nInvincible;
  m_lInvincibleTo = o.m_lInvincibleTo;
  m_lAnimeRuns = o.m_lAnimeRuns;
  m_nEffect = o.m_nEffect;
  m_Effect = o.m_Effect;
  m_bVanish = o.m_bVanish;
  m_nVanishSpare = o.m_nVanishSpare;
  m_nViewPx = o.m_nViewPx;
  m_bHidden = o.m_bHidden;
  m_HitA = o.m_HitA;
  m_HitB = o.m_HitB;
  m_nLife = o.m_nLife;
  m_bActivated = o.m_bActivated;
  m_nRideId = o.m_nRideId;
  m_rcRide = o.m_rcRide;
  m_nFrameWordA = o.m_nFrameWordA;
  m_nFrameWordB = o.m_nFrameWordB;
  m_nAnimeSet = o.m_nAnimeSet;
  m_nFlowSerial = o.m_nFlowSerial;
  m_bOwnCondLatched = o.m_bOwnCondLatched;
}

// The matching flow should already be in m_vFlows at the index this state will get, or the state
// is linked to null.
void cChara::AddFlowState(const cFlowState& state) {
  m_vFlowStates.push_back(state);
  RelinkFlowStates();
}

// Run this after either list changes, since growing or shifting a vector moves its elements and
// leaves old flow pointers stale.
void cChara::RelinkFlowStates() {
  for (int i = 0; i < m_vFlowStates.Count(); ++i)
    m_vFlowStates[i].Relink(i, i < m_vFlows.Count() ? &m_vFlows[i] : nullptr);
}
