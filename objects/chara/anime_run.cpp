#include "objects/chara/anime_run.h"

#include <algorithm>
#include <cstdint>

#include "database/database.h"

void StartAnimeRun(cAnimeRun& run, int anime, const cAnimePattern& player, int flowId, int priority, int delay) {
  run.m_nAnime = anime;
  run.m_Player = player;
  run.m_nFlowId = flowId;
  run.m_bPriority = priority;
  run.m_nCounter = delay;
  run.m_nSecond = 0;
  run.m_bPaused = 0;
}

AnimeStepList AnimeRunSteps(int anime, int holdExtra) {
  if (vAnimeSteps.empty()) return {};
  AnimeStepList steps = vAnimeSteps.At(anime);
  if (holdExtra <= 0) return steps;
  // The held step shows as long as holdExtra + 1 copies of it would: a step
  // lasts its duration, and at least one tick.
  for (AnimeStep& step : steps) {
    if (step.frame < 0) break;
    if (!step.flag) continue;
    const int64_t ticks = std::max<int64_t>(step.duration, 1) * (static_cast<int64_t>(holdExtra) + 1);
    step.duration = static_cast<int32_t>(std::min<int64_t>(ticks, INT32_MAX));
    break;
  }
  return steps;
}
