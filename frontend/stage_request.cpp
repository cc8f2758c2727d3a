#include "frontend/stage_request.h"

#include "app/program/program_state.h"
#include "platform/core/clock.h"

int RequestStageLoad() {
  // The answer is cleared before the request goes up, so that it cannot be lost.
  bReqDone = 0;
  bReqLoadStage = 1;
  while (!bReqDone) {
    // A window gone while closing answers nothing any more.
    if (bQuit && !hMainWnd.load()) return 0;
    plat::Sleep(1);
  }
  return bReqChosen ? 1 : 0;
}
