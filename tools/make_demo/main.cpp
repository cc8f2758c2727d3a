// Writes the bundled demo game into a play folder:
//   make_demo [folder] [--story-lives N] [--no-carried-lives] [--bonus-life P]
// The folder defaults to "play"; --story-lives gives the story N lives (the
// hero in play included) where the demo's are unlimited; --no-carried-lives
// starts every stage entered from the world map with the N lives again;
// --bonus-life gives a life for every P points of the total score.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "tools/builder/demo/demo_game.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: make_demo [folder] [--story-lives N] [--no-carried-lives] [--bonus-life P]"
               " (N from 1 to 99, P from 1 to 999999)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* folder = "play";
  builder::DemoOptions options;
  bool folderGiven = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--story-lives") == 0) {
      if (i + 1 >= argc) return Usage();
      char* end = nullptr;
      const long lives = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || lives < 1 || lives > 99) return Usage();
      options.storyLives = static_cast<int>(lives);
    } else if (std::strcmp(argv[i], "--bonus-life") == 0) {
      if (i + 1 >= argc) return Usage();
      char* end = nullptr;
      const long points = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || points < 1 || points > 999999) return Usage();
      options.bonusLifeScore = static_cast<int>(points);
    } else if (std::strcmp(argv[i], "--no-carried-lives") == 0) {
      options.carryLives = false;
    } else if (argv[i][0] == '-' || folderGiven) {
      return Usage();
    } else {
      folder = argv[i];
      folderGiven = true;
    }
  }
  try {
    builder::WriteDemoGame(folder, options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_demo: %s\n", e.what());
    return 1;
  }
  std::printf("demo written to %s\n", folder);
  return 0;
}
