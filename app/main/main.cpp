// The game's entry point: everything runs in the application library; the
// game objects' hooks in the lower layers are set first.
#include "app/startup/win_main.h"
#include "frontend/front_services.h"
#include "objects/object_services.h"
#include "stage/stage_services.h"

int main(int argc, char** argv) {
  InstallObjectServices();
  InstallStageServices();
  InstallFrontEndServices();
  return AppMain(argc, argv);
}
