// The game's entry point. The start-up sequence is not built yet: the program
// writes its report log and ends.
#include <cstdio>

#include "foundation/log.h"

int main(int argc, char** argv) {
  SetLogFile(0, "EC_Game.txt");
  if (!OpenReport("Report_Game.txt")) return 1;
  WriteReportF("App : ver %s", "988");
  std::puts("The runtime's start-up is not built yet; see README.md.");
  return 0;
}
