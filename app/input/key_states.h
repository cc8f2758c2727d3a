// The key states of the players; player 0's is element 0. Start-up sizes the list.
#pragma once

#include "app/input/key_state.h"
#include "foundation/containers.h"

extern cVector<cKeyState> g_KeyStates;
