// Status operations in the whole program: a small stage played headless and
// read from the digest frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_play_fixture.h"
#include "tools/builder/project/flow_builder.h"

namespace {

using flow_play::Field;
using flow_play::FlowPlayTest;

// X and Y changed by an operator or a percent share: the value worked on is
// the centre of the character's graphic cell on the screen, in every mode; the
// mode places the result. The stage is one screen, so stage and screen
// coordinates agree; in relative mode the result is the move.
TEST_F(FlowPlayTest, StatusCoordinatesChangeTheScreenCentreWhateverTheMode) {
  struct Case {
    int column, row;
    int item;  // 6 X, 7 Y
    int mode;  // 0 relative, 2 screen
    int operation, constant, percent;
    double dx, dy;  // the move
  } cases[] = {
      // Centre x 3 x 32 + 16 = 112: "+ 32" in relative mode moves by 144.
      {3, 2, 6, 0, 1, 32, 0, 144, 0},
      // On the screen "+ 32" is 32 to the right.
      {3, 5, 6, 2, 1, 32, 0, 32, 0},
      // "= 50 %" of 112 in relative mode: a move by 56.
      {3, 8, 6, 0, 0, 50, 1, 56, 0},
      // Centre y 1 x 32 + 16 = 48: "+ 32" in relative mode moves down by 80.
      {8, 1, 7, 0, 1, 32, 0, 0, 80},
  };
  builder::cProjectBuilder p;
  builder::cStageBuilder& s = flow_play::FloorStage(p, "T");
  s.Hero(s.AddChara(builder::HeroDef()), 16, 12);
  for (const Case& k : cases) {
    builder::StatusOpArgs op;
    op.item = k.item;
    op.coordMode = k.mode;
    op.yRef = 0;  // the centre
    op.operation = k.operation;
    op.constant = k.constant;
    op.percent = k.percent;
    cCharaDef def = builder::EnemyDef("mover", 1, 1, 0);
    def.m_nBodyPower = 0;
    def.m_cFlying = 1;
    def.m_vFlow.push_back(
        builder::MakeFlow(builder::kOnAlways, {builder::Wait(5), builder::StatusOp(op), builder::Wait(999)}));
    s.Chara(s.AddChara(def), k.column, k.row);
  }
  const std::vector<std::string> lines = Play(p, "T", 90);
  ASSERT_GE(lines.size(), 60u);
  const std::string &before = lines[10], &after = lines.back();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int nth = int(i) + 1;  // the hero's x and y come first
    EXPECT_DOUBLE_EQ(Field(after, "x", nth) - Field(before, "x", nth), cases[i].dx) << i;
    EXPECT_DOUBLE_EQ(Field(after, "y", nth) - Field(before, "y", nth), cases[i].dy) << i;
  }
}

}  // namespace
