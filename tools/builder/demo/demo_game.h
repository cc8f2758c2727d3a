// The bundled demo game: its project data in default\ (which the game copies to
// data\ on its first start), with the bitmaps, waves and music beside it and a
// System.ini. Deterministic: writing it twice gives the same bytes.
#pragma once

#include <filesystem>

namespace builder {

// The stage names of the demo: the world map's three, in order, the
// challenge list's one (data\stg4\c01-1.stg4), and one for free play alone
// with translucent characters.
inline constexpr const char* kDemoStoryStages[] = {"Stage1", "Stage2", "Stage3"};
inline constexpr const char* kDemoChallengeStage = "c01-1";
inline constexpr const char* kDemoFreeStage = "Twilight";

// The story's end: the last stage's flag shows the message before its clear,
// and the world map's path ends in a sign (row 7) that appears once the last
// stage is cleared, titled as below.
inline constexpr const char* kStoryCompleteMessage = "YOU MADE IT THROUGH THE CAVE!\nTHE STORY IS COMPLETE.";
inline constexpr const char* kStoryEndTitle = "THE END - THANK YOU FOR PLAYING!";
inline constexpr int kStoryEndColumn = 17;

// What may be changed of the demo as written.
struct DemoOptions {
  // The lives of a story (the hero in play included); 0 leaves them
  // unlimited, as the bundled demo has them. The retry menu after a death is
  // on either way.
  int storyLives = 0;
  // Whether a stage entered from the world map starts with the lives the
  // story has left (on, as in a new project) or with storyLives again.
  bool carryLives = true;
  // A life given for every this many points of the total score (lives
  // earned by score, a clear's bonus); 0 leaves it off, as the demo has it.
  int bonusLifeScore = 0;
};

// Writes the whole demo into the folder (made when missing; files there of the
// same names are replaced).
void WriteDemoGame(const std::filesystem::path& folder, const DemoOptions& options = {});

// Only the media: bitmaps, the 8-bit display's blend tables, waves and music.
void WriteDemoMedia(const std::filesystem::path& folder);

}  // namespace builder
