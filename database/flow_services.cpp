/*
 * Passes key matching and the replay version to hooks, answering 0 or DATA_VERSION while they are
 * unset.
 */
#include "database/flow_services.h"

#include "foundation/record_file.h"

cFlowServices g_FlowServices;

int MatchKeySteps(const cFlow& flow, cChara& chara) {
  return g_FlowServices.MatchKeySteps ? g_FlowServices.MatchKeySteps(flow, chara) : 0;
}

int ReplayDataVersion() {
  return g_FlowServices.ReplayDataVersion ? g_FlowServices.ReplayDataVersion() : DATA_VERSION;
}
