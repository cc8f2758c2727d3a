/*
 * Resets parts of the play state by overwriting the caller's record in place.
 */
#include "stage/stage_work.h"

void ClearStageWork(cSaveData& progress) {
  progress.m_nNextStageNo = 0;
  progress.m_bNextPos = 0;
  progress.m_nNextPosX = 0;
  progress.m_nNextPosY = 0;
  progress.m_nNextDir = 0;
}

void ClearWork4(cCursorState& state) { state = cCursorState{}; }
