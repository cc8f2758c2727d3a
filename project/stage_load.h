// Loading a stage file for play: the file is found (the newest numbered one
// when asked), its end mark tested, and it is read into the play stage on the
// loader thread while the calling thread keeps dispatching its own messages.
#pragma once

#include <string>

#include "database/chara_def.h"
#include "project/stage_data.h"

// 1 when the stage is loaded into g_PlayStage and has a hero; 0 otherwise
// (reported, except a numbered name that matches no file and a load ended
// by WM_QUIT). With numbered set, the name's extension becomes the stage
// extension and the newest "_000".."_999" file of it is loaded. The settings
// copy receives the stage's settings part without palettes and placements,
// the hero definition the placed hero; either may be null.
int LoadStageForPlay(const std::string& name, int numbered, cStageData* settings,
                     cCharaDef* hero);

// The settings part of the stage (record members, result lines, ranges,
// layers, texts) copied into the settings copy, without palettes and placements.
void CopyStageSettings(cStageData& settings, cStageData& stage);

// 0 when the file (of a version that carries the end mark) does not end with
// it: reported, and the program closes. 1 otherwise, also when the file cannot
// be opened (the load that follows reports that).
int CheckStageEndMark(const std::string& path);

// The loader thread's procedure: reads g_PlayStage.m_strPath into the play
// stage and sets m_bLoaded when that succeeds; returns the load's result.
unsigned LoadStageThread(void* argument);

// What comes before the loader thread: the file found and its path set in
// g_PlayStage, its end mark tested, m_bLoaded cleared. 0 when there is
// nothing to load (as LoadStageForPlay reports it).
int PrepareStageLoad(const std::string& name, int numbered);

// What follows the loader thread: a stage that did not load, or has no hero,
// is reported (the latter closes the program) and gives 0; otherwise the
// settings copy and the hero definition are filled as LoadStageForPlay says.
int AcceptLoadedStage(cStageData* settings, cCharaDef* hero);

class cThread;
// Takes and dispatches the calling thread's messages until the worker thread
// has ended, waiting for either in between; 1 then. WM_QUIT ends the worker
// (the platform's cooperative termination) and gives 0.
int PumpMessagesWhileRunning(cThread& worker);
