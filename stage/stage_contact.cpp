// Contact of characters with the block map during a movement sub-step: the
// sides with their pushes, triggers and deadly contacts, the ground snap and
// the hero's view limits. Results: 0, or 2 when the contact kills.
#include "objects/chara/hero.h"
#include "objects/flow/trigger_kinds.h"
#include "objects/world/obj_math.h"
#include "objects/world/stage_lists.h"
#include "objects/world/step_consts.h"
#include "project/global_records.h"
#include "project/stage_globals.h"
#include "stage/stage.h"
#include "stage/stage_contact.h"

using objmath::TruncToInt;
using namespace stage_contact;

namespace {

constexpr int kStepOuts = 15;      // 0.1-pixel steps out of a wall at most
constexpr double kStepOut = 0.1;

// The side walls: which edge is probed and how the push moves the box.
enum eSide { SIDE_LEFT = 0, SIDE_RIGHT = 1 };

void FireWallTriggers(cChara& chara, int side) {
  chara.m_nLastBlockSide = side;
  chara.FireTrigger(TRIGGER_HIT_BLOCK);
  chara.FireTrigger(TRIGGER_BLOCK_LEFT_OR_RIGHT);
  chara.FireTrigger(side == SIDE_LEFT ? TRIGGER_BLOCK_LEFT : TRIGGER_BLOCK_RIGHT);
}

// Moves the box out of a wall met on `side`; `deadly` is a "kills the hero"
// block that stops a character of the other side (no fine step-out).
void PushOutOfWall(cChara& chara, int side, bool deadly) {
  const bool exact = g_SystemData.Compat912 != 0;
  double& left = chara.m_rcPos.m_dLeft;
  if (side == SIDE_LEFT) {
    chara.m_bPushedL = 1;
    chara.m_dPushSpeedL = 0;
    const int x = TruncToInt(left);
    left = x + 32 - (x & 31);
  } else {
    chara.m_bPushedR = 1;
    chara.m_dPushSpeedR = 0;
    left -= TruncToInt(chara.m_rcPos.m_dRight) & 31;
    if (exact || deadly) left -= 1;
  }
  chara.RefreshRectX();
  if (!exact && !deadly) {
    const double step = side == SIDE_LEFT ? kStepOut : -kStepOut;
    for (int i = 0; i < kStepOuts && chara.HitsBlockAtCorners(); ++i) {
      left += step;
      chara.RefreshRectX();
    }
  }
  chara.m_dImpactX = 0;
  chara.RefreshRectX();
  FireWallTriggers(chara, side);
}

int CollideWall(cStage& stage, cChara& chara, int side) {
  const int x = TruncToInt(side == SIDE_LEFT ? chara.m_rcPos.m_dLeft : chara.m_rcPos.m_dRight);
  const int cell = stage.ProbeBlockLine(chara, x, TruncToInt(chara.m_rcPos.m_dTop), x,
                                        TruncToInt(chara.m_rcPos.m_dBottom));
  const int v = CellValue(cell, chara.m_nPassGroup);
  if (v == 0) return 0;
  if (v == 1) {
    if (DiesOnBlocks(chara)) return 2;
    PushOutOfWall(chara, side, false);
    return 0;
  }
  if (chara.m_nSide == 0 || DiesOnBlocks(chara)) return 2;
  PushOutOfWall(chara, side, true);
  return 0;
}

// Landing may happen while rising only with the switch or for a flyer.
bool MayLand(const cChara& chara) {
  return g_SystemData.Compat677 || chara.m_bFlying || chara.m_dSpeedY >= 0;
}

// The block under the feet on a solid landing cell; v is its contact value.
void SetFootBlock(cStage& stage, cChara& chara, int cell, int v) {
  chara.m_pFootBlock = stage.BlockCell(cell);
  if (v == 1 && chara.m_nSide == 0) chara.m_pFootBlock = stage.BlockCell(stage.ProbeFeet(chara));
  chara.m_pFootSeen = chara.m_pFootBlock;
}

int BottomCell(cStage& stage, cChara& chara) {
  const int y = TruncToInt(chara.m_rcPos.m_dBottom);
  return stage.ProbeBlockLine(chara, TruncToInt(chara.m_rcPos.m_dLeft), y, TruncToInt(chara.m_rcPos.m_dRight), y);
}

}  // namespace

namespace {

// Two sides of one axis in the given order: 2 as soon as one is deadly (the
// second side is then not met), else 0.
int BothSides(cStage& stage, cChara& chara, int (cStage::*first)(cChara&), int (cStage::*second)(cChara&)) {
  if ((stage.*first)(chara) == 2) return 2;
  return (stage.*second)(chara) == 2 ? 2 : 0;
}

}  // namespace

int cStage::CollideBlockLeft(cChara& chara) { return CollideWall(*this, chara, SIDE_LEFT); }
int cStage::CollideBlockRight(cChara& chara) { return CollideWall(*this, chara, SIDE_RIGHT); }

int cStage::CollideBlocksX(cChara& chara) {
  if (PassesBlocks(chara)) return 0;
  const bool rightFirst = (chara.m_bFlying && !DiesOnBlocks(chara)) || chara.m_dSpeedX > 0;
  return rightFirst ? BothSides(*this, chara, &cStage::CollideBlockRight, &cStage::CollideBlockLeft)
                    : BothSides(*this, chara, &cStage::CollideBlockLeft, &cStage::CollideBlockRight);
}

int cStage::CollideBlocksXRightFirst(cChara& chara) {
  if (PassesBlocks(chara)) return 0;
  const int right = CollideBlockRight(chara);
  const int left = CollideBlockLeft(chara);
  return right == 2 || left == 2 ? 2 : 0;
}

int cStage::CollideBlockTop(cChara& chara) {
  if (PassesBlocks(chara)) return 0;
  const int y = TruncToInt(chara.m_rcPos.m_dTop);
  const int cell = ProbeBlockLine(chara, TruncToInt(chara.m_rcPos.m_dLeft), y, TruncToInt(chara.m_rcPos.m_dRight), y);
  const int v = CellValue(cell, chara.m_nPassGroup);
  if (v == 2 && chara.m_nSide == 0) return 2;
  if (v == 0) return 0;
  if (DiesOnBlocks(chara)) return 2;
  chara.OnHitCeiling();
  return 0;
}

int cStage::CollideBlockBottom(cChara& chara) {
  if (PassesBlocks(chara)) return 0;
  const int cell = BottomCell(*this, chara);
  chara.m_pFootBlock = BlockCell(cell);
  const int v = CellValue(cell, chara.m_nPassGroup);
  if (v == 0) {
    chara.m_pFootBlock = nullptr;
    if (++chara.m_nAirTimer >= g_PlayStage.m_nAirSteps) {
      if (chara.m_nSide == 0) {
        if (chara.m_pRide) return 0;
        if (!g_Heroes.empty()) g_Heroes.front().m_bJumpArmed = 1;
      }
      chara.m_bAirborne = 1;
    }
    return 0;
  }
  if (v == 1) {
    if (DiesOnBlocks(chara)) return 2;
  } else {
    chara.m_pFootSeen = chara.m_pFootBlock;
    if (chara.m_nSide == 0 || DiesOnBlocks(chara)) return 2;
  }
  if (MayLand(chara)) {
    SetFootBlock(*this, chara, cell, v);
    chara.OnLand();
  }
  return 0;
}

int cStage::CollideBlocksY(cChara& chara) {
  if (PassesBlocks(chara)) return 0;
  chara.m_pFootBlock = nullptr;
  const bool bottomFirst = (chara.m_bFlying && !DiesOnBlocks(chara)) || chara.m_dSpeedY > 0;
  return bottomFirst ? BothSides(*this, chara, &cStage::CollideBlockBottom, &cStage::CollideBlockTop)
                     : BothSides(*this, chara, &cStage::CollideBlockTop, &cStage::CollideBlockBottom);
}

int cStage::CollideBlocksYFeetFirst(cChara& chara) {
  if (PassesBlocks(chara)) return 0;
  const int cell = BottomCell(*this, chara);
  const int v = CellValue(cell, chara.m_nPassGroup);
  if (v != 0) {
    if (DiesOnBlocks(chara) || (v == 2 && chara.m_nSide == 0)) return 2;
    if (MayLand(chara)) {
      SetFootBlock(*this, chara, cell, v);
      chara.OnLand();
    } else if (v == 1) {
      return 0;
    }
  }
  return CollideBlockTop(chara);
}

void cStage::StickToGround(cChara& chara) {
  if (PassesBlocks(chara)) return;
  if (g_SystemData.Compat793) {
    if (chara.m_dSpeedY >= 0) chara.m_dSpeedY += 1;
    return;
  }
  const double m = steps::CountD();
  if (chara.m_dSpeedY < 0 || chara.m_dSpeedY > 1 / m || chara.m_pRide || chara.m_bAirborne) return;
  const int y = TruncToInt(chara.m_rcPos.m_dBottom) + 4;
  const int x0 = TruncToInt(chara.m_rcPos.m_dLeft + chara.m_dSpeedX);
  const int x1 = TruncToInt(chara.m_rcPos.m_dRight + chara.m_dSpeedX);
  if (CellValue(ProbeBlockLine(chara, x0, y, x1, y), chara.m_nPassGroup) != 0) chara.m_dSpeedY = 7 / m;
}

namespace {

// One axis of keeping the hero in view: its screen box's low and high edges,
// its body's low side and length, the push flags of both sides, and the
// refresh of its boxes along the axis.
struct cViewSides {
  int32_t cRectI::*screenLow;
  int32_t cRectI::*screenHigh;
  double cRectD::*bodyLow;
  int32_t cHero::*length;
  int32_t cHero::*pushedLow;
  double cHero::*pushSpeedLow;
  int32_t cHero::*pushedHigh;
  void (cHero::*refresh)();
  bool fallsOut;  // a hero that does not fly leaves the view past the high edge (2)
};

constexpr cViewSides kViewX{&cRectI::m_nLeft,     &cRectI::m_nRight,       &cRectD::m_dLeft,
                            &cHero::m_nW,         &cHero::m_bPushedL,      &cHero::m_dPushSpeedL,
                            &cHero::m_bPushedR,   &cHero::RefreshRectX,    false};
constexpr cViewSides kViewY{&cRectI::m_nTop,      &cRectI::m_nBottom,      &cRectD::m_dTop,
                            &cHero::m_nH,         &cHero::m_bPushedT,      &cHero::m_dPushSpeedT,
                            &cHero::m_bPushedB,   &cHero::RefreshRectY,    true};

// Puts the hero back inside the view of an automatic axis (or, flying, of any
// axis), pushed from the edge it crossed.
int KeepHeroInView(cHero& hero, const cScrollAxis& scroll, const cViewSides& s) {
  if (!scroll.m_bAuto && !hero.m_bFlying) return 0;
  hero.UpdateScreenRect();
  const double view = scroll.m_dPos;
  if (hero.m_rcScreen.*s.screenLow < 0) {
    hero.m_rcPos.*s.bodyLow = view;
    hero.*s.pushedLow = 1;
    hero.*s.pushSpeedLow = 0;
  } else if (hero.m_rcScreen.*s.screenHigh >= scroll.m_nViewSize) {
    if (s.fallsOut && !hero.m_bFlying) return 2;
    hero.m_rcPos.*s.bodyLow = view + scroll.m_nViewSize - hero.*s.length - 1;
    hero.*s.pushedHigh = 1;
  } else {
    return 0;
  }
  (hero.*s.refresh)();
  return 0;
}

}  // namespace

int cStage::KeepHeroInViewX(cHero& hero) { return KeepHeroInView(hero, m_ScrollX, kViewX); }

int cStage::KeepHeroInViewY(cHero& hero) { return KeepHeroInView(hero, m_ScrollY, kViewY); }
