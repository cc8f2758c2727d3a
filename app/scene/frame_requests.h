// Requests of the game and pause threads that the window thread carries out:
// music and sound effects, the loading-picture redraw.
#pragma once

#include <cstdint>

// The music of a scene kind (0..5): skipped when the same non-zero number with
// a set flag was requested last, unless forced.
void RequestBgm(int number, int flag, int kind, int force);
// The stage's music (kind 6) with its repeat flag.
void RequestBgmCtrl(int number, int flag);
// The stage's music flag, set by RequestBgmCtrl and read by message 1030.
extern int32_t nStageBgmFlag;
void PlaySysSound(int n);
// Database sound n (as system sound n + 16); 0 plays nothing.
void PlaySysSound16(int n);
// Copies the loading picture to the back buffer and presents it.
void RedrawScreen();
