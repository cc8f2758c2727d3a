/*
 * Holds the shell's shared flags and stops or restarts its worker threads as a group. The request
 * flags and their answers are atomics, so threads can poll them without a lock.
 */
#include "app/program/program_state.h"

#include "foundation/thread.h"

int bEditorStart = 0;
int bNoDrawModeQuestion = 0;
int bDirectStage = 0;
int bFreeStagePlay = 0;
std::atomic<uint8_t> bStarted = 0;
std::atomic<int> bAppActive = 0;
std::atomic<int> bCloseUnderWay = 0;
std::atomic<int> bReqLoadStage = 0;
std::atomic<int> bReqLoadReplay = 0;
std::atomic<int> bReqSaveReplay = 0;
std::atomic<int> nReqSaveReplayWhich = 0;
std::atomic<int> bReqChosen = 0;
std::atomic<int> bReqDone = 0;

bool HeldWhileInactive() { return bAppActive == 0 && bCloseUnderWay == 0; }

namespace {
// Both functions below walk this one list, so a suspend and its resume cover the same threads in
// the same order.
cThread* const kWorkers[] = {&thGame, &thPause, &thList, &thLoad};
}  // namespace

void SuspendWorkers() {
  for (cThread* t : kWorkers) t->Suspend();
}

void ResumeWorkers() {
  for (cThread* t : kWorkers) t->Resume();
}

void ResetProgramState() {
  bEditorStart = bDirectStage = bFreeStagePlay = 0;
  bNoDrawModeQuestion = 0;
  bStarted = 0;
  bAppActive = 0;
  bCloseUnderWay = 0;
  bReqLoadStage = bReqLoadReplay = bReqSaveReplay = nReqSaveReplayWhich = 0;
  bReqChosen = bReqDone = 0;
}
