/*
 * Sets up an animation run unpaused, with its counter starting at the delay.
 */
#include "objects/anime_run.h"

void StartAnimeRun(cAnimeRun& run, int anime, const cAnimePattern& player, int flowId, int priority, int delay) {
  run.m_nAnime = anime;
  run.m_Player = player;
  run.m_nFlowId = flowId;
  run.m_bPriority = priority;
  run.m_nCounter = delay;
  run.m_nSecond = 0;
  run.m_bPaused = 0;
}
