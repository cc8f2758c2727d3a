// A unit harness for the game objects: a deterministic stand-in of the
// stage's iStageWorld, for the objects' tests, benchmarks and fuzz targets.
//
//   testkit::cWorldPlan plan;
//   plan.hitLevel = 3;
//   plan.gravity = 1.0;
//   plan.rows = {"..........",
//                "..#.......",
//                "##########"};              // '#' solid, '.' empty (play area)
//   testkit::cTestWorld world(plan);
//   cHero& hero = world.AddPlayer(builder::HeroDef(), 2, 0);
//   world.StepFrame();
//
// The world is made with the project builder (a play stage at the hit-check
// level and gravity, its block palette), lays out the block map with the
// 10-block margin, sets the scroll axes up and stands in as g_pStageWorld while
// it lives. What it answers comes from the objects themselves: the block map
// for their probes, their own condition lists, the scroll axes. StepFrame is
// a simplified frame for driving flows, commands, moves and shots over
// sub-steps: the per-frame clearing, then per sub-step the conditions and
// activations, life counters, scroll, each moving character's "always"
// trigger, flows, moves with gravity and ticks, then the stage's own walk of
// the shots. Blocks stop bodies crudely (landing on a solid cell entered from
// above, stopping under one, standing against one sideways), enough to put a
// body on a floor.
//
// It does NOT model the stage: not its contact rules with the block map and
// block characters (push-outs, the ground snap, squeezes, deadly blocks), not
// the hits (no hit grid, no pair order, no damage or contact triggers), not
// the order of cStage's frame (the hero's view limits, foot blocks, defeats
// and removals in the walk, out-of-area removal, items touched), not where
// summons land (each is only recorded), not taking items (recorded, answered
// with m_nItemResult), not the pause thread (answered at once), and it draws
// nothing. Behaviour that depends on the stage is tested through the real
// stage in tests/stage/ (a bare cStage, or the whole program run headless).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "objects/chara/chara.h"
#include "objects/world/stage_lists.h"
#include "objects/world/stage_world.h"
#include "tools/builder/project/project_builder.h"

namespace testkit {

struct cWorldPlan {
  int hitLevel = 1;
  double gravity = 1.0;
  // The play area, one string per block row: '#' a solid block, '.' none;
  // other letters name blocks of `legend`.
  std::vector<std::string> rows;
  std::map<char, cBlockDef> legend;
  unsigned seed = 1;
  int frameRate = 60;
};

class cTestWorld : public iStageWorld {
 public:
  explicit cTestWorld(const cWorldPlan& plan);
  ~cTestWorld() override;
  cTestWorld(const cTestWorld&) = delete;
  cTestWorld& operator=(const cTestWorld&) = delete;

  // An ordinary character in g_Npcs (set up from its definition with the
  // stage's boxes, carrying `item` when given) and a hero in g_Heroes driven
  // by its player's key state, placed at a block of the play area (column,
  // row counted from its corner). The first hero added is hero 0.
  cNpc& AddNpc(const cCharaDef& def, int column, int row, const cItem* item = nullptr);
  cHero& AddPlayer(const cCharaDef& def, int column, int row);
  // Items handed to the stage to be taken, as they were handed; the answer
  // is m_nItemResult (1 the stage is cleared, 2 the hero dies). The item's
  // commands are not run.
  int m_nItemResult = 0;
  std::vector<cItem> m_vTaken;

  // One frame: the per-frame clearing, then the n sub-steps.
  void StepFrame();
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) StepFrame();
  }

  // The automatic scroll of each axis, pixels per sub-step (0 stops it); the
  // scroll limits still hold the view.
  void SetScrollSpeed(double x, double y);
  // The placement position a character added at a block gets (the block's
  // centre in stage pixels), which moves measured from it start at.
  static double PlacePx(int block) { return BlockPx(block) + 16; }
  // Pixel of a block's corner: play-area column/row to stage pixels.
  static double BlockPx(int block) { return (block + kStageMarginBlocks) * 32.0; }

  // A summon the stage was asked for, recorded and not placed: kind 13
  // block, 14 character, 15 item, the position, the owner's facing, the
  // palette entry's graphic and the faction of a character (-1 for the
  // others).
  struct cSummon {
    int kind;
    double x, y;
    int facing;
    int graphic;
    int faction;
  };
  std::vector<cSummon> m_vSummons;

  // iStageWorld.
  const cBlockDef* BlockCell(int index) const override;
  int FrameRate() const override { return m_nFrameRate; }
  int OnItemTaken(cItem& item, cHero& hero) override;
  // Counted, not drawn: the world has no surfaces.
  void RebuildLightMask() override { ++m_nLightMaskBuilds; }
  int m_nLightMaskBuilds = 0;
  // Kept, not drawn.
  void SetScreenColor(const cFlowCmd& cmd) override;
  cVector<int32_t> m_vScreenColor;
  void SummonBlockAt(double x, double y, int facing, const cEdShot& settings, const cBlockDef& def) override;
  void SummonCharaAt(double x, double y, int facing, cChara* owner, const cEdShot& settings, const cCharaDef& def,
                     int faction) override;
  void SummonItemAt(double x, double y, int facing, const cEdShot& settings, const cItemDef& def) override;
  bool CheckCharaConds(cChara& chara) override;
  int CountTrueBlocks() override { return 0; }
  // The corner probe of the block map (the world has no block characters).
  int IsPlaceBlocked(cChara& chara) override;

  // The pause thread's wait loop answers at once: each request is recorded
  // (with whether WM_APP was posted and the texts of the pop-ups shown
  // meanwhile), the chosen index becomes m_nAnswer and the result is 1.
  struct cWaitCall {
    cWaitRequest request;
    int post;
    std::vector<std::string> popups;
  };
  std::vector<cWaitCall> m_vWaits;
  int m_nAnswer = 0;
  int StartPauseThread(int post) override;
  // The choices appended to the replay log.
  std::vector<int> m_vChoiceLog;
  void PushChoice(int choice) override { m_vChoiceLog.push_back(choice); }

 private:
  void SubStep();
  void MoveChara(cChara& c);
  void CollideBlocksX(cChara& c);
  void CollideBlocksY(cChara& c);

  builder::cStageBuilder m_Stage;
  std::vector<int> m_vCells;  // palette entry per map cell, -1 none
  int m_nFrameRate;
  int m_nNextId = 1;
  iStageWorld* m_pPrevWorld;
};

}  // namespace testkit
