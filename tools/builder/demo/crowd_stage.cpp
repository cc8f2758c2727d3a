#include "tools/builder/demo/crowd_stage.h"

#include <string>

#include "tools/builder/project/flow_builder.h"

namespace builder {

void SetDrawingMode(cProjectBuilder& project, int d3d, int bpp) {
  const IniLine values[] = {{"Direct3D", std::to_string(d3d)}, {"WindowMode", "0"}, {"Bpp", std::to_string(bpp)}};
  for (IniLine& line : project.Ini())
    for (const IniLine& value : values)
      if (line.first == value.first) line.second = value.second;
}

cStageBuilder& AddCrowdStage(cProjectBuilder& project, int width, int height, int hitLevel, int charas) {
  cStageBuilder& s = project.AddStage("B", width, height);
  s.Data().m_nHitLevel = hitLevel;
  s.Data().m_bStageBanner = s.Data().m_bStartBanner = 0;
  s.BlockRow(s.AddBlock(SolidBlock(1)), 0, width - 1, height - 1);
  cCharaDef hero = HeroDef();
  hero.m_nMaxHp = 999999;
  s.Hero(s.AddChara(hero), 2, height - 3);
  cCharaDef walker = EnemyDef("walker", 1, 5, 10);
  walker.m_cActArea = 3;
  walker.m_vFlow.push_back(MakeFlow(kOnAlways, {GroundWalk(10, 10), Jump(4)}));
  walker.m_vFlow.push_back(MakeFlow(kOnBlockLeftRight, {Turn(kTurnAwayFromBlock)}));
  const int def = s.AddChara(walker);
  for (int i = 0; i < charas; ++i) s.Chara(def, 6 + (i * 7) % (width - 8), 2 + (i * 5) % (height - 4));
  return s;
}

}  // namespace builder
