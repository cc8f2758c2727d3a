/*
 * Benchmark stages are built here on one shared base: GroundStage adds the stage, its floor and
 * the hero, then each public function registers its walker definitions and places copies of them.
 * Positions come from index arithmetic alone, so equal arguments give an equal layout.
 */
#include "tools/builder/demo/crowd_stage.h"

#include <string>

#include "tools/builder/project/flow_builder.h"

namespace builder {

void SetDrawingMode(cProjectBuilder& project, int d3d, int bpp) {
  const IniLine values[] = {{"Direct3D", std::to_string(d3d)}, {"WindowMode", "0"}, {"Bpp", std::to_string(bpp)}};
  // Only lines already in the ini are changed; a key it lacks is not added.
  for (IniLine& line : project.Ini())
    for (const IniLine& value : values)
      if (line.first == value.first) line.second = value.second;
}

namespace {

// The stage with its ground and the hero that outlives every hit.
cStageBuilder& GroundStage(cProjectBuilder& project, int width, int height, int hitLevel) {
  cStageBuilder& s = project.AddStage("B", width, height);
  s.Data().m_nHitLevel = hitLevel;
  s.Data().m_bStageBanner = s.Data().m_bStartBanner = 0;
  s.BlockRow(s.AddBlock(SolidBlock(1)), 0, width - 1, height - 1);
  cCharaDef hero = HeroDef();
  hero.m_nMaxHp = 999999;
  s.Hero(s.AddChara(hero), 2, height - 3);
  return s;
}

// A walker of the faction, active everywhere, with the hit points.
cCharaDef Walker(int faction, int hp) {
  cCharaDef walker = EnemyDef("walker", 1, hp, 10);
  walker.m_cFaction = static_cast<uint8_t>(faction);
  walker.m_cActArea = 3;
  walker.m_vFlow.push_back(MakeFlow(kOnAlways, {GroundWalk(10, 10), Jump(4)}));
  walker.m_vFlow.push_back(MakeFlow(kOnBlockLeftRight, {Turn(kTurnAwayFromBlock)}));
  return walker;
}

}  // namespace

cStageBuilder& AddCrowdStage(cProjectBuilder& project, int width, int height, int hitLevel, int charas) {
  cStageBuilder& s = GroundStage(project, width, height, hitLevel);
  const int def = s.AddChara(Walker(1, 5));
  // Width must exceed 8 and height 4, or the remainder divides by zero. At 20 x 15, walker 3 lands
  // on column 6 + 21 % 12 = 15, row 2 + 15 % 11 = 6.
  for (int i = 0; i < charas; ++i) s.Chara(def, 6 + (i * 7) % (width - 8), 2 + (i * 5) % (height - 4));
  return s;
}

cStageBuilder& AddTwoFactionCrowdStage(cProjectBuilder& project, int width, int height, int hitLevel, int charas) {
  cStageBuilder& s = GroundStage(project, width, height, hitLevel);
  const int defs[2] = {s.AddChara(Walker(1, 999999)), s.AddChara(Walker(2, 999999))};
  const int columns = width - 8, rows = height - 4;
  // Fills row by row; cells repeat once charas exceeds columns * rows. At width 20, walker 13 is
  // faction 2 at column 7, row 3.
  for (int i = 0; i < charas; ++i) s.Chara(defs[i % 2], 6 + i % columns, 2 + (i / columns) % rows);
  return s;
}

}  // namespace builder
