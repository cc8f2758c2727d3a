// Writes the bundled demo game into a play folder: make_demo [folder] (default "play").
#include <cstdio>
#include <exception>

#include "tools/builder/demo/demo_game.h"

int main(int argc, char** argv) {
  const char* folder = argc > 1 ? argv[1] : "play";
  try {
    builder::WriteDemoGame(folder);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_demo: %s\n", e.what());
    return 1;
  }
  std::printf("demo written to %s\n", folder);
  return 0;
}
