// The game's entry point: everything runs in the application library. The
// process is set up and the command line taken in the game's encoding first
// (app/startup/process_start.h), then the game objects' hooks in the lower
// layers are set. "-headless" or "-script" runs the game by a script
// (app/headless/headless_run.h); else the program reads "-editor" and its
// stage file, and nothing else.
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
  GameCommandLine line;
  if (!StartGameProcess(argc, argv, line)) return kExitBadCommandLine;
  InstallObjectServices();
  InstallStageServices();
  InstallFrontEndServices();
  HeadlessRun run;
  std::string error;
  if (!ParseHeadlessRun(line.Count(), line.Values(), run, error)) {
    plat::WriteErrorLine(error);
    return kExitBadCommandLine;
  }
  if (run.bOn) return RunHeadlessGame(run);
  return AppMain(line.Count(), line.Values());
}
