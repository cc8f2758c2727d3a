// Saving the play as a replay file: automatically when a play ends, and on
// F1/F2 from any state of the stage; the title's request to load one; and the
// replay routines the window thread's program messages call.
#pragma once

#include <atomic>
#include <string>

// The free space the automatic save needs on the current drive.
inline constexpr int kReplayFreeSpace = 123289600;
// Frames during which a refused F1/F2 stays silent.
inline constexpr int kReplayRefusalFrames = 60;

// 1 when it saved (or tried to save) a file; 0 when nothing was due, the key
// log was empty or the disk is too full.
int AutoSaveReplay();
// 1 when a save was offered and the window thread has finished with it; the
// calling state's frame then ends without drawing.
int CheckReplaySaveKeys();

// The stage's replay saving flag, or "Replay_On=2" in System.ini.
bool ReplaySavingAllowed();
// The play the last offer or save chose: 0 current, 1 previous.
int ReplayChosenPlay();
// Set by the window thread once the replay-save dialog of message 1033 ended.
extern std::atomic<int> bReplaySaveDone;

// Fills the window thread's replay hooks, the title's load request and the
// flows' replay data version.
void InstallReplayServices();
// Back to the state of program start (tests).
void ResetReplaySaveState();
