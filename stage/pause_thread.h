// The sub-loops that keep the screen alive while the game thread waits inside
// a stage frame: the wait loop of thPause (messages, game, picture and effect
// waits, the extra-life message) and the ranking list of thList. Each does the
// frame work of the scene manager itself: frame wait, surface restore, input,
// drawing and presentation.
#pragma once

#include <cstdint>

#include "foundation/thread.h"
#include "objects/cmd/wait_request.h"

class cStage;
class iStageWorld;

// The procedure of thPause; the argument is the stage. 1 when the wait ended
// (also by WM_QUIT), 0 when the stage was already closing.
unsigned PauseThreadProc(void* stage);
// The procedure of thList; the argument is the stage. Returns 1.
unsigned ListThreadProc(void* stage);

// Starts the thread with the procedure and the stage; with post, WM_APP is
// posted to it until the post is taken. Then waits until the procedure has
// returned. The procedure's result, or 0 when the thread could not be started
// (reported).
int RunSubLoop(cThread& thread, ThreadProc proc, cStage& stage, int post);

// The choice a message's cursor starts on: the last choice of the default
// rule kind 1, unless a rule of kinds 2 to 5 holds first (its choice). 0 when
// no rule applies. Variables read through the stage world's current
// character and flow.
int DefaultChoice(const cWaitRequest& request, const iStageWorld& world);

// Frames after the lead-in that a message waits in replay playback before it
// closes by itself, for the player's automatic-advance setting and the frame
// rate; -1 when it waits for decide (setting 21).
int AutoAdvanceFrames(int setting, int fps);

// What a headless run's steps watch: the messages that have waited for the
// decide key so far (a count that only grows), whether one waits for it now
// (its lead-in over), and whether the ranking list is open.
int MessageWaitsOpened();
bool MessageWaitsForKey();
bool RankingListOpen();
