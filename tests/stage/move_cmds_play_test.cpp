// The movement commands in the whole program: small stages played headless,
// the characters' movements and facings read from the digest frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_play_fixture.h"
#include "project/system_data.h"
#include "tools/builder/project/flow_builder.h"

namespace {

using flow_play::Field;
using flow_play::FlowPlayTest;

// A turn lasting a second turns the hero left on the first call of each
// tenth of a second only; on the other calls the facing the hero's other flow
// gives it (right, every frame) stays.
TEST_F(FlowPlayTest, ATurnCommandTurnsOncePerTenthOfASecond) {
  builder::cProjectBuilder p;
  builder::cStageBuilder& s = flow_play::FloorStage(p, "T");
  cCharaDef hero = builder::HeroDef();
  hero.m_vFlow.push_back(builder::MakeFlow(builder::kOnAlways, {builder::Turn(builder::kTurnRight)}));
  cFlowCmd left = builder::Turn(builder::kTurnLeft);
  left.m_sTime = 10;
  hero.m_vFlow.push_back(builder::MakeFlow(builder::kOnAlways, {left}));
  s.Hero(s.AddChara(hero), 5, 12);
  const std::vector<std::string> lines = Play(p, "T", 60);
  ASSERT_GE(lines.size(), 30u);
  std::string facings;
  for (size_t i = 0; i < 30; ++i) facings += Field(lines[i], "facing") != 0 ? 'R' : 'L';
  const size_t first = facings.find('L');
  ASSERT_LT(first, 6u) << facings;
  EXPECT_EQ(facings.substr(first, 24), "LRRRRRLRRRRRLRRRRRLRRRRR") << facings;
}

// Chargers at the hero's height on its left: the charge aims right once and
// the command's angle turns that velocity as the game's angles turn (0 left,
// 90 up, 180 right, 270 down: a larger angle turns clockwise on the screen).
// The old switch turns it by the angle less 90.
TEST_F(FlowPlayTest, AChargeTurnsItsAimedVelocityByItsAngle) {
  struct Case {
    int angle;
    bool flying;
    int dx, dy;  // the direction moved: -1, 0 or 1 on each axis
  };
  const std::vector<Case> now = {
      {0, true, 1, 0}, {10, true, 1, 1}, {90, true, 0, 1}, {-90, true, 0, -1}, {180, true, -1, 0}, {10, false, 1, 0},
  };
  const std::vector<Case> old = {
      {0, true, 1, 0}, {10, true, 1, -1}, {90, true, 1, 0}, {-90, true, -1, 0}, {180, true, 0, 1}, {10, false, 1, 0},
  };
  for (int compat : {0, 1}) {
    const std::vector<Case>& cases = compat ? old : now;
    builder::cProjectBuilder p;
    p.System().Compat728 = compat;
    builder::cStageBuilder& s = flow_play::FloorStage(p, "T");  // one screen: no scrolling
    s.Hero(s.AddChara(builder::HeroDef()), 17, 12);
    for (size_t i = 0; i < cases.size(); ++i) {
      cCharaDef def = builder::EnemyDef("charger", 1, 1, 0);
      def.m_nBodyPower = 0;
      def.m_cFlying = cases[i].flying ? 1 : 0;
      def.m_vFlow.push_back(
          builder::MakeFlow(builder::kOnAlways, {builder::TargetHero(0), builder::Charge(0, 20, 30, cases[i].angle)}));
      s.Chara(s.AddChara(def), 2 + int(i), 12);
    }
    const std::vector<std::string> lines = Play(p, "T", 40);
    ASSERT_GE(lines.size(), 25u);
    auto sign = [](double d) { return d > 1 ? 1 : d < -1 ? -1 : 0; };
    for (size_t i = 0; i < cases.size(); ++i) {
      const int nth = int(i) + 1;  // the hero's x and y come first
      const double dx = Field(lines[22], "x", nth) - Field(lines[2], "x", nth);
      const double dy = Field(lines[22], "y", nth) - Field(lines[2], "y", nth);
      EXPECT_EQ(sign(dx), cases[i].dx) << "angle " << cases[i].angle << " old " << compat << " dx " << dx;
      EXPECT_EQ(sign(dy), cases[i].dy) << "angle " << cases[i].angle << " old " << compat << " dy " << dy;
    }
  }
}

}  // namespace
