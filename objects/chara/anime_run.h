// An animation started by a flow on a character; it plays over the
// character's own animation until it ends or its flow removes it.
#pragma once

#include <cstdint>

#include "graphics/anime/anime_pattern.h"

struct cAnimeRun {
  int32_t m_nAnime = 0;     // the animation number
  cAnimePattern m_Player;
  int32_t m_nFlowId = 0;    // serial of the run-time flow that started it
  int32_t m_bPriority = 0;
  int32_t m_nCounter = 0;   // starts at the delay, counts down each frame
  int32_t m_nSecond = 0;    // a second count, 0 when started
  int32_t m_bPaused = 0;
};

// Fills a run: animation `anime` with the player values `player`.
void StartAnimeRun(cAnimeRun& run, int anime, const cAnimePattern& player, int flowId, int priority, int delay);

// A copy of step list `anime` of the animation step table (a bad number
// reports and gives the first), its first looping step held for `holdExtra`
// further repetitions. A one-shot animation ends on its end step, which
// removes the run.
AnimeStepList AnimeRunSteps(int anime, int holdExtra);
