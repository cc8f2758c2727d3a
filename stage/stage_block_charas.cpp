// Contact of a character with the block characters after it moved: landing
// on them and riding, head and side contacts, being carried up, squeezed and
// stepped out of walls; the push-out along one axis.
#include "objects/chara/hero.h"
#include "objects/chara/npc.h"
#include "objects/flow/trigger_kinds.h"
#include "objects/world/stage_lists.h"
#include "objects/world/step_consts.h"
#include "project/global_records.h"
#include "stage/stage.h"
#include "stage/stage_contact.h"

using stage_contact::PassesBlocks;

namespace {

// At 0.1 pixel a try, 15 tries move a character by at most 1.5 pixels for one side.
constexpr int kStepOutTries = 15;
constexpr double kStepOut = 0.1;

bool Counts(const cNpc& k, const cChara& c) {
  return &k != &c && k.m_Def.m_cBlockChara && k.m_bActive && !k.m_bDead && !k.m_bErased;
}

cRectD Box(double l, double t, double r, double b) {
  cRectD box;
  box.m_dLeft = l;
  box.m_dTop = t;
  box.m_dRight = r;
  box.m_dBottom = b;
  return box;
}

// Lines and columns of a box that a block character may meet.
cRectD TopLine(const cRectD& r) { return Box(r.m_dLeft + 1, r.m_dTop, r.m_dRight - 1, r.m_dTop); }
cRectD BottomLine(const cRectD& r) { return Box(r.m_dLeft + 1, r.m_dBottom, r.m_dRight - 1, r.m_dBottom); }
cRectD LeftColumn(const cRectD& r) { return Box(r.m_dLeft, r.m_dTop + 1, r.m_dLeft, r.m_dBottom - 1); }
cRectD RightColumn(const cRectD& r) { return Box(r.m_dRight, r.m_dTop + 1, r.m_dRight, r.m_dBottom - 1); }

// How far box a of the character and box b of a block character overlap.
struct cExtent {
  double w, h;
};
// Edges are inclusive, hence the + 1: a from 0 to 31 and b from 20 to 51 give 31 - 20 + 1 = 12.
// The span runs from the later starting edge to the far edge of the other box, so a b lying inside
// a counts as more than its own width: b from 10 to 15 gives 22.
cExtent Overlap(const cRectD& a, const cRectD& b) {
  return {b.m_dLeft > a.m_dLeft ? a.m_dRight - b.m_dLeft + 1 : b.m_dRight - a.m_dLeft + 1,
          b.m_dTop > a.m_dTop ? a.m_dBottom - b.m_dTop + 1 : b.m_dBottom - a.m_dTop + 1};
}

// A position candidate and the block character that set it.
struct cCand {
  // A null k means that no candidate was kept and v has no meaning. On equal values the block
  // character met earlier in the list stays.
  const cNpc* k = nullptr;
  double v = 0;
  explicit operator bool() const { return k != nullptr; }
  void KeepLeast(const cNpc& by, double value) {
    if (!k || value < v) k = &by, v = value;
  }
  void KeepGreatest(const cNpc& by, double value) {
    if (!k || value > v) k = &by, v = value;
  }
};

void Bump(cChara& c, const cNpc& by) {
  c.m_bBumped = 1;
  c.m_nBumpId = by.m_nId;
  c.m_dBumpX = by.m_rcPos.m_dLeft;
}

void SetLeft(cChara& c, double left) {
  c.m_rcPos.m_dLeft = left;
  c.RefreshRectX();
}
void SetTop(cChara& c, double top) {
  c.m_rcPos.m_dTop = top;
  c.RefreshRectY();
}

// A sideways push sets the bump unless it comes from the ridden character.
void ApplySide(cChara& c, const cCand& cand) {
  c.m_dImpactX = 0;
  if (!c.m_pRide || c.m_pRide != cand.k) Bump(c, *cand.k);
  SetLeft(c, cand.v);
}

// Dead or inactive characters are still found; just erased ones are passed over.
cNpc* FindById(int id) {
  for (cNpc& k : g_Npcs)
    if (!k.m_bErased && k.m_nId == id) return &k;
  return nullptr;
}

// The ride ends as when the ground is lost: a bump against the ridden one.
void EndRide(cChara& c) {
  // The bump fields are written after the reset, so their values stand whatever the reset did to
  // them. A ridden character that is gone leaves -1 and 0.
  const cNpc* k = FindById(c.m_nRideId);
  c.ResetVerticalContact(true);
  c.m_nBumpId = k ? k->m_nId : -1;
  c.m_dBumpX = k ? k->m_rcPos.m_dLeft : 0;
}

void ClearHeroJumpCut() {
  if (!g_Heroes.empty()) g_Heroes.front().m_bJumpCut = 0;
}

// The step-out of walls after a push: back towards the pushing side while a
// block of the map lies under a corner.
void StepOut(cChara& c, bool fromLeft, bool fromRight, bool fromAbove, bool fromBelow) {
  const struct {
    bool on;
    bool vertical;
    double step;
  } sides[] = {{fromLeft, false, -kStepOut}, {fromRight, false, kStepOut}, {fromAbove, true, -kStepOut},
               {fromBelow, true, kStepOut}};
  // The sides are taken in table order, and each one starts from the position the one before it
  // left. The corner test runs before each step, so a character already clear of the map does not
  // move.
  for (const auto& s : sides) {
    if (!s.on) continue;
    for (int i = 0; i < kStepOutTries && c.HitsBlockAtCorners(); ++i) {
      if (s.vertical)
        SetTop(c, c.m_rcPos.m_dTop + s.step);
      else
        SetLeft(c, c.m_rcPos.m_dLeft + s.step);
    }
  }
}

}  // namespace

namespace {

// A block character, other than the one with ignoreId, over the box.
bool BlockCharaOver(cStage& stage, const cChara& c, const cRectD& box, int ignoreId) {
  for (const cNpc* pk : stage.BlockCharas())
    if (const cNpc& k = *pk; Counts(k, c) && k.m_nId != c.m_nId && k.m_nId != ignoreId && k.m_rcPos.IsCross(box)) return true;
  return false;
}

}  // namespace

int cStage::IsBlockCharaAt(cChara& chara, int ignoreId) {
  if (PassesBlocks(chara)) return 0;
  return BlockCharaOver(*this, chara, chara.m_rcPos, ignoreId) ? 1 : 0;
}

// Gathers the tightest position for each side first and moves the character afterwards, so that
// all block characters are tested against the same box. A block bottom at 99 asks for a top of
// 100; a block top at 100 asks a character 32 high for a top of 68. With candidates on both sides
// the second is written last and wins.
void cStage::PushOutOfBlockCharas(cChara& chara, int vertical) {
  if (PassesBlocks(chara)) return;
  cCand first, second;  // top and bottom, or left and right
  for (cNpc* pk : BlockCharas()) {
    cNpc& k = *pk;
    if (!Counts(k, chara) || !k.m_rcPos.IsCross(chara.m_rcPos)) continue;
    const cRectD& r = chara.m_rcPos;
    if (vertical) {
      if (k.m_rcPos.IsCross(TopLine(r))) {
        chara.SetPushedT(k);
        first.KeepGreatest(k, k.m_rcPos.m_dBottom + 1);
      }
      if (k.m_rcPos.IsCross(BottomLine(r))) {
        chara.SetPushedB(k);
        second.KeepLeast(k, k.m_rcPos.m_dTop - chara.m_nH);
      }
    } else {
      if (k.m_rcPos.IsCross(LeftColumn(r))) {
        chara.SetPushedL(k);
        first.KeepGreatest(k, k.m_rcPos.m_dRight + 1);
      }
      if (k.m_rcPos.IsCross(RightColumn(r))) {
        chara.SetPushedR(k);
        second.KeepLeast(k, k.m_rcPos.m_dLeft - chara.m_nW);
      }
    }
  }
  for (const cCand* cand : {&first, &second}) {
    if (!*cand) continue;
    if (vertical) {
      SetTop(chara, cand->v);
    } else {
      // The ridden character gives no bump, as in ApplySide, but m_dImpactX keeps its value here.
      if (!chara.m_pRide || chara.m_pRide != cand->k) Bump(chara, *cand->k);
      SetLeft(chara, cand->v);
    }
  }
}

namespace {

// A flyer that collides with blocks (mode 1) is pushed out of block
// characters; one that dies on them (mode 2) dies on any push.
int CollideFlyer(cStage& stage, cChara& c) {
  cCand top, bottom, left, right;
  bool contact = false;
  for (cNpc* pk : stage.BlockCharas()) {
    cNpc& k = *pk;
    if (!Counts(k, c) || !k.m_rcPos.IsCross(c.m_rcPos)) continue;
    contact = true;
    const cRectD& r = c.m_rcPos;
    const cExtent e = Overlap(r, k.m_rcPos);
    // The shorter overlap tells the axis of contact. A flyer at x 0 to 31, y 0 to 31 against a
    // block at x 4 to 35, y 28 to 59 overlaps by 28 by 4, so this is a contact from below. Equal
    // extents count as sideways.
    if (e.w > e.h) {
      if (k.m_rcPos.IsCross(TopLine(r))) {
        c.SetPushedT(k);
        top.KeepGreatest(k, k.m_rcPos.m_dBottom + 1);
      }
      if (k.m_rcPos.IsCross(BottomLine(r))) {
        c.SetPushedB(k);
        bottom.KeepLeast(k, k.m_rcPos.m_dTop - c.m_nH);
      }
    } else {
      if (k.m_rcPos.IsCross(LeftColumn(r))) {
        c.SetPushedL(k);
        left.KeepGreatest(k, k.m_rcPos.m_dRight + 1);
      }
      if (k.m_rcPos.IsCross(RightColumn(r))) {
        c.SetPushedR(k);
        right.KeepLeast(k, k.m_rcPos.m_dLeft - c.m_nW);
      }
    }
  }
  // Fires once however many block characters overlap, and before the deadly test, so a flyer about
  // to die fires it too.
  if (contact) c.FireTrigger(TRIGGER_HIT_BLOCK_CHARA);
  // An overlap that met none of the tested edge lines leaves no candidate and does not kill.
  if (stage_contact::DiesOnBlocks(c)) return top || bottom || left || right ? 2 : 0;
  // A pusher moving away from a character that does not follow it does not
  // drag it along: the character is pushed out on the other axis instead.
  if (left) {
    c.m_dImpactX = 0;
    // Example: a pusher on the left with speed -2 and a flyer at speed 0. The left push is
    // withdrawn and the flyer is moved along Y instead.
    if (left.k->m_dSpeedX < 0 && !(c.m_dSpeedX < 0)) {
      c.m_bPushedL = 0;
      stage.PushOutOfBlockCharas(c, 1);
    } else {
      Bump(c, *left.k);
      SetLeft(c, left.v);
    }
  }
  if (right) {
    c.m_dImpactX = 0;
    if (right.k->m_dSpeedX > 0 && !(c.m_dSpeedX > 0)) {
      c.m_bPushedR = 0;
      stage.PushOutOfBlockCharas(c, 1);
    } else {
      Bump(c, *right.k);
      SetLeft(c, right.v);
    }
  }
  // The Y candidates rest on the block characters' boxes and the flyer's height, so a sideways
  // move made above does not make them stale.
  if (top) {
    c.m_dImpactY = 0;
    if (top.k->m_dSpeedY < 0 && !(c.m_dSpeedY < 0)) {
      c.m_bPushedT = 0;
      stage.PushOutOfBlockCharas(c, 0);
    } else {
      SetTop(c, top.v);
    }
  }
  if (bottom) {
    c.m_dImpactY = 0;
    if (bottom.k->m_dSpeedY > 0 && !(c.m_dSpeedY > 0)) {
      c.m_bPushedB = 0;
      stage.PushOutOfBlockCharas(c, 0);
    } else {
      SetTop(c, bottom.v);
    }
  }
  return 0;
}

// Carried up by the first block character over the upper half the
// character had at the start: it takes that one's vertical speed and goes
// right under it.
void CarryUp(cStage& stage, cChara& c, const cRectD& upperAtStart, bool pushedByDescent) {
  for (cNpc* pk : stage.BlockCharas()) {
    cNpc& k = *pk;
    // Tests the box from the start of the contact, since the side pushes may have moved the
    // character since.
    if (!Counts(k, c) || !k.m_rcPos.IsCross(upperAtStart)) continue;
    c.m_dImpactY = 0;
    c.m_bJumping = c.m_bRising = c.m_bCeilingHit = 1;
    if (!g_SystemData.Compat808) c.ClearKnockY();
    c.m_dSpeedY = k.m_dSpeedY;
    SetTop(c, k.m_rcPos.m_dBottom + 1);
    // Clears both side pushes, or the squeeze test at the end of CollideBlockCharas would kill a
    // character that is being carried.
    c.m_bPushedL = c.m_bPushedR = 0;
    // A descending carrier counts as a push from above, which together with a push from below is a
    // squeeze.
    if (pushedByDescent && k.m_dSpeedY > 0) c.SetPushedT(k);
    return;
  }
}

}  // namespace

// Works in three stages: classify the contact with each block character, apply the gathered
// candidates, then settle squeezing, step-out and the ride. Returns 2 when the character dies,
// else 0. The character is not repositioned here until the loop is over, so the contacts do not
// depend on a half-done push.
int cStage::CollideBlockCharas(cChara& c) {
  if (PassesBlocks(c)) return 0;
  if (c.m_bFlying) return CollideFlyer(*this, c);

  const double m = steps::CountD();
  const double left0 = c.m_rcPos.m_dLeft;
  const cRectD box0 = c.m_rcPos;
  // r is a reference and follows later moves, while box0, upper0, feet and sweep are copies that
  // keep the starting position.
  const cRectD& r = c.m_rcPos;
  const cRectD& prev = c.m_rcPrev;
  const cRectD upper0 = Box(r.m_dLeft, r.m_dTop, r.m_dRight, r.m_dTop + c.m_nH / 2);
  const cRectD feet = Box(r.m_dLeft + 1, r.m_dBottom - c.m_nH / 3, r.m_dRight - 1, r.m_dBottom);
  // The former columns over the present rows: meeting a block character here means that the
  // vertical move alone would have led to it, which tells a landing or head contact from a side
  // contact.
  const cRectD sweep = Box(prev.m_dLeft, r.m_dTop, prev.m_dRight, r.m_dBottom);
  const bool exactLanding = g_SystemData.Compat839 == 0;

  cCand land, head, left, right;
  bool contact = false;
  for (cNpc* pk : BlockCharas()) {
    cNpc& k = *pk;
    if (!Counts(k, c) || !k.m_rcPos.IsCross(r)) continue;
    contact = true;
    const cRectD& kb = k.m_rcPos;
    const cRectD& kp = k.m_rcPrev;
    enum { NONE, LAND, HEAD, SIDE_L, SIDE_R, SIDES } kind = NONE;
    if (kb.IsCross(upper0)) {
      // Example of a head contact: an upper half of x 0 to 31, y 0 to 16 under a block at x 0 to
      // 31, y -28 to 3 overlaps by 32 by 4, and 28 is well over 0.4 / m.
      const cExtent e = Overlap(upper0, kb);
      // A fast fall can sink so deep that the block reaches the upper half, and still be a landing
      // if the character was above it before. With m at 4 the speed must exceed 0.5.
      if (c.m_dSpeedY > 2 / m && sweep.IsCross(kp) && prev.m_dTop < kp.m_dTop &&
          (!exactLanding || prev.m_dBottom < kp.m_dBottom))
        kind = LAND;
      else if (e.w - e.h > 0.4 / m && r.m_dBottom > kb.m_dBottom && (!exactLanding || r.m_dTop > kb.m_dTop))
        kind = HEAD;
      else if (sweep.IsCross(kp) && prev.m_dTop > kp.m_dTop && !prev.IsCross(kb))
        kind = HEAD;
      else {
        // The upper half's edge columns, the side of travel first; the
        // first one met decides.
        const cRectD colL = Box(r.m_dLeft, r.m_dTop, r.m_dLeft, r.m_dTop + c.m_nH / 2);
        const cRectD colR = Box(r.m_dRight, r.m_dTop, r.m_dRight, r.m_dTop + c.m_nH / 2);
        // A character with no sideways speed has its right column tried first.
        const bool leftFirst = c.m_dSpeedX < 0;
        const cRectD& a = leftFirst ? colL : colR;
        const cRectD& b = leftFirst ? colR : colL;
        if (kb.IsCross(a))
          kind = leftFirst ? SIDE_L : SIDE_R;
        else if (kb.IsCross(b))
          kind = leftFirst ? SIDE_R : SIDE_L;
      }
    } else {
      // The block stays below the upper half here. A taller overlap is a side contact; otherwise
      // it is a landing, provided the block meets the lowest third of the body.
      const cExtent e = Overlap(r, kb);
      if (e.h > e.w) {
        const bool meetsR = kb.IsCross(Box(r.m_dRight, r.m_dTop, r.m_dRight, r.m_dBottom));
        const bool meetsL = kb.IsCross(Box(r.m_dLeft, r.m_dTop, r.m_dLeft, r.m_dBottom));
        kind = meetsR && meetsL ? SIDES : (meetsR ? SIDE_R : (meetsL ? SIDE_L : NONE));
      } else if (kb.IsCross(feet)) {
        kind = LAND;
      }
    }
    if (kind == SIDE_R || kind == SIDES) {
      c.SetPushedR(k);
      // Side pushes leave half a pixel more room than PushOutOfBlockCharas: a block's left edge at
      // 100 puts a character 32 wide at 67.5, not 68.
      right.KeepLeast(k, kb.m_dLeft - c.m_nW - 0.5);
    }
    if (kind == SIDE_L || kind == SIDES) {
      c.SetPushedL(k);
      left.KeepGreatest(k, kb.m_dRight + 1.5);
    }
    if (kind == LAND) {
      // A resting or sinking block does not count as a push from below, so standing on it under a
      // head contact is no squeeze by itself.
      if (k.m_dSpeedY < 0) c.SetPushedB(k);
      const double top = kb.m_dTop - c.m_nH;
      // The highest block wins. KeepLeast makes the same test, but it is repeated here so that the
      // ride id and box change together with the candidate.
      if (!land || top < land.v) {
        land.KeepLeast(k, top);
        c.m_nRideId = k.m_nId;
        c.m_rcRide = kb;
      }
    }
    if (kind == HEAD) {
      if (k.m_dSpeedY > 0) c.SetPushedT(k);
      head.KeepGreatest(k, kb.m_dBottom + 1);
      // A rider moving up into a head contact counts as pushed from below as well, so a descending
      // block above it squeezes it.
      if (c.m_pRide && c.m_dSpeedY < 0) c.SetPushedB(k);
    }
  }

  bool appliedL = false, appliedR = false, appliedHead = false, landed = false;
  auto applySides = [&] {
    if (left) ApplySide(c, left), appliedL = true;
    if (right) ApplySide(c, right), appliedR = true;
  };
  if (head && !land) {
    const cNpc& k = *head.k;
    bool drop = false;
    // A head contact with a rising block is dropped if taking the new top would not fit: the box
    // from head.v down to the present bottom must be free of other block characters.
    if (k.m_dSpeedY < 0)
      drop = c.CornerBlockHasAttr() || BlockCharaOver(*this, c, Box(r.m_dLeft, head.v, r.m_dRight, r.m_dBottom), k.m_nId);
    if (!drop) {
      c.m_bJumping = c.m_bRising = c.m_bCeilingHit = 1;
      c.m_dImpactY = 0;
      if (!g_SystemData.Compat808) c.ClearKnockY();
      c.m_dSpeedY = k.m_dSpeedY;
      SetTop(c, head.v);
      appliedHead = true;
      // Going under the block lowers the feet, possibly into the map, so the map contact along Y
      // is taken again.
      CollideBlocksYFeetFirst(c);
    }
    applySides();
    if (left && right) {
      // Pushed from both sides, neither position is right, so the starting one comes back before
      // the carry.
      SetLeft(c, left0);
      CarryUp(*this, c, upper0, true);
    }
  } else if (left && right) {
    if (land) {
      // The side flags stay set in this case for the squeeze test below.
      applySides();
    } else {
      CarryUp(*this, c, upper0, false);
      c.m_bPushedL = c.m_bPushedR = 0;
    }
  } else {
    if (land) {
      const cNpc& k = *land.k;
      // A sinking block must not pull a character down into the map, so the ride is given up once
      // a corner is in a block.
      if (k.m_dSpeedY > 0 && c.HitsBlockAtCorners()) {
        c.m_pRide = nullptr;
      } else {
        c.m_dImpactY = 0;
        // The ridden triggers fire when a ride begins, not again on later steps of the same ride.
        if (!c.m_pRide) {
          cNpc& ridden = const_cast<cNpc&>(k);
          c.m_pRide = &ridden;
          if (c.m_nSide == 0) ridden.FireTrigger(TRIGGER_RIDDEN_BY_HERO, &c);
          ridden.FireTrigger(TRIGGER_RIDDEN, &c);
        }
        SetTop(c, land.v);
        c.m_dSpeedY = 0;
        c.m_nAirTimer = c.m_bJumping = c.m_bRising = c.m_bAirborne = c.m_bKnocked = 0;
        if (c.m_nSide == 1) c.m_bCeilingHit = 0;
        if (c.m_nSide == 0) ClearHeroJumpCut();
        landed = true;
      }
    }
    applySides();
  }

  if (contact || c.m_pRide) {
    c.FireTrigger(TRIGGER_HIT_BLOCK_CHARA);
    if (c.m_pRide) {
      if (c.m_nSide == 0) ClearHeroJumpCut();
      c.FireTrigger(TRIGGER_ON_BLOCK_CHARA);
    }
  }

  // Squeezed between pushers on one axis or boxed in by block characters.
  if ((c.m_bPushedL && c.m_bPushedR) || (c.m_bPushedT && c.m_bPushedB) || IsBoxedByBlockCharas(c, box0)) return 2;

  // The push flags can also come from map walls, while the applied values tell just the moves made
  // here. A landing on a resting block sets landed without a push from below.
  if (g_SystemData.Compat818A)
    StepOut(c, c.m_bPushedL, c.m_bPushedR, c.m_bPushedT, c.m_bPushedB);
  else
    StepOut(c, appliedL, appliedR, appliedHead, landed);

  // A ride not renewed by a landing is checked again: an upward knock ends it, a ridden character
  // still under the feet keeps it, and another one there takes over without firing the ridden
  // triggers.
  if (c.m_pRide && !landed) {
    if (c.m_dKnockY < 0) {
      EndRide(c);
    } else if (IsOnBlockChara(c)) {
      if (cNpc* k = FindById(c.m_nRideId)) {
        c.m_nRideId = k->m_nId;
        c.m_rcRide = k->m_rcPos;
      }
      // CollideBlockBottom counts this timer up while no map block is under the feet; zeroing it
      // keeps a rider from being taken for airborne.
      c.m_nAirTimer = c.m_bKnocked = 0;
    } else if (cNpc* k = FindBlockCharaBelow(c)) {
      c.m_pRide = k;
      c.m_nRideId = k->m_nId;
      c.m_rcRide = k->m_rcPos;
      c.m_nAirTimer = c.m_bKnocked = 0;
    } else {
      EndRide(c);
    }
  }
  return 0;
}
