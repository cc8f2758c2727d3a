/*
 * Builds a small map from rows of text and runs characters and shots over it without the real
 * stage. The constructor sets the shared play-stage constants, palette, scroll axes and cell map,
 * empties the global character and item lists and becomes g_pStageWorld; the destructor empties
 * them again and restores the former world. Characters added afterwards are driven by StepFrame,
 * whose sub-steps settle conditions and life counters before each body moves and is stopped by
 * blocks.
 */
#include "objects/testkit/test_world.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "database/block_def.h"
#include "database/flow_cmd.h"
#include "database/item_def.h"
#include "objects/chara/hero.h"
#include "objects/chara/item.h"
#include "objects/cmd/cmd_params.h"
#include "objects/flow/cond_check.h"
#include "objects/flow/trigger_kinds.h"
#include "objects/shot/shot.h"
#include "objects/shot/shot_walk.h"
#include "objects/world/obj_math.h"
#include "objects/world/object_services.h"
#include "platform/core/random.h"
#include "project/global_records.h"
#include "project/stage_globals.h"

namespace testkit {

using objmath::TruncToInt;

namespace {

// With 20 blocks the origin is 320, the end 960, the map extent 40 cells and the outer size 1280
// pixels, the margin being counted on both sides.
void SetupAxis(cScrollAxis& a, int kind, int blocks, int pitch, int shift) {
  a = cScrollAxis{};
  a.m_nKind = kind;
  a.m_nViewSize = kind == 0 ? kViewWidth : kViewHeight;
  a.m_nMargin = kStageMarginBlocks;
  a.m_nOrigin = 32 * kStageMarginBlocks;
  a.m_nEnd = a.m_nOrigin + 32 * blocks;
  a.m_nLower = a.m_nOrigin;
  a.m_nUpper = a.m_nEnd;
  a.m_nMapExtent = blocks + 2 * kStageMarginBlocks;
  a.m_nOuter = 32 * a.m_nMapExtent;
  a.m_nPitch = pitch;
  a.m_nShift = shift;
  a.m_dPos = a.m_nOrigin;
  a.Clamp();
}

}  // namespace

cTestWorld::cTestWorld(const cWorldPlan& plan) : m_Stage("TestStage", 1, 1), m_nFrameRate(plan.frameRate) {
  InstallObjectServices();
  // The table is fixed once built; a world made per fuzz input need not build it again.
  if (g_CmdParamTable.empty()) InitCmdParamTable();
  plat::srand(plan.seed);
  g_PlayStage.m_dGravity = plan.gravity;
  g_PlayStage.SetHitCheckLevel(plan.hitLevel);
  // The stage's boxes and invincibility times at their defaults.
  g_PlayStage.SetDefaultBoxes();
  g_PlayStage.m_nHeroInvincible = g_PlayStage.m_nCharaInvincible = 0;
  g_PlayStage.m_nHeroInvincibleTo = g_PlayStage.m_nCharaInvincibleTo = 30;

  int width = 1;
  // Rows may differ in length: the longest sets the width and shorter ones leave empty cells. A
  // plan without rows still gives a 1 by 1 area.
  for (const std::string& r : plan.rows) width = std::max(width, static_cast<int>(r.size()));
  const int height = std::max(1, static_cast<int>(plan.rows.size()));
  cStageData& data = m_Stage.Data();
  data.m_nWidth = width;
  data.m_nHeight = height;
  data.m_dGravity = plan.gravity;
  data.m_nHitLevel = plan.hitLevel;

  std::map<char, int> entry;
  entry['#'] = m_Stage.AddBlock(builder::SolidBlock(1));
  for (const auto& [letter, def] : plan.legend) entry[letter] = m_Stage.AddBlock(def);

  const int mapW = width + 2 * kStageMarginBlocks, mapH = height + 2 * kStageMarginBlocks;
  // The pitch is a power of two so that a cell index is column + (row << shift). A play area 20
  // wide has 40 map columns, giving shift 6 and pitch 64; its cell (2, 0) is map cell (12, 10),
  // index 12 + 640 = 652.
  int shift = 0;
  while ((1 << shift) < mapW) ++shift;
  SetupAxis(m_ScrollX, 0, width, 1 << shift, shift);
  SetupAxis(m_ScrollY, 1, height, mapH, 0);
  m_vCells.assign(static_cast<size_t>(mapH) << shift, -1);
  for (int r = 0; r < static_cast<int>(plan.rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(plan.rows[r].size()); ++c) {
      auto it = entry.find(plan.rows[r][c]);
      if (it == entry.end()) continue;
      m_Stage.Block(it->second, c, r);
      m_vCells[(c + kStageMarginBlocks) + ((r + kStageMarginBlocks) << shift)] = it->second;
    }

  g_Heroes.clear();
  g_Npcs.clear();
  g_Items.clear();
  g_Heroes.reserve(4);
  m_pPrevWorld = g_pStageWorld;
  g_pStageWorld = this;
}

// Shots go before the characters, and the world pointer is given back only after all are
// destroyed. It is left alone when another world has taken it over.
cTestWorld::~cTestWorld() {
  ClearShots();
  g_Npcs.clear();
  g_Items.clear();
  g_Heroes.clear();
  if (g_pStageWorld == this) g_pStageWorld = m_pPrevWorld;
}

// Null stands for an index outside the map and for an empty cell alike. The result points into the
// builder's palette, not to a copy.
const cBlockDef* cTestWorld::BlockCell(int index) const {
  if (index < 0 || index >= static_cast<int>(m_vCells.size())) return nullptr;
  const int e = m_vCells[index];
  if (e < 0) return nullptr;
  return &const_cast<builder::cStageBuilder&>(m_Stage).Data().m_vBlockPalette.At(e);
}

void cTestWorld::SetScreenColor(const cFlowCmd& cmd) { m_vScreenColor = cmd.m_vParam; }

int cTestWorld::OnItemTaken(cItem& item, cHero&) {
  m_vTaken.push_back(item);
  return m_nItemResult;
}

cNpc& cTestWorld::AddNpc(const cCharaDef& def, int column, int row, const cItem* item) {
  cNpc& c = g_Npcs.emplace_back();
  cCharaDef copy = def;
  c.Setup(m_nNextId++, copy, item, TruncToInt(PlacePx(column)), TruncToInt(PlacePx(row)), 0, 0, 0, nullptr);
  c.PlaceAtBlock(column, row);
  c.UpdateScreenRect();
  const int faction = c.m_nPassGroup;
  // The faction list holds a bare pointer, so whoever erases the character must take it out first,
  // as SubStep does. Groups outside 0 to 7 join no list.
  if (faction >= 0 && faction < kFactionCount) m_vFactionCharas[faction].push_back(&c);
  c.RegisterLinks(nullptr);
  return c;
}

cHero& cTestWorld::AddPlayer(const cCharaDef& def, int column, int row) {
  // Heroes keep their addresses: the vector was reserved for the stage.
  if (g_Heroes.size() >= g_Heroes.capacity()) return g_Heroes.back();
  cHero& h = g_Heroes.emplace_back();
  cCharaDef copy = def;
  h.StageStart(m_nNextId++, copy, TruncToInt(PlacePx(column)), TruncToInt(PlacePx(row)), 0, 0, nullptr);
  // Replaces the position StageStart left: column 2, row 0 without graphic offsets gives left
  // 384.5 and top 320. The calls below bring the rest in line with these two edges.
  h.m_rcPos.m_dLeft = (column + 10.0) * 32 + h.m_nBaseGfxOffX + 0.5;
  h.m_rcPos.m_dTop = (row + 10.0) * 32 + h.m_nBaseGfxOffY;
  h.KeepCentreXOnScale(h.Scale(), 1, 1);
  h.AfterMoveX();
  h.AfterMoveY();
  h.UpdateScreenRect();
  return h;
}

void cTestWorld::SetScrollSpeed(double x, double y) {
  for (auto [axis, speed] : {std::pair{&m_ScrollX, x}, std::pair{&m_ScrollY, y}}) {
    axis->m_dSpeed = speed;
    axis->m_bAuto = speed != 0 ? 1 : 0;
    axis->Clamp();
  }
}

void cTestWorld::SummonBlockAt(double x, double y, int facing, const cEdShot&, const cBlockDef& def) {
  m_vSummons.push_back({13, x, y, facing, def.m_sGraphic, -1});
}

void cTestWorld::SummonCharaAt(double x, double y, int facing, cChara*, const cEdShot&, const cCharaDef& def,
                               int faction) {
  m_vSummons.push_back({14, x, y, facing, def.m_sGraphic, faction});
}

void cTestWorld::SummonItemAt(double x, double y, int facing, const cEdShot&, const cItemDef& def) {
  m_vSummons.push_back({15, x, y, facing, def.m_sGraphic, -1});
}

bool cTestWorld::CheckCharaConds(cChara& chara) {
  return CheckCondList(chara.m_Def.m_vCond, chara.m_Def.m_cCondMode, &chara, nullptr);
}

// A flying character in move mode 0 passes through blocks; both collision methods make the same
// exception.
int cTestWorld::IsPlaceBlocked(cChara& chara) {
  if (chara.m_bFlying && chara.m_nMoveMode == 0) return 0;
  return chara.HitsBlockAtCorners() ? 1 : 0;
}

// Tests only the column under the leading edge, over the rows the body covers. Moving right with
// the right edge at 330 hits column 10, so a body 32 wide is set to left 288; moving left into
// that column sets left to 352.
void cTestWorld::CollideBlocksX(cChara& c) {
  if (c.m_bFlying && c.m_nMoveMode == 0) return;
  if (c.m_dSpeedX == 0) return;
  const bool right = c.m_dSpeedX > 0;
  const int col = TruncToInt(right ? c.m_rcPos.m_dRight : c.m_rcPos.m_dLeft) >> 5;
  for (int row = c.m_nBlockT; row <= c.m_nBlockB; ++row) {
    const cBlockDef* b = BlockAt(col, row);
    if (!b || b->IsActive(c.m_nPassGroup) == 0) continue;
    c.m_rcPos.m_dLeft = right ? col * 32.0 - c.m_nW : (col + 1) * 32.0;
    c.m_dSpeedX = 0;
    c.m_nLastBlockSide = right ? 1 : 0;
    c.RefreshRectX();
    return;
  }
}

void cTestWorld::CollideBlocksY(cChara& c) {
  if (c.m_bFlying && c.m_nMoveMode == 0) return;
  auto solidInRow = [&](int row) {
    for (int col = c.m_nBlockL; col <= c.m_nBlockR; ++col) {
      const cBlockDef* b = BlockAt(col, row);
      if (b && b->IsActive(c.m_nPassGroup) != 0) return b;
    }
    return static_cast<const cBlockDef*>(nullptr);
  };
  if (c.m_dSpeedY > 0 && solidInRow(c.m_nBlockB))
    c.OnLand();
  else if (c.m_dSpeedY < 0 && solidInRow(c.m_nBlockT))
    c.OnHitCeiling();
  // Looks one pixel below the feet, after any landing: a bottom of 351 gives row 11, while 350
  // gives row 10. It runs at zero vertical speed too, so walking off a ledge sets m_bAirborne.
  c.m_pFootBlock = solidInRow((TruncToInt(c.m_rcPos.m_dBottom) + 1) >> 5);
  if (!c.m_pFootBlock) c.m_bAirborne = 1;
}

// The order matters: flows run first, so speeds they set count in this sub-step's move. Each axis
// is tested against blocks right after its own move, and gravity is applied before the vertical
// one.
void cTestWorld::MoveChara(cChara& c) {
  c.FireTrigger(TRIGGER_ALWAYS);
  c.RunFlows(0);
  c.MoveX();
  CollideBlocksX(c);
  c.ApplyGravityIfFree();
  c.MoveY();
  CollideBlocksY(c);
  c.TickKnockX();
  c.TickKnockY();
  c.TickInvincible();
}

void cTestWorld::SubStep() {
  cChara* hero = Hero();
  const bool heroAlive = hero && !hero->m_bDead;
  // a. Conditions: a character is active while its own conditions hold.
  for (cNpc& c : g_Npcs) {
    const cCharaDef& def = c.m_Def;
    // With m_cCondOnce, a condition that held once counts from then on and its list is not
    // evaluated again.
    bool holds = def.m_cCondOnce && c.m_bOwnCondLatched;
    if (!holds) holds = CheckCondList(def.m_vCond, def.m_cCondMode, &c, nullptr);
    if (holds) c.m_bOwnCondLatched = 1;
    c.m_bActive = holds ? 1 : 0;
    c.m_bOnScreen = holds && c.IsOnScreen() ? 1 : 0;
  }
  // The first loop must finish before the second starts, since a later character's area may wake
  // an earlier one's group. The m_bActivated result then serves the frame's remaining sub-steps.
  if (m_nSubStep == 1) {
    // Activation, once a frame: the areas wake their groups first.
    for (cNpc& c : g_Npcs) c.TestActivateArea(m_vActGroups);
    for (cNpc& c : g_Npcs) c.m_bActivated = c.TestActivateOnScreen(m_vActGroups);
  }
  for (cHero& h : g_Heroes) h.m_bActive = h.m_bOnScreen = h.m_bActivated = 1;
  for (cShot& s : m_lShots) {
    s.m_bActive = 1;
    s.m_bOnScreen = s.IsOnScreen() ? 1 : 0;
  }
  // b. Life counters.
  if (heroAlive) {
    for (auto it = g_Npcs.begin(); it != g_Npcs.end();) {
      cNpc& c = *it;
      // INT_MAX means no limit and is not counted down. A life of 2 goes to 1, 0 and then -1, so
      // the character is removed in the third sub-step.
      if (!c.m_bDead && c.m_nLife != INT_MAX && --c.m_nLife < 0) {
        c.UnlinkAll();
        if (c.m_nPassGroup >= 0 && c.m_nPassGroup < kFactionCount) m_vFactionCharas[c.m_nPassGroup].remove(&c);
        it = g_Npcs.erase(it);
        continue;
      }
      ++it;
    }
  }
  // c. Push records and the previous rectangles.
  for (cNpc& c : g_Npcs) {
    c.ClearPushed();
    c.SavePrevRect();
    if (!g_SystemData.Compat913) c.UpdateScreenRect();
  }
  for (cHero& h : g_Heroes) {
    h.ClearPushed();
    h.SavePrevRect();
  }
  // d. Scroll.
  m_ScrollX.Advance();
  m_ScrollY.Advance();
  // Without a living first hero no character or shot moves, though conditions and scroll have run.
  // The flag dates from the start, so a hero dying below stops movement from the next sub-step.
  if (!heroAlive) return;
  auto moves = [](const cNpc& c, bool block) {
    return !c.m_bDead && (c.m_Def.m_cBlockChara != 0) == block && c.m_bActive && c.m_bActivated;
  };
  // e. Block characters.
  for (cNpc& c : g_Npcs)
    if (moves(c, true)) MoveChara(c);
  // f. The heroes.
  for (cHero& h : g_Heroes)
    if (!h.m_bDead) MoveChara(h);
  // g. The other characters.
  for (cNpc& c : g_Npcs)
    if (moves(c, false)) MoveChara(c);
  // h. Shots and swords, walked as the stage walks them. Out-of-area
  // removal, hits and items are the stage's: none here.
  StepStageShots(*this);
}

void cTestWorld::StepFrame() {
  for (cHero& h : g_Heroes) {
    h.ClearFrameFlags();
    h.m_nFrameWordA = h.m_nFrameWordB = 0;
    h.SavePrevState();
    h.SavePrevFacing();
  }
  for (cNpc& c : g_Npcs) {
    if (!c.m_bDead) c.ClearFrameFlags();
    c.m_nFrameWordA = c.m_nFrameWordB = 0;
  }
  // Cleared once per frame, because SubStep tests the activation areas only in its first sub-step.
  m_vActGroups.assign(kActivationGroups, 0);
  const int n = g_PlayStage.m_nSteps > 0 ? g_PlayStage.m_nSteps : 1;
  for (int s = 1; s <= n; ++s) {
    m_nSubStep = s;
    ++m_nSubStepCount;
    SubStep();
  }
}

int cTestWorld::StartPauseThread(int post) {
  // The request is copied before m_nChosen is set, so the record shows it as the caller made it.
  cWaitCall call{m_WaitRequest, post, {}};
  for (const cPopup& p : m_lPopups) call.popups.push_back(p.m_strText);
  m_vWaits.push_back(call);
  m_WaitRequest.m_nChosen = m_nAnswer;
  return 1;
}

}  // namespace testkit
