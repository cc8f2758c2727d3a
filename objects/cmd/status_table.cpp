/*
 * Maps a status number to the place where its value lives and to the range it is kept in.
 * CharaStatusRef and SysStatusRef return a pointer with a width, and Read, Write and Apply use
 * that width to touch just the bytes of the field. The range tables are not consulted here: the
 * caller passes the limits to Apply. Scroll speeds need a second step, because a write through
 * their reference changes g_PlayStage alone and ApplyScrollSpeed must then hand the value to the
 * stage's axis.
 */
#include "objects/cmd/status_table.h"

#include "objects/chara/chara.h"
#include "objects/cmd/value_op.h"
#include "objects/world/stage_world.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"

// Indexed by eCharaStatus, so the rows must stay in the enum's order. Each width must also agree
// with the one CharaStatusRef gives, as for CST_MARK, which is 2 in both.
const cStatusRange kCharaStatusRanges[CHARA_STATUS_COUNT] = {
    {4, -kStatusLimit, kStatusLimit},  // character variable
    {4, 0, kStatusLimit},              // HP
    {4, 0, kStatusLimit},              // SP
    {4, 0, kStatusLimit},              // max HP
    {4, 0, kStatusLimit},              // max SP
    {1, 0, 99},                        // character ID
    {4, -kCoordLimit, kCoordLimit},    // X
    {4, -kCoordLimit, kCoordLimit},    // Y
    {1, 0, 7},                         // Z layer
    {2, 0, 119},                       // mark
    {1, 0, 40},                        // view range
    {4, -kStatusLimit, kStatusLimit},  // body-attack power
    {1, -20, 20},                      // body-attack impact
    {4, 0, kStatusLimit},              // defence
    {1, 0, 20},                        // impact resistance
    {2, 0, 200},                       // stop ease
    {4, -kStatusLimit, kStatusLimit},  // score for defeating it
};

const cStatusRange kSysStatusRanges[SYS_STATUS_COUNT] = {
    {4, 0, 999},
    {4, -kScrollLimit, kScrollLimit},
    {4, -kScrollLimit, kScrollLimit},
    {4, 0, kStatusLimit},
    {4, 0, 99},
};

// The place must not be null: test the reference first. A byte of 0xFF reads as -1.
int32_t cValueRef::Read() const {
  switch (m_nWidth) {
    case 1: return *static_cast<const int8_t*>(m_pPlace);
    case 2: return *static_cast<const int16_t*>(m_pPlace);
    default: return *static_cast<const int32_t*>(m_pPlace);
  }
}

// No clamp is made: 300 written to a 1-byte value is stored as 44.
void cValueRef::Write(int32_t v) const {
  switch (m_nWidth) {
    case 1: *static_cast<int8_t*>(m_pPlace) = static_cast<int8_t>(v); break;
    case 2: *static_cast<int16_t*>(m_pPlace) = static_cast<int16_t>(v); break;
    default: *static_cast<int32_t*>(m_pPlace) = v; break;
  }
}

int32_t cValueRef::Apply(int32_t operand, int op, int32_t min, int32_t max) const {
  switch (m_nWidth) {
    case 1: return ApplyValueOp8(*static_cast<int8_t*>(m_pPlace), operand, op, min, max);
    case 2: return ApplyValueOp16(*static_cast<int16_t*>(m_pPlace), operand, op, min, max);
    default: return ApplyValueOp(*static_cast<int32_t*>(m_pPlace), operand, op, min, max);
  }
}

namespace {
// Byte fields of the definition are read and written as signed bytes, as
// every byte-wide status is.
cValueRef Ref(void* place, int width) { return cValueRef{place, width}; }
}  // namespace

// The reference points into live data of the character, so it must not be kept beyond the
// character's life. X and Y fall to the default and come back empty.
cValueRef CharaStatusRef(cChara& c, int status, int varIndex) {
  cCharaDef& d = c.m_Def;
  switch (status) {
    case CST_VAR: return Ref(&c.m_vVars.At(varIndex), 4);
    case CST_HP: return Ref(&c.m_nHp, 4);
    case CST_SP: return Ref(&c.m_nSp, 4);
    case CST_MAX_HP: return Ref(&d.m_nMaxHp, 4);
    case CST_MAX_SP: return Ref(&d.m_nMaxSp, 4);
    case CST_CHARA_ID: return Ref(&d.m_cCharaId, 1);
    case CST_Z: return Ref(&d.m_cZ, 1);
    case CST_MARK: return Ref(&d.m_sMark, 2);
    case CST_VIEW: return Ref(&d.m_cSightRange, 1);
    case CST_POWER: return Ref(&d.m_nBodyPower, 4);
    case CST_IMPACT: return Ref(&d.m_cBodyImpact, 1);
    case CST_DEFENCE: return Ref(&d.m_nDefence, 4);
    case CST_RESIST: return Ref(&d.m_cImpactResist, 1);
    case CST_STOP: return Ref(&d.m_sStopEase, 2);
    case CST_SCORE: return Ref(&d.m_nScore, 4);
    default: return {};
  }
}

cValueRef SysStatusRef(int status) {
  switch (status) {
    // The time is a member of the stage itself, so without a stage there is no place to point to.
    case SST_TIME: return g_pStageWorld ? Ref(&g_pStageWorld->m_nStageTime, 4) : cValueRef{};
    case SST_SCROLL_X: return Ref(&g_PlayStage.m_nAutoScrollX, 4);
    case SST_SCROLL_Y: return Ref(&g_PlayStage.m_nAutoScrollY, 4);
    case SST_SCORE: return Ref(&g_Progress.m_nScore, 4);
    case SST_LIVES: return Ref(&g_Progress.m_nLives, 4);
    default: return {};
  }
}

int32_t ScrollSpeedValue(int status) {
  if (status == SST_SCROLL_X) return g_PlayStage.m_nAutoScrollX;
  if (status == SST_SCROLL_Y) return g_PlayStage.m_nAutoScrollY;
  return 0;
}

void ApplyScrollSpeed(int status) {
  if (!g_pStageWorld) return;
  if (status == SST_SCROLL_X) g_pStageWorld->m_ScrollX.SetSpeed(g_PlayStage.m_bAutoScrollX, g_PlayStage.m_nAutoScrollX);
  if (status == SST_SCROLL_Y) g_pStageWorld->m_ScrollY.SetSpeed(g_PlayStage.m_bAutoScrollY, g_PlayStage.m_nAutoScrollY);
}

// The value is stored first because ApplyScrollSpeed reads it back from g_PlayStage. It is stored
// unclamped, and also when no stage is running.
void SetScrollSpeedValue(int status, int32_t value) {
  if (status == SST_SCROLL_X) g_PlayStage.m_nAutoScrollX = value;
  if (status == SST_SCROLL_Y) g_PlayStage.m_nAutoScrollY = value;
  ApplyScrollSpeed(status);
}
