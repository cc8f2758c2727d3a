/*
 * Answers what kind of play is running by comparing global values afresh on each call; no answer
 * is cached.
 */
#include "stage/play_flags.h"

#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"

bool IsTestPlay() { return bDirectStage != 0; }
bool IsEditorStart() { return bEditorStart != 0; }
bool IsFreeStagePlay() { return bFreeStagePlay != 0; }
bool IsReplayPlayback() { return g_SceneMgr.m_nGameMode == 4; }
bool IsStoryMode() { return g_SceneMgr.m_nGameMode == 0 || g_SceneMgr.m_nGameMode == 1; }
