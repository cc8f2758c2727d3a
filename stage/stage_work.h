// Small clearings of play state shared by the stage pieces.
#pragma once

#include "app/scene/cursor.h"
#include "project/save_data.h"

// The progress record's stage work: the next-stage request and the next
// start position (m_nNextStageNo, m_bNextPos, m_nNextPosX, m_nNextPosY,
// m_nNextDir).
void ClearStageWork(cSaveData& progress);
// A cursor state back to zero.
void ClearWork4(cCursorState& state);
