// The movement commands in the whole program: small stages played headless,
// the characters' movements and facings read from the digest frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_play_fixture.h"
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

}  // namespace
