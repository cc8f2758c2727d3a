// A test world with a character running expressions and status operations:
// common variables 0..99, error boxes and the report caught, the quit flag
// cleared afterwards, and the warp command's executor recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "database/ed_move.h"
#include "database/flow_cmd.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "objects/chara/chara_coords.h"
#include "objects/chara/npc.h"
#include "objects_fixture.h"
#include "platform/video/message_box.h"
#include "project/progress_globals.h"
#include "support/temp_dir.h"

namespace expr_test {

inline std::vector<std::string> g_boxes;
inline int RecordBox(const char* text, const char*, int) {
  g_boxes.push_back(text);
  return 1;
}

// What the warp executor was asked to do.
struct cWarpSeen {
  cChara* m_pChara;
  cEdMove m_Move;
  int m_nFromStatusOp;
};
// The recorded character is a bare pointer into the test world, so read it before TearDown
// destroys that world; the move data is a copy and outlives its command.
inline std::vector<cWarpSeen> g_warps;
// A test sets this before running a warp to choose what the executor answers; SetUp puts it back
// to 1.
inline int g_nWarpResult = 1;
// Dereferences the command's move data unconditionally, so only commands that carry some may reach
// it.
inline int RecordWarp(cChara& chara, const cFlowCmd& cmd, int fromStatusOp) {
  g_warps.push_back({&chara, *cmd.m_spMove, fromStatusOp});
  return g_nWarpResult;
}

class ExprWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Dir.ChangeInto();
    OpenReport("Report_Game.txt");
    bQuit = 0;
    g_boxes.clear();
    g_warps.clear();
    g_nWarpResult = 1;
    plat::SetMessageBoxBackend(RecordBox);
    g_pWarpChara = RecordWarp;
    // The progress globals outlive the test, so their values are kept here and put back in
    // TearDown.
    m_SavedVars = g_Progress.m_vVars;
    m_nSavedLives = g_Progress.m_nLives;
    m_nSavedScore = g_Progress.m_nScore;
    g_Progress.m_vVars.assign(100, 0);
    m_World = std::make_unique<testkit::cTestWorld>(objects_test::FloorPlan(1));
    cCharaDef def = objects_test::Walker();
    def.m_nMaxHp = 50;
    def.m_nMaxSp = 40;
    m_pSelf = &objects_test::AddAwake(*m_World, def, 3, 3);
    m_pSelf->m_nHp = 30;
    m_pSelf->m_nSp = 20;
    // The world borrows this array from the fixture, which is why TearDown destroys the world
    // before the members go.
    m_World->m_pCurVars = m_nFlowVars;
  }
  void TearDown() override {
    m_World.reset();
    g_pWarpChara = nullptr;
    plat::SetMessageBoxBackend(nullptr);
    g_Progress.m_vVars = m_SavedVars;
    g_Progress.m_nLives = m_nSavedLives;
    g_Progress.m_nScore = m_nSavedScore;
    bQuit = 0;
    // The result is dropped on purpose: taking the request keeps a quit asked for in this test
    // from reaching the next one.
    TakePendingCloseRequest();
  }
  // A second character in target slot `slot` (1..4) of the first.
  cNpc& AddTarget(int slot, int hp = 25) {
    cCharaDef def = objects_test::Walker();
    def.m_nMaxHp = 50;
    cNpc& t = objects_test::AddAwake(*m_World, def, 8, 3);
    t.m_nHp = hp;
    // Slots count from 1 here but from 0 in SetTarget, so slot 1 fills index 0. The final 1
    // empties the slot before linking.
    m_pSelf->SetTarget(slot - 1, &t, 1);
    return t;
  }
  std::string Report() { return testing_support::ReadAll(m_Dir.path() / "Report_Game.txt"); }
  bool QuitAsked() { return bQuit == 1; }

  testing_support::TempDir m_Dir;
  std::unique_ptr<testkit::cTestWorld> m_World;
  cNpc* m_pSelf = nullptr;
  int32_t m_nFlowVars[2] = {0, 0};
  cVector<int32_t> m_SavedVars;
  int32_t m_nSavedLives = 0, m_nSavedScore = 0;
};

}  // namespace expr_test
