// Shared helpers of the objects' tests: a test world of a few blocks and a
// switch that restores a system-data setting when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/testkit/test_world.h"
#include "project/global_records.h"
#include "project/stage_globals.h"

namespace objects_test {

// Sets a System.dat switch for one scope.
class ScopedSwitch {
 public:
  ScopedSwitch(int32_t& flag, int32_t value) : m_rFlag(flag), m_nSaved(flag) { flag = value; }
  ~ScopedSwitch() { m_rFlag = m_nSaved; }

 private:
  int32_t& m_rFlag;
  int32_t m_nSaved;
};

// A play area of 20 x 10 blocks, empty but for a floor on its last row.
inline testkit::cWorldPlan FloorPlan(int level = 1, double gravity = 1.0) {
  testkit::cWorldPlan plan;
  plan.hitLevel = level;
  plan.gravity = gravity;
  plan.rows.assign(9, std::string(20, '.'));
  plan.rows.push_back(std::string(20, '#'));
  return plan;
}

// Bodies of the whole 32x32 cell for the characters and heroes placed next
// (the world starts with the stage's default boxes).
inline void CellBodies() {
  cStageData& st = g_PlayStage;
  for (int* v : {&st.m_nCharaBoxW, &st.m_nCharaBoxH, &st.m_nCharaFlyBoxW, &st.m_nCharaFlyBoxH, &st.m_nHeroBoxW,
                 &st.m_nHeroBoxH, &st.m_nHeroFlyBoxW, &st.m_nHeroFlyBoxH})
    *v = 32;
}

// A character that runs wherever it is (activation ignores the view), with
// a body of its whole cell.
inline cNpc& AddAwake(testkit::cTestWorld& world, cCharaDef def, int column, int row) {
  CellBodies();
  def.m_cActArea = 3;
  return world.AddNpc(def, column, row);
}

// A hero of player 0 with a body of its whole cell.
inline cHero& AddCellHero(testkit::cTestWorld& world, const cCharaDef& def, int column, int row) {
  CellBodies();
  return world.AddPlayer(def, column, row);
}

// A computer character of the enemies' side that walks.
inline cCharaDef Walker() {
  cCharaDef def = builder::EnemyDef("walker", 1, 10, 0);
  def.m_cFlying = 0;
  def.m_cFaction = 1;
  def.m_cScale = 1;
  return def;
}

inline cCharaDef Flyer(int moveType = 1) {
  cCharaDef def = Walker();
  def.m_cFlying = static_cast<uint8_t>(moveType);
  return def;
}

}  // namespace objects_test
