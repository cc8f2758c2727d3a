// The frame of play in the whole program: small stages played headless and
// read from the digest frame by frame. The order of the characters' steps,
// falls and jumps at a hit-check level above 1 against hand-worked values,
// the block map stopping bodies, knock-back and invincibility ticking per
// sub-step, identical digests from identical plays, nothing moving once the
// hero is dead, a ground walk turning at its floor's ends, and characters
// active while their own conditions hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/cond.h"
#include "flow_play_fixture.h"
#include "objects/flow/compare.h"
#include "tools/builder/project/flow_builder.h"

namespace {

using flow_play::Field;
using flow_play::FlowPlayTest;
using flow_play::StageVar;

// Stage blocks sit 10 cells into the map: the pixel of a stage column or row.
constexpr double At(int block) { return (block + 10) * 32.0; }

// The floor stage with the bodies of characters and the hero filling their
// 32 x 32 cell.
builder::cStageBuilder& CellBodyStage(builder::cProjectBuilder& p) {
  builder::cStageBuilder& s = flow_play::FloorStage(p, "T");
  cStageData& d = s.Data();
  for (int* v : {&d.m_nCharaBoxW, &d.m_nCharaBoxH, &d.m_nCharaFlyBoxW, &d.m_nCharaFlyBoxH, &d.m_nHeroBoxW,
                 &d.m_nHeroBoxH, &d.m_nHeroFlyBoxW, &d.m_nHeroFlyBoxH})
    *v = 32;
  return s;
}

// Level 3 with gravity 0.9: n = 3, g = 0.1 per sub-step.
builder::cStageBuilder& Level3Stage(builder::cProjectBuilder& p) {
  builder::cStageBuilder& s = CellBodyStage(p);
  s.Data().m_nHitLevel = 3;
  s.Data().m_dGravity = 0.9;
  return s;
}

// A computer character of the enemies' side that walks and harms nothing,
// running wherever it is (activation ignores the view).
cCharaDef Walker(std::vector<cFlow> flows = {}) {
  cCharaDef def = builder::EnemyDef("walker", 1, 10, 0);
  def.m_cFlying = 0;
  def.m_nBodyPower = 0;
  def.m_cActArea = 3;
  for (cFlow& f : flows) def.m_vFlow.push_back(f);
  return def;
}

// The y of the first character (the hero's comes first) after each frame of
// play: the digest's first line is the stage before its first frame, and
// line k follows frame k.
std::vector<double> CharaTops(const std::vector<std::string>& lines) {
  std::vector<double> tops;
  for (const std::string& l : lines) {
    EXPECT_EQ(std::stoi(l), static_cast<int>(tops.size())) << l;
    tops.push_back(Field(l, "y", 1));
  }
  return tops;
}

// Each character runs its flows in its own step of the sub-step: the block
// characters first, then the hero, then the others, whatever the order of the
// character list. Every flow appends its digit to S1 in each of the first two
// frames (a flow that ends is started again by its "always" trigger once a
// frame; the last one counts the frames in S2).
TEST_F(FlowPlayTest, AFrameStepsTheBlockCharactersThenTheHeroThenTheOthers) {
  builder::cProjectBuilder p;
  builder::cStageBuilder& s = flow_play::FloorStage(p, "T");
  s.Data().m_nHitLevel = 2;
  auto appends = [](int digit) {
    return builder::MakeFlow(builder::kOnAlways, {builder::Code("S1 = S1 * 10 + " + std::to_string(digit))},
                             {builder::VarCompares(COND_STAGE_VAR, 2, 2, CMP_LESS)});
  };
  cCharaDef hero = builder::HeroDef();
  hero.m_vFlow.push_back(appends(2));
  s.Hero(s.AddChara(hero), 2, 12);
  // Placed in the list before the block character: the list order does not
  // put an ordinary character ahead of a block character.
  s.Chara(s.AddChara(Walker({appends(3), builder::MakeFlow(builder::kOnAlways, {builder::Code("S2 = S2 + 1")})})), 8,
          12);
  cCharaDef block = Walker({appends(1)});
  block.m_cBlockChara = 1;
  s.Chara(s.AddChara(block), 5, 12);
  const std::vector<std::string> lines = Play(p, "T", 20);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(StageVar(lines[1], 1), 123) << lines[1];
  EXPECT_EQ(StageVar(lines[2], 1), 123123) << lines[2];
  EXPECT_EQ(StageVar(lines.back(), 1), 123123) << lines.back();
}

// A character let fall from rest: after k sub-steps its speed is 0.1 k and its
// fall 0.1 k (k + 1) / 2, so after each frame of three sub-steps 0.6, 2.1, 4.5
// and 7.8 pixels. On the floor (the stage's row 13, its top at 736) it comes
// to rest: it sinks by gravity into the floor's row and is raised out again,
// its bottom on pixel 735 every frame.
TEST_F(FlowPlayTest, AFallFollowsTheSubStepSumsAndEndsAtRestOnTheFloor) {
  builder::cProjectBuilder p;
  builder::cStageBuilder& s = Level3Stage(p);
  s.Hero(s.AddChara(builder::HeroDef()), 2, 12);
  s.Chara(s.AddChara(Walker()), 5, 3);
  const std::vector<double> tops = CharaTops(Play(p, "T", 100));
  ASSERT_GE(tops.size(), 80u);
  const double falls[] = {0.6, 2.1, 4.5, 7.8};
  EXPECT_EQ(tops[0], At(3));
  for (int f = 1; f <= 4; ++f) EXPECT_NEAR(tops[f] - At(3), falls[f - 1], 1e-9) << "frame " << f;
  for (size_t f = tops.size() - 10; f < tops.size(); ++f)
    EXPECT_EQ(static_cast<int>(tops[f]) + 31, 735) << "frame " << f << ": " << tops[f];
}

// A jump of four half blocks (64 pixels) from the floor at level 3: the speed
// v = (-0.1 - sqrt(0.01 + 0.8 x 64)) / 2 = -3.62806, and the 36 sub-steps'
// speeds v + 0.1, v + 0.2 ... up to the apex add up to -(36 v + 66.6) = 64.0101.
TEST_F(FlowPlayTest, AJumpRisesToTheHeightAskedFor) {
  builder::cProjectBuilder p;
  builder::cStageBuilder& s = Level3Stage(p);
  s.Hero(s.AddChara(builder::HeroDef()), 2, 12);
  s.Chara(s.AddChara(Walker(
              {builder::MakeFlow(builder::kOnAlways, {builder::Wait(10), builder::Jump(4), builder::Wait(999)})})),
          5, 12);
  const std::vector<double> tops = CharaTops(Play(p, "T", 120));
  ASSERT_GE(tops.size(), 100u);
  const double ground = tops[8];
  double apex = ground;
  for (double t : tops) apex = std::min(apex, t);
  const double v = (-0.1 - std::sqrt(0.01 + 0.8 * 64)) / 2;
  EXPECT_NEAR(ground - apex, -(36 * v + 66.6), 1e-6);
  EXPECT_EQ(static_cast<int>(tops.back()) + 31, 735) << "back on the floor";
}

// A block above stops a jump at the top of the row under it; a block ahead
// stops a walk with the body's right side inside the pixel before the block's
// cell, and the body stays there.
TEST_F(FlowPlayTest, ABlockAboveStopsAJumpAndABlockAheadAWalk) {
  builder::cProjectBuilder p;
  builder::cStageBuilder& s = Level3Stage(p);
  s.Block(1, 6, 8).Block(1, 10, 12);  // entry 1: the floor's block
  s.Hero(s.AddChara(builder::HeroDef()), 2, 12);
  s.Chara(
      s.AddChara(Walker({builder::MakeFlow(builder::kOnAlways, {builder::Wait(5), builder::Jump(12), builder::Wait(20),
                                                                builder::Walk(3, 10, 99), builder::Wait(999)})})),
      6, 12);
  const std::vector<std::string> lines = Play(p, "T", 320);
  ASSERT_GE(lines.size(), 300u);
  double apex = At(12);
  for (const std::string& l : lines) apex = std::min(apex, Field(l, "y", 1));
  EXPECT_GE(apex, At(9));
  EXPECT_LT(apex, At(9) + 8);
  const double stop = Field(lines.back(), "x", 1);
  EXPECT_GE(stop + 31, At(10) - 1);
  EXPECT_LT(stop + 31, At(10));
  EXPECT_NEAR(Field(lines[lines.size() - 30], "x", 1), stop, 1e-6);
  EXPECT_EQ(static_cast<int>(Field(lines.back(), "y", 1)), At(12));
}

// The hero touched by a character walking into it with impact 3: knocked
// away by 16 pixels a unit of impact at level 3 (48, give or take the last
// partial sub-step), and invincible for two frames of the stage's setting (6
// sub-steps) counted down once a sub-step: started by the hits of the first
// sub-step, 4 are left at the end of that frame, 1 after the next, then none.
TEST_F(FlowPlayTest, KnockBackAndInvincibilityRunDownOnceASubStep) {
  builder::cProjectBuilder p;
  builder::cStageBuilder& s = Level3Stage(p);
  s.Data().m_nHeroInvincible = 2;
  s.Data().m_nCharaHitW = s.Data().m_nHeroHitW = 40;  // the cells next to each other touch
  s.Hero(s.AddChara(builder::HeroDef()), 5, 12);
  // Walking left for 0.3 seconds at a pixel a frame: too short to meet the
  // hero again.
  cCharaDef striker = Walker({builder::MakeFlow(builder::kOnAlways, {builder::Walk(2, 10, 3), builder::Wait(999)})});
  striker.m_cBodyImpact = 3;
  s.Chara(s.AddChara(striker), 6, 12);
  const std::vector<std::string> lines = Play(p, "T", 60);
  ASSERT_GE(lines.size(), 40u);
  size_t hit = 0;
  while (hit < lines.size() && Field(lines[hit], "knocked") == 0) ++hit;
  ASSERT_LT(hit + 2, lines.size()) << "never knocked";
  EXPECT_EQ(hit, 1u) << "the first frame's hits";
  EXPECT_EQ(Field(lines[hit], "invincible"), 4) << lines[hit];
  EXPECT_EQ(Field(lines[hit + 1], "invincible"), 1);
  EXPECT_LE(Field(lines[hit + 2], "invincible"), 0);
  EXPECT_NEAR(At(5) + 0.5 - Field(lines.back(), "x"), 48, 1.0);
  EXPECT_EQ(Field(lines.back(), "hp"), 3);
}

// Two plays of one stage full of characters moving by their flows, with the
// game thread's generator in their choices, give the same digest to the last
// bit of every double.
TEST_F(FlowPlayTest, TwoPlaysOfOneStageGiveIdenticalDigests) {
  auto play = [this] {
    builder::cProjectBuilder p;
    builder::cStageBuilder& s = flow_play::FloorStage(p, "T");
    s.Data().m_nHitLevel = 4;
    s.Data().m_dGravity = 0.7;
    s.BlockRow(1, 4, 5, 8).BlockRow(1, 11, 11, 8).BlockRow(1, 14, 15, 8);
    s.Hero(s.AddChara(builder::HeroDef()), 2, 12);
    for (int i = 0; i < 12; ++i) {
      cCharaDef c = Walker(
          {builder::MakeFlow(builder::kOnAlways, {builder::Code("S1 = rand(3)"), builder::Walk(2 + i % 2, 5 + i, 3),
                                                  builder::Jump(1 + i % 4), builder::Wait(i % 5)})});
      c.m_cFlying = i % 3 ? 0 : 2;
      s.Chara(s.AddChara(c), 3 + i, 1 + i % 5);
    }
    return Play(p, "T", 150);
  };
  const std::vector<std::string> a = play(), b = play();
  ASSERT_GE(a.size(), 100u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a[10], a[100]) << "nothing moved";
}

// Once the hero is dead the characters stand still: a walker walking at a
// pixel a frame stops where it was when the stage's time (one second) ran
// out, until the stage starts again.
TEST_F(FlowPlayTest, WithoutALivingHeroNothingMoves) {
  builder::cProjectBuilder p;
  builder::cStageBuilder& s = flow_play::FloorStage(p, "T");
  s.Data().m_bTimeLimit = 1;
  s.Data().m_nTimeLimit = 1;
  s.Hero(s.AddChara(builder::HeroDef()), 2, 12);
  s.Chara(s.AddChara(Walker({builder::MakeFlow(builder::kOnAlways, {builder::Walk(3, 10, 999)})})), 4, 12);
  const std::vector<std::string> lines = Play(p, "T", 200);
  size_t death = 0;
  while (death < lines.size() && Field(lines[death], "dead") == 0) ++death;
  ASSERT_LT(death, lines.size()) << "the time never ran out";
  EXPECT_GT(Field(lines[death], "x", 1), Field(lines[death - 10], "x", 1) + 9) << "it walked before";
  size_t still = 0;
  for (size_t i = death + 1; i < lines.size() && std::stoi(lines[i]) > std::stoi(lines[i - 1]); ++i, ++still)
    EXPECT_EQ(Field(lines[i], "x", 1), Field(lines[death], "x", 1)) << lines[i];
  EXPECT_GE(still, 20u);
}

// A ground walk turns at the ends of its floor: walking two pixels a frame on
// a platform of the stage's columns 2 to 6 (map columns 12 to 16), the body's
// right side gets less than one step past the platform's end (into map column
// 17) before it turns, and its left side comes within one step of the
// platform's start; it never falls.
TEST_F(FlowPlayTest, AGroundWalkTurnsWhereTheFrontCornerLosesTheFloor) {
  builder::cProjectBuilder p;
  builder::cStageBuilder& s = CellBodyStage(p);
  s.BlockRow(1, 2, 6, 11);
  s.Hero(s.AddChara(builder::HeroDef()), 15, 12);
  cCharaDef walker = Walker({builder::MakeFlow(builder::kOnAlways, {builder::GroundWalk(20, 100)})});
  walker.m_cFacing = 1;
  s.Chara(s.AddChara(walker), 4, 10);
  const std::vector<std::string> lines = Play(p, "T", 200);
  ASSERT_GE(lines.size(), 150u);
  double left = 1e9, right = -1e9;
  for (size_t i = 10; i < lines.size(); ++i) {
    const double x = Field(lines[i], "x", 1);
    left = std::min(left, x);
    right = std::max(right, x + 31);
    EXPECT_EQ(static_cast<int>(Field(lines[i], "y", 1)) + 31, static_cast<int>(At(11)) - 1) << lines[i];
  }
  EXPECT_EQ(static_cast<int>(right) >> 5, 17);
  EXPECT_EQ(static_cast<int>(right - 2) >> 5, 16);
  EXPECT_EQ(static_cast<int>(left) >> 5, 12);
  EXPECT_EQ(static_cast<int>(left - 2) >> 5, 11);
}

// A character is active while its own conditions hold, checked in each
// sub-step: held back while S2 is 0, it stands still; once the hero's flow
// sets S2 (after half a second) it is active in that frame and walks.
TEST_F(FlowPlayTest, ACharacterIsActiveWhileItsOwnConditionsHold) {
  builder::cProjectBuilder p;
  builder::cStageBuilder& s = flow_play::FloorStage(p, "T");
  cCharaDef hero = builder::HeroDef();
  hero.m_vFlow.push_back(
      builder::MakeFlow(builder::kOnAlways, {builder::Wait(5), builder::Code("S2 = 1"), builder::Wait(999)}));
  s.Hero(s.AddChara(hero), 2, 12);
  cCharaDef held = Walker({builder::MakeFlow(builder::kOnAlways, {builder::Walk(3, 10, 999)})});
  held.m_vCond.push_back(builder::StageVarIs(2, 1));
  s.Chara(s.AddChara(held), 6, 12);
  const std::vector<std::string> lines = Play(p, "T", 80);
  ASSERT_GE(lines.size(), 60u);
  size_t set = 0;
  while (set < lines.size() && StageVar(lines[set], 2) == 0) ++set;
  ASSERT_LT(set + 10, lines.size()) << "S2 never set";
  EXPECT_GE(set, 25u);
  for (size_t i = 1; i < set; ++i) {
    EXPECT_EQ(Field(lines[i], "active"), 0) << lines[i];
    EXPECT_EQ(Field(lines[i], "x", 1), Field(lines[0], "x", 1)) << lines[i];
  }
  EXPECT_EQ(Field(lines[set], "active"), 1) << lines[set];
  EXPECT_GT(Field(lines.back(), "x", 1), Field(lines[set], "x", 1) + 9);
}

}  // namespace
