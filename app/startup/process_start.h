// What the game's process sets for the whole of its life before any other
// code of the game runs. The game's entry calls it first; so does a test that
// runs the program in a process of its own (AppMain or the headless run in a
// forked child), so that the program meets there what it meets as the game.
#pragma once

// A write to a pipe or a connection whose reader has gone (the error output
// piped into a program that ended, the X server's connection once the server
// is gone) fails instead of ending the process (platform/core/closed_pipes.h).
void SetUpGameProcess();
