// The game's entry point: everything runs in the application library. The
// process is set up first (app/startup/process_start.h: a write to an output
// whose reader has gone fails without ending the program), then the game
// objects' hooks in the lower layers are set. "-headless" runs the game
// without a window (app/headless/headless_run.h).
#include <string>

#include "app/headless/headless_run.h"
#include "app/startup/process_start.h"
#include "app/startup/win_main.h"
#include "frontend/front_services.h"
#include "objects/world/object_services.h"
#include "platform/text/error_line.h"
#include "stage/headless_play.h"
#include "stage/stage_services.h"

int main(int argc, char** argv) {
  SetUpGameProcess();
  InstallObjectServices();
  InstallStageServices();
  InstallFrontEndServices();
  HeadlessRun run;
  std::string error;
  if (!ParseHeadlessRun(argc, argv, run, error)) {
    plat::WriteErrorLine(error);
    return 2;
  }
  if (run.bOn) return RunHeadlessGame(run);
  return AppMain(argc, argv);
}
