// Damage by a shot or sword: the power against the defence, the hit effect
// between the victim's second hit box and the shot's box, the knock-back,
// and the triggers of the victim and of the shot's owner.
#include <climits>

#include "objects/chara/chara.h"
#include "objects/flow/trigger_kinds.h"
#include "objects/shot/shot.h"

namespace {

constexpr int kMaxPower = 999999;

}  // namespace

int cChara::ReceiveShotDamage(cShot& shot, int* damage, int* impact) {
  int p = shot.m_Settings.m_nPower;
  if (p > 0) {
    const int64_t reduced = static_cast<int64_t>(p) - m_Def.m_nDefence;
    p = static_cast<int>(reduced < 0 ? 0 : (reduced > kMaxPower ? kMaxPower : reduced));
  }
  if (damage) *damage = m_Def.m_cInvincible != 0 ? 0 : p;
  const int dead = ChangeHp(p == INT_MIN ? INT_MAX : -p, 0, 1);
  if (shot.m_Settings.m_sEffect != 0 && g_pCharaEffectPlayer)
    g_pCharaEffectPlayer->AddHitEffect(shot.m_Settings.m_sEffect, m_HitB.m_rc, shot.m_rcHit, shot.ScaleValue());
  KnockFromShot(shot, impact);
  return dead;
}

void cChara::FireShotHitTriggers(cShot& shot, int damage, int impactGiven) {
  cChara* owner = shot.m_pOwner;
  const bool forOwner = owner && shot.m_bOwnerTrigger;
  const int key = shot.m_cOwnerTriggerParam;
  if (shot.m_Settings.m_nPower != 0) {
    RunFlowsByTrigger(TRIGGER_DAMAGED, owner, 0);
    if (damage > 0) RunFlowsByTrigger(TRIGGER_DAMAGE_TAKEN, owner, 0);
    if (forOwner) {
      owner->RunFlowsByTrigger(TRIGGER_ATTACK_DAMAGED, this, key);
      if (damage > 0) owner->RunFlowsByTrigger(TRIGGER_ATTACK_DAMAGE_GIVEN, this, key);
    }
  }
  if (shot.m_Settings.m_cImpact != 0) {
    RunFlowsByTrigger(TRIGGER_IMPACTED, owner, 0);
    if (impactGiven) RunFlowsByTrigger(TRIGGER_KNOCKED, owner, 0);
    if (forOwner) {
      owner->RunFlowsByTrigger(TRIGGER_ATTACK_IMPACTED, this, key);
      if (impactGiven) owner->RunFlowsByTrigger(TRIGGER_ATTACK_KNOCKED, this, key);
    }
  }
}

void cChara::KnockFromShot(const cShot& shot, int* effective) {
  // A flying shot pushes along its motion; a sword, which has none of its
  // own, by its facing.
  if (shot.m_bShot)
    StartKnockback(shot.m_Settings.m_cImpact, shot.m_dSpeedX, shot.m_dSpeedY, effective);
  else
    StartKnockback(shot.m_Settings.m_cImpact, shot.FacingSign(), 0, effective);
}
