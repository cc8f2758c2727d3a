/*
 * Defines the shared list with one key state, so element 0 exists from construction.
 */
#include "app/input/key_states.h"

cVector<cKeyState> g_KeyStates(1);
