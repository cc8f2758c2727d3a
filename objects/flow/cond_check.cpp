/*
 * Decides whether conditions hold, from a flow's whole list down to a single test. CheckFlowConds
 * applies the latch and hands the list to CheckCondList, which asks CheckCond about one entry
 * after another until the result is settled. CheckCond picks the test by kind: it compares a
 * variable, asks the installed status checker or calls a method of the subject. A missing stage
 * world, checker or character gives false instead of an error.
 */
#include "objects/flow/cond_check.h"

#include "database/flow.h"
#include "objects/chara/chara.h"
#include "objects/cmd/status_table.h"
#include "objects/flow/compare.h"
#include "objects/world/stage_world.h"
#include "project/global_records.h"
#include "project/progress_globals.h"

iStatusCondChecker* g_pStatusCondChecker = nullptr;

bool CheckFlowConds(cFlowState& flow, cChara* chara) {
  const cFlow* f = flow.m_pFlow;
  if (!f || f->m_vCond.empty()) return true;
  // With m_cCondOnce the list is not read again after it has held once, so the flow keeps passing
  // even if the conditions turn false later.
  if (f->m_cCondOnce && flow.m_bCondLatched) return true;
  if (!CheckCondList(f->m_vCond, f->m_cCondMode, chara, flow.m_nVars)) return false;
  // Set whether or not m_cCondOnce is on. An empty list returns earlier and leaves the latch as it
  // was.
  flow.m_bCondLatched = 1;
  return true;
}

bool CheckCondList(const cCondVector& conds, int mode, cChara* subject, int32_t* flowVars) {
  if (mode == 0) {
    for (const cCond& c : conds)
      if (!CheckCond(c, subject, flowVars)) return false;
    return true;
  }
  // An empty list fails here but holds in mode 0. CheckFlowConds returns before passing one.
  if (mode == 1) {
    for (const cCond& c : conds)
      if (CheckCond(c, subject, flowVars)) return true;
  }
  return false;
}

namespace {

// Hero 1 for subject 0, a target slot for 1..4; null otherwise.
cChara* DistanceOther(const cCond& cond, cChara* subject) {
  if (cond.m_cSubject == 0) return g_pStageWorld ? g_pStageWorld->Hero() : nullptr;
  // Subjects count from 1 and slots from 0, so subject 1 reads slot 0.
  if (cond.m_cSubject >= 1 && cond.m_cSubject <= kTargetSlots && subject)
    return subject->m_vTargets.At(cond.m_cSubject - 1);
  // CheckDistanceCond answers false for a null object, whatever the operator.
  return nullptr;
}

}  // namespace

bool CheckCond(const cCond& cond, cChara* subject, int32_t* flowVars) {
  switch (cond.m_cKind) {
    case COND_COMMON_VAR:
      return CompareValue(g_Progress.m_vVars.At(cond.m_sNumber), cond.m_nValue, cond.m_cOperator);
    case COND_STAGE_VAR:
      if (!g_pStageWorld) return false;
      return CompareValue(g_pStageWorld->m_vStageVars.At(cond.m_sNumber), cond.m_nValue, cond.m_cOperator);
    case COND_CHARA_VAR:
      return subject && CompareValue(subject->m_vVars.At(cond.m_sNumber), cond.m_nValue, cond.m_cOperator);
    case COND_STATUS:
      return g_pStatusCondChecker && g_pStatusCondChecker->Check(cond, subject, flowVars);
    case COND_STATUS2:
      return subject && subject->CheckStatusCond(cond);
    case COND_STATUS3:
      return subject && subject->CheckTargetCond(cond);
    case COND_DISTANCE:
      return subject && subject->CheckDistanceCond(cond, DistanceOther(cond, subject));
    default:
      return false;
  }
}

namespace {

// The character of a condition's subject 0..4 (self or a target slot); null
// for an empty slot or another subject.
cChara* SubjectChara(cChara& self, int subject) {
  if (subject >= 1 && subject <= kTargetSlots) return self.m_vTargets.At(subject - 1);
  return &self;
}

}  // namespace

bool cChara::CheckStatusCond(const cCond& cond) {
  const int item = cond.m_cItem;
  // Subject 5 means the scroll speed and no character, so it is handled before SubjectChara, which
  // would return this character for it.
  if (cond.m_cSubject == 5) {
    if (item == 0) return CompareValue(ScrollSpeedValue(SST_SCROLL_X), cond.m_sNumber, cond.m_cOperator);
    if (item == 1) return CompareValue(ScrollSpeedValue(SST_SCROLL_Y), cond.m_sNumber, cond.m_cOperator);
    return false;
  }
  cChara* c = SubjectChara(*this, cond.m_cSubject);
  if (!c) return false;
  int v;
  switch (item) {
    case 1: v = c->m_Def.m_cTransparent; break;
    case 2: v = c->m_Def.m_cFixedFacing; break;
    case 3: v = c->m_Def.m_cFlying; break;
    case 4: v = c->m_Def.m_cInvincible; break;
    case 5: v = c->m_Def.m_cScale; break;
    case 6: v = c->m_Def.m_cSyncScroll; break;
    default: return false;
  }
  // Status conditions compare with m_sNumber, while the variable kinds compare with m_nValue.
  return CompareValue(v, cond.m_sNumber, cond.m_cOperator);
}

bool cChara::CheckTargetCond(const cCond& cond) {
  const int item = cond.m_cItem;
  // Operator 1 inverts the state; any other operator tests it as it is.
  const bool negate = cond.m_cOperator == 1;
  const bool self = cond.m_cSubject < 1 || cond.m_cSubject > kTargetSlots;
  cChara* c = SubjectChara(*this, self ? 0 : cond.m_cSubject);
  bool r;
  if (!c) {
    if (item < 0 || item > 4) return false;
    // An empty slot: the states are false whatever the comparison; "exists"
    // is false, true when negated.
    return item == 4 ? negate : false;
  }
  switch (item) {
    case 0: r = c->m_nFacing == 0; break;
    case 1: r = c->m_nFacing != 0; break;
    case 2:
      // A flying character never counts as grounded. Any other does while it rides something, even
      // if it is marked as rising or airborne.
      if (c->m_Def.m_cFlying) r = false;
      else r = c->m_pRide != nullptr || (!c->m_bRising && !c->m_bAirborne);
      break;
    case 3: r = c->m_nSide == 0 ? c->IsOnScreen() : c->m_bOnScreen != 0; break;
    // The character itself counts as existing even with m_bDead set; a target must be alive.
    case 4: r = self ? true : !c->m_bDead; break;
    default: return false;
  }
  return negate ? !r : r;
}
