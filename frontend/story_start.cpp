#include "frontend/story_start.h"

#include <string>

#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "foundation/paths.h"
#include "project/global_records.h"
#include "project/progress_globals.h"

void StartNewStory() {
  cSaveData& p = g_Progress;
  p.ResetProgress(g_SystemData.m_nChallengeStages);
  p.m_nMapX = g_WorldMap.m_nStartX;
  p.m_nMapY = g_WorldMap.m_nStartY;
  p.m_nLap = 0;
  if (g_SystemData.m_vUnlimitedLives.At(0)) {
    p.m_nStartLives = p.m_nLives = kUnlimitedLives;
  } else {
    p.m_nStartLives = g_SystemData.m_vStartLives.At(0);
    p.m_nLives = p.m_nStartLives - 1;
  }
}

bool StorySlotFree(int slot) { return !FileExists(StoryFileName(slot)); }

namespace {

// Reads the slot into a scratch record; a file there that cannot be read whole is reported.
int ReadSlotOrReport(int slot) {
  cSaveData scratch;
  std::string why;
  const int read = ReadStorySlot(slot, scratch, &why);
  if (read < 0) WriteReportF("%s を読み込めません：%s", ShownPath(StoryFileName(slot)).c_str(), why.c_str());
  return read;
}

}  // namespace

int ContinueStory(int slot) {
  // The slot is read into a scratch record first: only a file read whole may
  // replace the progress in memory.
  if (ReadSlotOrReport(slot) <= 0) return 0;
  return g_Progress.LoadSlot(slot);
}

void ReportDamagedSlot(int slot) { ReadSlotOrReport(slot); }
