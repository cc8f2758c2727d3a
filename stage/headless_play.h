// The headless run of the game (app/headless/headless_run.h): the whole
// program on the null back ends, entering a stage file in free mode or a
// replay file in playback, with the keys scripted and the digest written.
#pragma once

#include <string>

struct HeadlessRun;

// Runs the program and returns its exit code; 2 when the key script cannot be
// read or the digest cannot be written. The run ends after the stage was left
// (after its clear and automatic save), when a played-back key log has run
// out, or after the frame limit.
int RunHeadlessGame(const HeadlessRun& run);
