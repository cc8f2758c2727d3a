// The hero touching items, and a rider carried along by what it rides.
#include "database/item_def.h"
#include "objects/chara/hero.h"
#include "objects/chara/item.h"
#include "objects/chara/npc.h"
#include "objects/flow/trigger_kinds.h"
#include "objects/world/stage_lists.h"
#include "project/global_records.h"
#include "stage/stage.h"

// Stops at the first item whose commands give a nonzero result and returns it; the items after
// that one are not looked at in this call.
int cStage::TouchItems(cHero& hero) {
  const cRectD& reach = hero.m_HitC.m_rc;
  for (auto it = g_Items.begin(); it != g_Items.end();) {
    cItem& item = *it;
    const int kind = item.m_Def.m_cPickup;
    if (!item.m_bActive || kind == ITEM_NOT_TAKEN) {
      ++it;
      continue;
    }
    if (!reach.IsCross(item.m_rcPos)) {
      // Left: an item taken on every visit may be taken again.
      if (kind == ITEM_TAKE_ALWAYS) hero.RemoveLink(item.m_nId);
      ++it;
      continue;
    }
    // Fires on each call while the hero overlaps the item, even when the link check below keeps it
    // from being taken again.
    hero.FireTrigger(TRIGGER_HIT_ITEM);
    if (kind == ITEM_TAKE_ALWAYS) {
      if (!hero.IsUnlinked(item.m_nId)) {
        ++it;
        continue;
      }
      hero.m_lLinked.push_back(item.m_nId);
    }
    const int result = OnItemTaken(item, hero);
    // The list is moved on before the result is tested, so an item taken once is gone even when
    // its result ends the walk.
    it = kind == ITEM_TAKE_ONCE ? g_Items.erase(it) : std::next(it);
    if (result != 0) return result;
  }
  return 0;
}

// The carrier's shift from m_rcRide is added to the rider's X speed but replaces its Y speed. With
// m_rcRide at left 100, the carrier at 103 and an X speed of 2, the rider gets 5.
void cStage::CarryRider(cChara& rider, cList<cNpc>& list) {
  if (rider.m_bFlying) return;
  cNpc* carrier = nullptr;
  for (cNpc& c : list)
    if (c.m_nId == rider.m_nRideId && !c.m_bErased) {
      carrier = &c;
      break;
    }
  if (!carrier) return;
  rider.m_dSpeedX += carrier->m_rcPos.m_dLeft - rider.m_rcRide.m_dLeft;
  // With Compat845D on, a carrier that neither flies nor is airborne leaves the Y speed alone.
  if (carrier->m_bFlying || !g_SystemData.Compat845D || carrier->m_bAirborne)
    rider.m_dSpeedY = carrier->m_rcPos.m_dTop - rider.m_rcRide.m_dTop;
  if (rider.m_nSide == 0) carrier->RunFlowsByTrigger(TRIGGER_RIDDEN_BY_HERO, &rider, 0);
  carrier->RunFlowsByTrigger(TRIGGER_RIDDEN, &rider, 0);
}
