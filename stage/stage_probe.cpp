// Probes of the block map for the contact of characters: points along a
// box edge, the feet and the corner cells, each answering the cell whose
// contact value for the character's passing group is greatest.
#include <algorithm>
#include <cstdlib>

#include "objects/chara/npc.h"
#include "objects/world/obj_math.h"
#include "objects/world/stage_lists.h"
#include "stage/stage.h"
#include "stage/stage_contact.h"

using objmath::TruncToInt;

namespace {

// A scale below 1 probes as scale 1 (the point steps need at least one gap).
int ProbeScale(const cChara& chara) { return std::max(1, chara.Scale()); }

}  // namespace

namespace stage_contact {

// Blocks are 32 pixels wide and high, hence the shift by 5, and rows lie 1 << m_nShift cells
// apart. With a shift of 6 the point (100, 70) is column 3, row 2: cell 3 + 128 = 131.
int CellAt(const iStageWorld& world, int x, int y) { return (x >> 5) + ((y >> 5) << world.m_ScrollX.m_nShift); }

// At least 1, so that clamping to 0..width - 1 has a valid range even for an empty map.
int MapWidth(const iStageWorld& world) { return std::max(1, world.m_ScrollX.m_nMapExtent * 32); }
int MapHeight(const iStageWorld& world) { return std::max(1, world.m_ScrollY.m_nMapExtent * 32); }

bool PassesBlocks(const cStageObj& obj) { return obj.m_bFlying && obj.m_nMoveMode == 0; }
bool DiesOnBlocks(const cStageObj& obj) { return obj.m_bFlying && obj.m_nMoveMode == 2; }

}  // namespace stage_contact

using namespace stage_contact;

// Probes scale + 1 points from (x0, y0), each a base size less 1 further on. The far end only
// tells the direction and the middle; a slanted line gives cell 0.
int cStage::ProbeBlockLine(cChara& chara, int x0, int y0, int x1, int y1) {
  const int w = MapWidth(*this), h = MapHeight(*this);
  x0 = std::clamp(x0, 0, w - 1);
  x1 = std::clamp(x1, 0, w - 1);
  y0 = std::clamp(y0, 0, h - 1);
  y1 = std::clamp(y1, 0, h - 1);
  const int points = ProbeScale(chara) + 1;
  const int group = chara.m_nPassGroup;
  int best = 0, bestValue = -1;
  if (x0 == x1) {
    for (int i = 0; i < points; ++i) {
      // With a base height of 32 and scale 2 the points lie at y0, y0 + 31 and y0 + 62. Steps can
      // pass the map's end, hence the second bound.
      const int y = std::min(y0 + i * (chara.m_nBaseH - 1), h - 1);
      const int cell = CellAt(*this, x0, y);
      const int v = CellValue(cell, group);
      if (v > bestValue) best = cell, bestValue = v;
    }
    return best;
  }
  if (y0 != y1) return 0;
  const int mid = (x0 + x1) / 2;
  int bestDist = 0;
  for (int i = 0; i < points; ++i) {
    const int x = std::min(x0 + i * (chara.m_nBaseW - 1), w - 1);
    const int cell = CellAt(*this, x, y0);
    const int v = CellValue(cell, group);
    const int dist = std::abs(x - mid);
    // Among equal values the point nearest the middle wins, and the left one at equal distance.
    // For 100 to 162 in steps of 31, equal cells give the one at 131.
    if (v > bestValue || (v == bestValue && dist < bestDist)) best = cell, bestValue = v, bestDist = dist;
  }
  return best;
}

int cStage::ProbeFeet(cChara& chara) {
  const int w = MapWidth(*this), h = MapHeight(*this);
  const int scale = ProbeScale(chara);
  // Makes the number of points odd, so one falls near the middle: scales 1 and 2 give 3, scales 3
  // and 4 give 5. The divisor below is thus at least 2.
  const int points = scale % 2 == 0 ? scale + 1 : scale + 2;
  const int d = chara.m_nW / (points - 1);
  const int left = TruncToInt(chara.m_rcPos.m_dLeft), right = TruncToInt(chara.m_rcPos.m_dRight);
  const int y = std::clamp(TruncToInt(chara.m_rcPos.m_dBottom), 0, h - 1);
  const int mid = (left + right) / 2;
  int best = 0, bestValue = -1, bestDist = 0;
  for (int i = 0; i < points; ++i) {
    // The last point is the right edge itself, because the division drops a remainder: width 33
    // with 3 points steps by 16 and would stop 1 short.
    const int x = std::clamp(i == points - 1 ? right : left + i * d, 0, w - 1);
    const int cell = CellAt(*this, x, y);
    const int v = CellValue(cell, chara.m_nPassGroup);
    const int dist = std::abs(x - mid);
    if (v > bestValue || (v == bestValue && dist < bestDist)) best = cell, bestValue = v, bestDist = dist;
  }
  return best;
}

// Takes columns and rows, not pixels, and does not bound them; the caller must. On a tie the
// earlier corner stays, top left first.
int cStage::ProbeCorners(int x0, int y0, int x1, int y1, int group) {
  const int shift = m_ScrollX.m_nShift;
  const int cells[4] = {x0 + (y0 << shift), x1 + (y0 << shift), x0 + (y1 << shift), x1 + (y1 << shift)};
  int best = cells[0], bestValue = -1;
  for (int cell : cells) {
    const int v = CellValue(cell, group);
    if (v > bestValue) best = cell, bestValue = v;
  }
  return best;
}

int cStage::IsPlaceBlocked(cChara& chara) {
  // Returns before the characters that act as blocks are looked at, so such a flyer is stopped by
  // neither.
  if (PassesBlocks(chara)) return 0;
  const int w = MapWidth(*this), h = MapHeight(*this);
  // Bounded before the shift, so a box beyond the map is tested against the map's edge cells.
  auto col = [&](double x) { return std::clamp(TruncToInt(x), 0, w - 1) >> 5; };
  auto row = [&](double y) { return std::clamp(TruncToInt(y), 0, h - 1) >> 5; };
  const cRectD& r = chara.m_rcPos;
  const int cell = ProbeCorners(col(r.m_dLeft), row(r.m_dTop), col(r.m_dRight), row(r.m_dBottom), chara.m_nPassGroup);
  if (CellValue(cell, chara.m_nPassGroup) != 0) return 1;
  return TouchesBlockChara(chara, g_Npcs) ? 1 : 0;
}
