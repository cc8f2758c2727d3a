// Where block characters stand around a character: under its feet, over its
// box, and around the corners of a box it is about to take.
#include "objects/chara/npc.h"
#include "objects/world/stage_lists.h"
#include "project/global_records.h"
#include "stage/stage.h"
#include "stage/stage_contact.h"

using namespace stage_contact;

namespace {

constexpr double kFootStrip = 5;  // pixels under the bottom edge

// A block character counts when it is alive, active and not the tested one.
bool Counts(const cNpc& block, const cChara& chara) {
  return &block != &chara && block.m_Def.m_cBlockChara && !block.m_bDead && !block.m_bErased && block.m_bActive;
}

// Probes the strip from the bottom edge to 5 pixels below it, so a rider resting slightly clear of
// the block still counts as standing on it. A bottom at 100 probes 100 to 105.
bool OverFeet(const cNpc& block, const cChara& chara) {
  const cRectD& r = chara.m_rcPos;
  return block.OverlapsRect(r.m_dLeft, r.m_dBottom, r.m_dRight, r.m_dBottom + kFootStrip);
}

bool Contains(const cRectD& box, double x, double y) {
  return box.m_dLeft <= x && x <= box.m_dRight && box.m_dTop <= y && y <= box.m_dBottom;
}

}  // namespace

// Goes by m_nRideId, not by m_pRide. A ridden character that died or became inactive no longer
// counts, which gives false.
bool cStage::IsOnBlockChara(cChara& chara) {
  for (cNpc* p : BlockCharas())
    if (cNpc& block = *p; Counts(block, chara) && block.m_nId == chara.m_nRideId) return OverFeet(block, chara);
  return false;
}

// Takes the first match in list order, not the nearest one or the one with the most overlap.
cNpc* cStage::FindBlockCharaBelow(cChara& chara) {
  for (cNpc* p : BlockCharas())
    if (cNpc& block = *p; Counts(block, chara) && OverFeet(block, chara)) return &block;
  return nullptr;
}

bool cStage::TouchesBlockChara(cChara& chara, cList<cNpc>& list) {
  if (PassesBlocks(chara)) return false;
  auto touches = [&](const cNpc& block) { return Counts(block, chara) && block.m_rcPos.IsCross(chara.m_rcPos); };
  if (&list == &g_Npcs) {
    for (const cNpc* block : BlockCharas())
      if (touches(*block)) return true;
    return false;
  }
  for (const cNpc& block : list)
    if (touches(block)) return true;
  return false;
}

// True when all four corners are blocked, where different block characters may cover different
// corners. A corner is blocked if it lies in a block character either at the present box or at
// target, so the two boxes may share the work.
bool cStage::IsBoxedByBlockCharas(cChara& chara, const cRectD& target) {
  if (PassesBlocks(chara)) return false;
  const double rightIn = g_SystemData.Compat912 ? 0 : 1;
  auto corner = [&](const cRectD& r, int k, double* x, double* y) {
    *x = (k & 1) ? r.m_dRight - rightIn : r.m_dLeft;
    *y = (k & 2) ? r.m_dBottom - 1 : r.m_dTop;
  };
  for (int k = 0; k < 4; ++k) {
    double x0, y0, x1, y1;
    // Bit 0 of k picks the right edge and bit 1 the bottom: k = 2 is the left edge with the bottom
    // less 1.
    corner(chara.m_rcPos, k, &x0, &y0);
    corner(target, k, &x1, &y1);
    bool blocked = false;
    for (cNpc* p : BlockCharas())
      if (const cNpc& block = *p; Counts(block, chara) && (Contains(block.m_rcPos, x0, y0) || Contains(block.m_rcPos, x1, y1))) {
        blocked = true;
        break;
      }
    if (!blocked) return false;
  }
  return true;
}
