#include "project/progress_rules.h"

bool cDefaultProgressRules::CarryItem(int k) const {
  switch (k) {
    case 0: case 1: case 13: case 14: case 16: case 17: case 19: case 20: case 21:
      return true;
    default:
      return false;
  }
}

namespace {
const cDefaultProgressRules g_DefaultRules;
const iProgressRules* g_pRules = nullptr;
}  // namespace

const iProgressRules& ProgressRules() { return g_pRules ? *g_pRules : g_DefaultRules; }

void SetProgressRules(const iProgressRules* rules) { g_pRules = rules; }
