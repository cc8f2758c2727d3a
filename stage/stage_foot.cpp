// What the block under the hero's feet does to it: springs, a cut jump, a
// speed factor and conveyor pushes that last one frame at a time, and an
// item the block hands out once per visit.
#include "app/scene/frame_requests.h"
#include "database/item_def.h"
#include "objects/chara/chara.h"
#include "objects/chara/hero.h"
#include "objects/chara/item.h"
#include "objects/world/step_consts.h"
#include "stage/stage.h"

namespace {

constexpr int kSoundSpring = 10;

enum eFootEffect : int { FOOT_SPRING = 1, FOOT_JUMP_CUT = 2, FOOT_SPEED = 3, FOOT_PUSH_LEFT = 4, FOOT_PUSH_RIGHT = 5 };

}  // namespace

// Works in two halves: an active block starts an effect of n steps, and the same call already
// applies the first of them. While m_nFloorLeft counts down no block is read, so the effect goes
// on even if the hero leaves the block.
int cStage::ApplyFootBlock(cHero& hero) {
  if (hero.m_bFlying) return 0;
  const int n = steps::Count();
  int result = 0;
  const cBlockDef* foot = hero.m_pFootBlock;
  if (foot && hero.m_nFloorLeft <= 0 && foot->IsActive(hero.m_nPassGroup)) {
    const int value = foot->m_nSpecialX;
    hero.m_bJumpCut = foot->m_cSpecial == FOOT_JUMP_CUT ? 1 : 0;
    switch (foot->m_cSpecial) {
      case FOOT_SPRING:
        PlaySysSound(kSoundSpring);
        // Cut to a signed byte: a value of 200 would arrive as -56. The jump hold below is worked
        // out from this speed, so the speed comes first.
        hero.m_dSpeedY = hero.JumpSpeedFromHeight(static_cast<int8_t>(value));
        hero.m_bJumping = hero.m_bRising = 1;
        hero.m_bJumpArmed = 0;
        hero.m_nJumpHold = JumpFramesFromSpeed(hero.m_dSpeedY);
        if (foot->m_cItemKind != 0) result = TakeFootBlockItem(hero);
        break;
      case FOOT_SPEED:
        hero.m_nFloorKind = FOOT_SPEED;
        hero.m_dFloorFactor = value * 0.01;
        hero.m_nFloorLeft = n;
        break;
      case FOOT_PUSH_LEFT:
      case FOOT_PUSH_RIGHT:
        // The push per sub-step rides in the factor's place.
        hero.m_nFloorKind = foot->m_cSpecial;
        // With 4 sub-steps and a value of 15, each step pushes 0.375 and the 4 steps add up to
        // 1.5.
        hero.m_dFloorFactor = value * 0.1 / steps::CountD();
        hero.m_nFloorLeft = n;
        break;
      default: break;
    }
  }
  if (hero.m_nFloorLeft > 0) {
    switch (hero.m_nFloorKind) {
      case FOOT_SPEED: hero.m_dSpeedX *= hero.m_dFloorFactor; break;
      case FOOT_PUSH_LEFT:
        hero.m_dSpeedX -= hero.m_dFloorFactor;
        if (hero.m_dImpactX > 0) hero.m_dImpactX = 0;
        break;
      case FOOT_PUSH_RIGHT:
        hero.m_dSpeedX += hero.m_dFloorFactor;
        if (hero.m_dImpactX < 0) hero.m_dImpactX = 0;
        break;
      default: break;
    }
    if (--hero.m_nFloorLeft == 0) StickToGround(hero);
  }
  return result;
}

// m_nFootItemCool holds back the next item: with 4 sub-steps it is set to 240 and falls by one per
// call, starting with the call that hands the item out. At 0 the block gives again, even to a hero
// who stayed on it.
int cStage::TakeFootBlockItem(cHero& hero) {
  if (hero.m_bFlying) return 0;
  const cBlockDef* foot = hero.m_pFootBlock;
  bool setUp = false;
  if (foot && hero.m_nFootItemCool == 0 && foot->IsActive(hero.m_nPassGroup) && foot->m_cItemKind != 0) {
    if (cItemDef* def = GetItemDef(foot->m_cItemKind, foot->m_sItemIndex)) {
      cItemDef copy = *def;
      cItem item;
      item.Setup(m_nNextObjId, copy, 0);
      const int result = OnItemTaken(item, hero);
      // Leaves before the wait is set, so the counter is not started for this item.
      if (result != 0) return result;
      hero.m_nFootItemCool = steps::Count() * 60;
      setUp = true;
    }
  }
  if (hero.m_nFootItemCool > 0) {
    if (hero.m_bAirborne) {
      hero.m_nFootItemCool = 0;
    } else {
      --hero.m_nFootItemCool;
      // A newly entered block hands its item out again.
      if (foot && hero.m_pFootSeen != hero.m_pFootSeenPrev && !setUp) {
        // setUp guards a wait set in this same call; without it, entering the block would clear
        // that wait at once.
        hero.m_nFootItemCool = 0;
        StickToGround(hero);
      }
    }
  }
  return 0;
}
