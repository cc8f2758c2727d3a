#include "frontend/story_start.h"

#include <string>

#include "foundation/paths.h"
#include "foundation/player_file_damage.h"
#include "project/global_records.h"
#include "project/progress_globals.h"

void StartNewStory() {
  cSaveData& p = g_Progress;
  p.ResetProgress(g_SystemData.m_nChallengeStages);
  p.m_nMapX = g_WorldMap.m_nStartX;
  p.m_nMapY = g_WorldMap.m_nStartY;
  p.m_nLap = 0;
  p.BeginLivesOfMode(0);
}

bool StorySlotFree(int slot) { return !FileExists(StoryFileName(slot)); }

int ContinueStory(int slot) {
  // Only a file read whole replaces the progress in memory; a refused one is told.
  cSaveData read = g_Progress;
  if (!read.ReadSlot(slot)) return 0;
  g_Progress = std::move(read);
  return 1;
}

void ReportDamagedSlot(int slot) { TellRefusedPlayerFile(StoryFileName(slot)); }
