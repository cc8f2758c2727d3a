// The hits of a sub-step after everything moved: shots against characters,
// bodies against bodies and shots against shots. Flows run from inside these
// walks; characters they take off are only marked (cNpcWalk) and shots they
// remove only flagged (the shot-walking flag), so no walk loses its place.
#include <algorithm>
#include <list>

#include "app/scene/frame_requests.h"
#include "database/item_def.h"
#include "objects/chara/hero.h"
#include "objects/chara/item.h"
#include "objects/chara/npc.h"
#include "objects/flow/trigger_kinds.h"
#include "objects/shot/shot.h"
#include "objects/world/stage_lists.h"
#include "project/global_records.h"
#include "project/stage_globals.h"
#include "stage/near_walk.h"
#include "stage/stage.h"

namespace {

constexpr int kSoundHit = 7;
constexpr int kSoundDefeat = 9;

// With on-screen-only hits, only objects on screen take part.
bool InPlay(const cStageObj& o) { return !g_PlayStage.m_bOnScreenOnly || o.m_bOnScreen; }

bool Present(const cChara& c) { return !c.m_bErased && InPlay(c) && c.m_bActive && !c.m_bDead; }

// A shot with power, impact or an item: its hits always count and are
// followed by invincibility.
bool Armed(const cShot& s) {
  const cEdShot& e = s.m_Settings;
  return e.m_nPower != 0 || e.m_cImpact != 0 || e.m_cItemPalette != 0;
}

bool HasHit(const cShot& s, int id) { return std::find(s.m_vHitIds.begin(), s.m_vHitIds.end(), id) != s.m_vHitIds.end(); }

// The hit lets the shot's item go to hero 0 as if it had been taken.
int HandOutItem(cStage& stage, const cShot& s) {
  if (s.m_Settings.m_cItemPalette == 0 || g_Heroes.empty()) return 0;
  const cItemDef* def = GetItemDef(s.m_Settings.m_cItemPalette, s.m_Settings.m_sItem);
  if (!def) return 0;
  cItemDef copy = *def;
  cItem item;
  item.Setup(0, copy, 0);
  return stage.OnItemTaken(item, g_Heroes.front());
}

// One shot meets one character. `spent` is set when a shot that does not
// pierce the character has made its hit. Non-zero ends the hits.
int ShotMeetsChara(cStage& stage, cShot& s, cChara& c, bool& spent) {
  const bool armed = Armed(s);
  if (armed && c.IsInvincible()) return 0;
  c.RunFlowsByTrigger(TRIGGER_HIT_SHOT, s.m_pOwner, 0);
  if (s.m_pOwner && s.m_bOwnerTrigger) s.m_pOwner->RunFlowsByTrigger(TRIGGER_ATTACK_HIT, &c, s.m_cOwnerTriggerParam);
  // A harmless shot keeps touching (no hit list) and hits only when the
  // harmless-shot switch is clear.
  if (!armed && g_SystemData.Compat763B) return 0;
  int amount = 0, impact = 0;
  const int died = c.ReceiveShotDamage(s, &amount, &impact);
  c.FireShotHitTriggers(s, amount, impact);
  if (died) {
    if (c.m_nSide == 1) PlaySysSound(kSoundDefeat);
    const int r = stage.KillChara(c);
    if (r == 1 || r == 2) return r;
  } else {
    PlaySysSound(kSoundHit);
    if (armed) c.StartInvincible();
  }
  const int pierce = c.m_Def.m_cBlockChara ? s.m_Settings.m_cPierceBlock : s.m_Settings.m_cPierce;
  if (!s.m_bShot || pierce == 1)
    s.m_vHitIds.push_back(c.m_nId);
  else
    spent = true;
  return HandOutItem(stage, s);
}

const cRectD& ShotBox(const cChara& c) { return c.m_HitB.m_rc; }
const cRectD& BodyBox(const cChara& c) { return c.m_HitA.m_rc; }
const cRectD& OwnBox(const cShot& s) { return s.m_rcPos; }

// Starts a round of the walks over the faction lists of one kind.
template <typename T>
cNearWalk<T>* BeginWalks(cNearWalk<T> (&walks)[kFactionCount], const cStage& stage, cVector<std::list<T*>>& lists,
                         const cRectD& (*boxOf)(const T&)) {
  cRectD area;  // the stage's block map
  area.m_dRight = stage.m_ScrollX.m_nMapExtent * 32.0 - 1;
  area.m_dBottom = stage.m_ScrollY.m_nMapExtent * 32.0 - 1;
  const int factions = std::min(lists.Count(), kFactionCount);
  for (int f = 0; f < factions; ++f) walks[f].Begin(lists[f], boxOf, area);
  return walks;
}

int ShotsAgainstCharas(cStage& stage) {
  const int factions = std::min({stage.m_vFactionShots.Count(), stage.m_vFactionCharas.Count(), kFactionCount});
  cNearWalk<cChara>* near = BeginWalks(stage.m_HitWalks.shotBoxes, stage, stage.m_vFactionCharas, ShotBox);
  for (int g = 0; g < factions; ++g) {
    cShotPtrList& shots = stage.m_vFactionShots[g];
    if (shots.empty()) continue;
    for (int h = 0; h < factions; ++h) {
      cCharaPtrList& charas = stage.m_vFactionCharas[h];
      if (h == g || charas.empty()) continue;
      for (cShot* s : shots) {
        if (s->m_bRemoveMark || !InPlay(*s)) continue;
        bool spent = false;
        // Only characters whose box may meet the shot's can be hit.
        const int r = near[h].Walk([s] { return s->m_rcHit; }, [&](cChara& c) {
          if (s->m_bRemoveMark) return -1;  // a flow removed it meanwhile
          if (!Present(c) || c.m_Def.m_cInvincible == 2) return 0;
          if (!c.m_HitB.m_rc.IsCross(s->m_rcHit) || HasHit(*s, c.m_nId)) return 0;
          return ShotMeetsChara(stage, *s, c, spent);
        });
        if (r > 0) return r;
        if (spent) s->m_bRemoveMark = 1;
      }
    }
  }
  return 0;
}

// The contact triggers of `victim` touched by `other`: a summoned character
// that reports to its parent makes the parent the partner and lets the
// parent's attack triggers fire.
void ContactTriggers(cChara& victim, cChara& other) {
  cChara* parent = other.m_pParent;
  if (parent && other.m_bParentReport) {
    victim.RunFlowsByTrigger(TRIGGER_HIT_CHARA, parent, 0);
    parent->RunFlowsByTrigger(TRIGGER_ATTACK_HIT, &victim, other.m_cParentFlowId);
  } else {
    victim.RunFlowsByTrigger(TRIGGER_HIT_CHARA, &other, 0);
  }
}

bool Strikes(const cChara& c) { return c.m_Def.m_nBodyPower != 0 || c.m_Def.m_cBodyImpact != 0; }

struct cBodyBlow {
  bool damaged = false;
  int died = 0, amount = 0, impact = 0;
};

// After a body blow: the defeat, or invincibility against the attacker.
int AfterBlow(cStage& stage, cChara& c, const cBodyBlow& blow, const cChara& attacker) {
  if (!blow.damaged) return 0;
  if (!blow.died) {
    c.StartInvincibleTo(attacker.m_nId);
    return 0;
  }
  if (c.m_nSide == 1) PlaySysSound(kSoundDefeat);
  const int r = stage.KillChara(c);
  return r == 1 || r == 2 ? r : 0;
}

int BodiesMeet(cStage& stage, cChara& q, cChara& s) {
  const bool qHurt = !q.IsInvincibleTo(s.m_nId);
  const bool sHurt = !s.IsInvincibleTo(q.m_nId);
  if (qHurt) ContactTriggers(q, s);
  if (sHurt) ContactTriggers(s, q);
  const bool triggersAtOnce = g_SystemData.Compat763A != 0;
  cBodyBlow qb, sb;
  if (qHurt && Strikes(s)) {
    qb.damaged = true;
    qb.died = q.ReceiveDamage(s, &qb.amount, &qb.impact);
    if (triggersAtOnce) q.FireDamageTriggers(s, qb.amount, qb.impact);
  }
  if (sHurt && Strikes(q)) {
    sb.damaged = true;
    sb.died = s.ReceiveDamage(q, &sb.amount, &sb.impact);
    if (triggersAtOnce) s.FireDamageTriggers(q, sb.amount, sb.impact);
  }
  if (!triggersAtOnce) {
    if (qb.damaged) q.FireDamageTriggers(s, qb.amount, qb.impact);
    if (sb.damaged) s.FireDamageTriggers(q, sb.amount, sb.impact);
  }
  if (qb.damaged || sb.damaged) PlaySysSound(kSoundHit);
  if (const int r = AfterBlow(stage, q, qb, s)) return r;
  return AfterBlow(stage, s, sb, q);
}

bool Bodily(const cChara& c) { return Present(c) && !c.m_Def.m_cBlockChara; }

int BodyHits(cStage& stage) {
  const int factions = std::min(stage.m_vFactionCharas.Count(), kFactionCount);
  cNearWalk<cChara>* near = BeginWalks(stage.m_HitWalks.bodies, stage, stage.m_vFactionCharas, BodyBox);
  for (int i = 0; i < factions; ++i) {
    cCharaPtrList& first = stage.m_vFactionCharas[i];
    if (first.empty()) continue;
    for (int j = i + 1; j < factions; ++j) {
      cCharaPtrList& second = stage.m_vFactionCharas[j];
      if (second.empty()) continue;
      for (cChara* q : first) {
        // A body out of play meets nothing (each meeting asks again: one may
        // take q out of play).
        if (!Bodily(*q)) continue;
        // Only characters whose body may meet q's can be struck.
        if (const int r = near[j].Walk([q] { return q->m_HitA.m_rc; }, [&](cChara& s) {
              if (!Bodily(*q) || !Bodily(s) || !q->m_HitA.m_rc.IsCross(s.m_HitA.m_rc)) return 0;
              return BodiesMeet(stage, *q, s);
            }))
          return r;
      }
    }
  }
  return 0;
}

// Shots that take part in collisions: the weaker one goes, equal ones both
// go, and a shot without the flag destroys a flagged one and flies on.
void ShotsAgainstShots(cStage& stage) {
  const int factions = std::min(stage.m_vFactionShots.Count(), kFactionCount);
  cNearWalk<cShot>* near = BeginWalks(stage.m_HitWalks.shots, stage, stage.m_vFactionShots, OwnBox);
  for (int i = 0; i < factions; ++i) {
    cShotPtrList& first = stage.m_vFactionShots[i];
    for (int j = i + 1; j < factions && !first.empty(); ++j) {
      cShotPtrList& second = stage.m_vFactionShots[j];
      if (second.empty()) continue;
      for (cShot* a : first) {
        if (a->m_bRemoveMark) continue;
        bool aGoes = false;
        // Only shots whose box may meet a's can collide with it.
        near[j].Walk([a] { return a->m_rcPos; }, [&](cShot& b) {
          if (b.m_bRemoveMark) return 0;
          const bool aClash = a->m_Settings.m_cClash != 0, bClash = b.m_Settings.m_cClash != 0;
          if ((!aClash && !bClash) || !a->m_rcPos.IsCross(b.m_rcPos)) return 0;
          bool bGoes = false;
          if (aClash && bClash) {
            const int pa = a->m_Settings.m_cClashPower, pb = b.m_Settings.m_cClashPower;
            aGoes = aGoes || pa <= pb;
            bGoes = pb <= pa;
          } else {
            aGoes = aGoes || aClash;
            bGoes = bClash;
          }
          if (bGoes) b.m_bRemoveMark = 1;
          return 0;
        });
        if (aGoes) a->m_bRemoveMark = 1;
      }
    }
  }
}

}  // namespace

void cStage::RemoveMarkedShots() {
  if (m_bWalkingShots) return;  // the shot walk under way takes them out
  for (auto it = m_lShots.begin(); it != m_lShots.end();) it = it->m_bRemoveMark ? RemoveShot(it) : std::next(it);
}

int cStage::CheckHits() {
  // However the hits end, the busy flag falls and the shot lists are walked
  // no longer; shots removed by an early end go with the next shot walk.
  struct cScope {
    cStage& stage;
    int32_t walking;
    explicit cScope(cStage& s) : stage(s), walking(s.m_bWalkingShots) { stage.m_bHitsBusy = 1; }
    ~cScope() {
      stage.m_bWalkingShots = walking;
      stage.m_bHitsBusy = 0;
    }
  } scope(*this);
  cNpcWalk walk(*this);

  m_bWalkingShots = 1;
  const bool shotStep = g_PlayStage.m_nShotHitLevel == 0 || m_vShotHitMask.At(m_nSubStep - 1) != 0;
  if (shotStep)
    if (const int r = ShotsAgainstCharas(*this)) return r;
  m_bWalkingShots = scope.walking;
  RemoveMarkedShots();

  if (const int r = BodyHits(*this)) return r;

  m_bWalkingShots = 1;
  ShotsAgainstShots(*this);
  m_bWalkingShots = scope.walking;
  RemoveMarkedShots();
  return 0;
}

int cStage::KillChara(cChara& chara) {
  if (chara.m_nSide == 0) return 2;
  if (chara.m_bDead) return 0;
  return chara.Die();
}
