#include "database/flow_services.h"

#include "foundation/record_file.h"

cFlowServices g_FlowServices;

int MatchKeySteps(const cFlow& flow, cChara& chara) {
  return g_FlowServices.MatchKeySteps ? g_FlowServices.MatchKeySteps(flow, chara) : 0;
}

DDSURFACEDATA* ResolveGraphic(int useCode, int sheet, int number, int frame, const cChara* chara,
                              int extraOffset, int* srcX, int* srcY) {
  if (g_FlowServices.ResolveGraphic)
    return g_FlowServices.ResolveGraphic(useCode, sheet, number, frame, chara, extraOffset, srcX, srcY);
  if (srcX) *srcX = 0;
  if (srcY) *srcY = 0;
  return nullptr;
}

int ReplayDataVersion() {
  return g_FlowServices.ReplayDataVersion ? g_FlowServices.ReplayDataVersion() : DATA_VERSION;
}

int CurrentGameMode() { return g_FlowServices.GameMode ? g_FlowServices.GameMode() : 0; }
