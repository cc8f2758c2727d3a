// What follows when the hero's death effect has played out: the next replay,
// game over, the retry menu or a restart of the stage.
#pragma once

class cStage;

// The calls the end of the death makes into the rest of play, replaceable so
// that each outcome can be followed on its own.
struct cDeathSteps {
  void (*stepReplay)(cStage& stage);
  int (*autoSaveReplay)();
  // 0 when no life was left (game over).
  int (*loseLife)(cStage& stage);
  void (*setupStage)(cStage& stage, int restore, int fresh);
};
extern cDeathSteps g_DeathSteps;
// The real calls.
cDeathSteps DefaultDeathSteps();

// The stage states the end of the death moves to.
inline constexpr int kStageStateReady = 1;
inline constexpr int kStageStateRetry = 5;
inline constexpr int kStageStateGameOver = 6;
