// The game's entry point: everything runs in the application library.
#include "app/startup/win_main.h"

int main(int argc, char** argv) { return AppMain(argc, argv); }
