// HP and SP changes with their gauges, damage by a body, knock-back,
// invincibility and death.
#include <climits>
#include <cmath>

#include "objects/chara/chara.h"
#include "objects/chara/hero.h"
#include "objects/chara/item.h"
#include "objects/chara/npc.h"
#include "objects/world/stage_lists.h"
#include "objects/world/step_consts.h"
#include "objects/flow/trigger_kinds.h"
#include "project/progress_globals.h"
#include "project/global_records.h"

namespace {

constexpr int kGaugeFrames = 120;
constexpr int kGaugeWidth = 50;
constexpr int kMaxPower = 999999;
constexpr int kMaxScore = 999999;

void StartGauge(cGauge& g, int value, int max, int delta) {
  g.m_nShowFrames = kGaugeFrames;
  // The product is taken in 64 bits because large HP values times 50 can pass an int. 30 of 120
  // gives a bar 12 pixels wide. Callers must have checked that max is above 0.
  g.m_nBarWidth = static_cast<int>(static_cast<int64_t>(value) * kGaugeWidth / max);
  g.m_dDelta = static_cast<double>(delta) * kGaugeWidth / max;
  g.m_dDeltaStep = g.m_dDelta / 60;
}

// The tolerance keeps rounding remains from counting as a direction.
int Sign(double v) { return v > 1e-8 ? 1 : (v < -1e-8 ? -1 : 0); }

// The knock-back speed per sub-step that travels 16 x |e| pixels with a
// decay of 1/n per sub-step.
double KnockSpeed(double e) {
  if (e == 0) return 0;
  const double n = steps::CountD();
  // v is the positive root of n*v*v + v = 32|e|. The speeds v, v - 1/n and so on down to 1/n add
  // up to v(nv + 1)/2, which is then 16|e|.
  const double v = (std::sqrt(128 * n * std::fabs(e) + 1) - 1) / (2 * n);
  return e > 0 ? v : -v;
}

}  // namespace

int cChara::ChangeHp(int delta, int force, int showGauge) {
  // An invincible definition refuses losses unless force is set, while a gain still passes.
  if (!force && delta <= 0 && m_Def.m_cInvincible != 0) return 0;
  const int max = m_Def.m_nMaxHp;
  const int64_t room = static_cast<int64_t>(max) - m_nHp;
  // Cutting the gain to the room left makes the gauge show what was really gained: 90 of 100 HP
  // with a delta of 30 becomes a delta of 10. HP already above the maximum leaves no room, so the
  // delta becomes 0.
  if (delta > 0 && delta > room) delta = static_cast<int>(room < 0 ? 0 : room);
  int64_t hp = static_cast<int64_t>(m_nHp) + delta;
  if (hp > max) hp = max;
  // Reaching 0 returns 1 and starts no gauge. Die is not called here; acting on the result is up
  // to the caller.
  if (hp <= 0) {
    m_nHp = 0;
    return 1;
  }
  m_nHp = static_cast<int32_t>(hp);
  if (showGauge && delta != 0 && max > 0) StartGauge(m_HpGauge, m_nHp, max, delta);
  return 0;
}

void cChara::StartHpGauge(int delta) {
  if (m_Def.m_nMaxHp > 0) StartGauge(m_HpGauge, m_nHp, m_Def.m_nMaxHp, delta);
}

void cChara::StartSpGauge(int delta) {
  if (m_Def.m_nMaxSp > 0) StartGauge(m_SpGauge, m_nSp, m_Def.m_nMaxSp, delta);
}

// Works like ChangeHp but has no invincibility test and no result: SP stops at 0, and the gauge
// starts there as well.
void cChara::ChangeSp(int delta, int showGauge) {
  const int max = m_Def.m_nMaxSp;
  const int64_t room = static_cast<int64_t>(max) - m_nSp;
  if (delta > 0 && delta > room) delta = static_cast<int>(room < 0 ? 0 : room);
  int64_t sp = static_cast<int64_t>(m_nSp) + delta;
  if (sp > max) sp = max;
  if (sp < 0) sp = 0;
  m_nSp = static_cast<int32_t>(sp);
  if (max > 0 && showGauge && delta != 0) StartGauge(m_SpGauge, m_nSp, max, delta);
}

int cChara::ReceiveDamage(cChara& attacker, int* damage, int* impact) {
  int p = attacker.m_Def.m_nBodyPower;
  // Defence applies to positive power only: 50 against 20 leaves 30, and 50 against 80 leaves 0. A
  // power below 0 skips this and heals through the negated delta.
  if (p > 0) {
    const int64_t reduced = static_cast<int64_t>(p) - m_Def.m_nDefence;
    p = static_cast<int>(reduced < 0 ? 0 : (reduced > kMaxPower ? kMaxPower : reduced));
  }
  if (damage) *damage = m_Def.m_cInvincible != 0 ? 0 : p;
  // A damaged definition's lowest power heals by the most an int holds.
  const int dead = ChangeHp(p == INT_MIN ? INT_MAX : -p, 0, 1);
  if (attacker.m_Def.m_sEffect != 0 && g_pCharaEffectPlayer)
    g_pCharaEffectPlayer->AddHitEffect(attacker.m_Def.m_sEffect, m_HitA.m_rc, attacker.m_HitA.m_rc, attacker.Scale());
  // The hit effect and the knock-back come even when ChangeHp has returned 1.
  KnockFromBody(attacker, impact);
  return dead;
}

void cChara::FireDamageTriggers(cChara& attacker, int damage, int impactGiven) {
  // The first trigger asks only whether the attacker has body power, so it fires even when defence
  // or invincibility brought the damage to 0. The second needs damage that was really dealt. The
  // impact pair below follows the same pattern.
  if (attacker.m_Def.m_nBodyPower != 0) {
    RunFlowsByTrigger(TRIGGER_DAMAGED, &attacker, 0);
    if (damage > 0) RunFlowsByTrigger(TRIGGER_DAMAGE_TAKEN, &attacker, 0);
  }
  if (attacker.m_Def.m_cBodyImpact != 0) {
    RunFlowsByTrigger(TRIGGER_IMPACTED, &attacker, 0);
    if (impactGiven != 0) RunFlowsByTrigger(TRIGGER_KNOCKED, &attacker, 0);
  }
}

void cChara::KnockFromBody(const cChara& attacker, int* effective) {
  double dy = attacker.m_dSpeedY;
  // A walking attacker's vertical speed counts only from this threshold up. Below it, negative
  // speeds included, the push is purely horizontal.
  if (!attacker.m_bFlying && dy < 8 * steps::CountD() * steps::Gravity()) dy = 0;
  StartKnockback(attacker.m_Def.m_cBodyImpact, attacker.m_dSpeedX, dy, effective);
}

void cChara::StartKnockback(int impact, double dirX, double dirY, int* effective) {
  // Returns without writing *effective, so a caller that reads it must set it beforehand.
  if (impact == 0) return;
  const int resist = static_cast<int8_t>(m_Def.m_cImpactResist);
  int e;
  // Resistance pulls the impact toward 0 without crossing it: 8 against 3 gives 5, -8 against 3
  // gives -5, and 8 against 10 gives 0. A negative resistance strengthens it, up to 20 either way.
  if (impact < 0) {
    e = impact + resist;
    e = e < -20 ? -20 : (e > 0 ? 0 : e);
  } else {
    e = impact - resist;
    e = e < 0 ? 0 : (e > 20 ? 20 : e);
  }
  if (effective) *effective = e;
  KnockSpeeds(e, dirX, dirY);
  // Only speeds that oppose the new knock-back are cleared. Those along it stay, and an axis
  // without knock-back changes nothing.
  if (Sign(m_dImpactX) != 0 && Sign(m_dImpactX) == -Sign(m_dKnockX)) m_dImpactX = 0;
  if (Sign(m_dImpactY) != 0 && Sign(m_dImpactY) == -Sign(m_dKnockY)) m_dImpactY = 0;
  if (Sign(m_dSpeedY) != 0 && Sign(m_dSpeedY) == -Sign(m_dKnockY)) m_dSpeedY = 0;
  m_bKnocked = 1;
}

void cChara::KnockSpeeds(int e, double dx, double dy) {
  if (!g_SystemData.Compat897) m_dKnockYPrev = 0;
  const double s = std::fabs(dx) + std::fabs(dy);
  // Without a direction there is nothing to share out, and the divisions below would be by 0.
  if (s == 0) {
    m_dKnockX = m_dKnockY = 0;
    return;
  }
  // The strength is split by each axis's share of the direction: e = 8 along (3, -1) gives 6 and
  // -2. A negative e turns both around.
  m_dKnockX = KnockSpeed(e * dx / s);
  m_dKnockY = KnockSpeed(e * dy / s);
}

namespace {

// n x the frames, held inside an int.
int32_t SubSteps(int frames) {
  const int64_t v = static_cast<int64_t>(steps::Count()) * frames;
  return static_cast<int32_t>(v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : v));
}

int InvincibleFrames(int side, bool perAttacker) {
  if (perAttacker) return side == 0 ? g_PlayStage.m_nHeroInvincibleTo : g_PlayStage.m_nCharaInvincibleTo;
  return side == 0 ? g_PlayStage.m_nHeroInvincible : g_PlayStage.m_nCharaInvincible;
}

}  // namespace

void cChara::StartInvincible() { m_nInvincible = SubSteps(InvincibleFrames(m_nSide, false)); }

void cChara::StartInvincibleTo(int key) {
  StartInvincible();
  // The same key may be listed more than once. IsInvincibleTo accepts any match, so the longest
  // entry decides.
  m_lInvincibleTo.push_back({key, SubSteps(InvincibleFrames(m_nSide, true))});
}

void cChara::TickInvincible() {
  if (--m_nInvincible < 0) m_nInvincible = 0;
  for (auto it = m_lInvincibleTo.begin(); it != m_lInvincibleTo.end();) {
    if (--it->m_nFrames < 1)
      it = m_lInvincibleTo.erase(it);
    else
      ++it;
  }
}

bool cChara::IsInvincibleTo(int key) const {
  if (IsInvincible()) return true;
  for (const cInvincibleTo& e : m_lInvincibleTo)
    if (e.m_nKey == key) return true;
  return false;
}

int cChara::Die() {
  // The death trigger and the flows run first, while the links are whole and m_bDead is not yet
  // set by this method.
  FireTrigger(TRIGGER_DEATH);
  RunFlows(1);
  int64_t score = static_cast<int64_t>(g_Progress.m_nScore) + m_Def.m_nScore;
  g_Progress.m_nScore = static_cast<int32_t>(score < 0 ? 0 : (score > kMaxScore ? kMaxScore : score));
  iStageWorld* world = g_pStageWorld;
  int taken = 0;
  cItem* carried = GetNpcExt();
  if (carried && carried->IsCarried() && world && !g_Heroes.empty())
    taken = world->OnItemTaken(*carried, g_Heroes.front());
  // Returning 1 here leaves the character linked and not marked dead, and plays no death effect. A
  // completed death returns 0.
  if ((world && world->m_bCleared) || taken == 1) return 1;
  UnlinkAll();
  m_bDead = 1;
  if (m_Def.m_sDeathFx != 0 && g_pCharaEffectPlayer)
    g_pCharaEffectPlayer->Start(*this, m_Def.m_sDeathFx, m_Def.m_cDeathFxMode, 0);
  return 0;
}
