// The texts a stage runs: the code command's expressions and the pop-up text
// expansion, for a character of a small test world.
#include <memory>
#include <string>

#include "fuzz/fuzz_target.h"
#include "objects/chara/npc.h"
#include "objects/expr/expression.h"
#include "objects/fx/popup.h"
#include "objects/testkit/test_world.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "tools/builder/project/project_builder.h"

namespace {

// A floor, a walking character with HP and SP, and a second one as its target.
struct World {
  std::unique_ptr<testkit::cTestWorld> world;
  cNpc* self = nullptr;
  int32_t flowVars[100] = {};

  World() {
    testkit::cWorldPlan plan;
    plan.rows.assign(9, std::string(20, '.'));
    plan.rows.push_back(std::string(20, '#'));
    world = std::make_unique<testkit::cTestWorld>(plan);
    cCharaDef def = builder::EnemyDef("walker", 1, 10, 0);
    def.m_cFlying = 0;
    def.m_cFaction = 1;
    def.m_cActArea = 3;
    def.m_nMaxHp = 50;
    def.m_nMaxSp = 40;
    self = &world->AddNpc(def, 3, 3);
    self->m_nHp = 30;
    self->m_nSp = 20;
    cNpc& target = world->AddNpc(def, 8, 3);
    self->SetTarget(0, &target, 1);
    world->m_pCurVars = flowVars;
    g_Progress.m_vVars.assign(100, 0);
  }
};

}  // namespace

void FuzzExpression(const uint8_t* data, size_t size) {
  World w;
  const std::string text(reinterpret_cast<const char*>(data), size);
  ExecExpression(text, w.self);
}

// First byte: expand variables (bit 0), inline choices (bit 1), a refresh
// (bit 2); the rest is the text.
void FuzzPopupText(const uint8_t* data, size_t size) {
  if (size < 1) return;
  World w;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  cVector<cChoiceRec> choices;
  ExpandPopupText(text, data[0] & 1, data[0] & 2 ? 1 : 0, &choices, data[0] & 4 ? 1 : 0);
}
