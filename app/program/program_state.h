// Program-wide state of the application shell. The flags that one thread writes
// and another polls are atomic (no locks); the quit flag and the main window are
// the foundation's (foundation/fatal.h); the rest lives here.
#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/fatal.h"

// 1 when the program was started by the editor for test play.
extern int bEditorStart;
// 1 when start-up played the "FreeStage" stage directly (without the editor).
extern int bDirectStage;
// 1 when start-up played the "FreeStage" stage directly outside the editor with
// the project's free-stage setting on (the stage reads it).
extern int bFreeStagePlay;
// 1 when nobody can answer the drawing-mode question (the headless run): the
// mode stored in Boot.dat is taken as if the player had chosen not to be asked.
extern int bNoDrawModeQuestion;
// 1 once start-up has succeeded (gates saving the window placement).
extern std::atomic<uint8_t> bStarted;
// wParam of the last WM_ACTIVATEAPP; 0 until the first one.
extern std::atomic<int> bAppActive;
// 1 once the main window's close is decided (asked for by the player, the
// system or another copy, and confirmed), until the program ends.
extern std::atomic<int> bCloseUnderWay;
// Whether a loop that stands still while the program is inactive stands still
// now: inactive, and no close under way. A close is seen and finishes whether
// or not the window has the focus.
bool HeldWhileInactive();

// Request flags raised by the game and pause threads, turned into the main
// window's messages 1026, 1027 and 1028 by the window thread's idle step.
extern std::atomic<int> bReqLoadStage;
extern std::atomic<int> bReqLoadReplay;
extern std::atomic<int> bReqSaveReplay;
extern std::atomic<int> nReqSaveReplayWhich;  // wParam of 1028: 0 current play, 1 previous play
// Answers of 1026 to 1028: "chosen" (1 when a file was chosen and handled),
// then "done". A requester clears bReqDone, raises its flag and polls bReqDone.
extern std::atomic<int> bReqChosen;
extern std::atomic<int> bReqDone;

// Suspend and resume thGame, thPause, thList and thLoad, in this order.
void SuspendWorkers();
void ResumeWorkers();

// Back to the values of program start (tests).
void ResetProgramState();
