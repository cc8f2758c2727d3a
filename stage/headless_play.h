// The headless run of the game (app/headless/headless_run.h): the whole
// program on the null back ends, from its title or entering a stage file in
// free mode or a replay file in playback, with the keys and steps scripted and
// the digest written.
#pragma once

#include <string>

struct HeadlessRun;

// Runs the program and returns its exit code; 2 when a script cannot be read
// or the digest cannot be written, 3 when a step failed. A run of one stage
// ends after the stage was left (after its clear and automatic save) or when a
// played-back key log has run out (also at the death it ended with); every run
// after its last step or the frame limit (presented frames, the stage's
// sub-loops included), wherever it stands.
int RunHeadlessGame(const HeadlessRun& run);

// Puts the program's state back as at start (keys let go, the program's
// globals, the replay-save state, both key logs, the scene manager, the quit
// flag), so that one process can run the game again: tests and benchmarks.
void ResetForAnotherRun();
