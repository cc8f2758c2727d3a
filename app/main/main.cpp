// The game's entry point: everything runs in the application library; the
// game objects' hooks in the lower layers are set first. "-headless" runs
// the game without a window (app/headless/headless_run.h). A write to an
// output whose reader has gone fails without ending the program.
#include <cstdio>
#include <string>

#include "app/headless/headless_run.h"
#include "app/startup/win_main.h"
#include "frontend/front_services.h"
#include "objects/world/object_services.h"
#include "platform/core/closed_pipes.h"
#include "stage/headless_play.h"
#include "stage/stage_services.h"

int main(int argc, char** argv) {
  plat::IgnoreClosedPipes();
  InstallObjectServices();
  InstallStageServices();
  InstallFrontEndServices();
  HeadlessRun run;
  std::string error;
  if (!ParseHeadlessRun(argc, argv, run, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (run.bOn) return RunHeadlessGame(run);
  return AppMain(argc, argv);
}
