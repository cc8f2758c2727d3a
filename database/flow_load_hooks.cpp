/*
 * Answers the questions of flow loading through the hooks, with a fallback while a hook is unset.
 */
#include "database/flow_load_hooks.h"

cFlowLoadHooks g_FlowLoadHooks;

int KeepTestPlayFlowsOnLoad() {
  if (g_FlowLoadHooks.EditorStart && g_FlowLoadHooks.EditorStart()) return 1;
  if (g_FlowLoadHooks.KeepTestPlayFlows && g_FlowLoadHooks.KeepTestPlayFlows()) return 1;
  return 0;
}

int PaletteDefCount(ePaletteSource source, ePaletteList list) {
  if (!g_FlowLoadHooks.PaletteDefCount) return -1;
  int count = g_FlowLoadHooks.PaletteDefCount(source, list);
  // Every negative count becomes -1.
  return count < 0 ? -1 : count;
}
