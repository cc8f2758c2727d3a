// The project's data folder: created from the default project when missing,
// before anything else is loaded.
#pragma once

#include "platform/core/handles.h"

// 1 when data\ exists, or was missing and has just been made from a whole copy
// of default\ after the player agreed; 0 otherwise. The copy is made in a
// temporary folder beside data\ and renamed to it only when complete; a failed
// copy removes that temporary folder and nothing else. Either folder may be
// a symbolic link to a folder; links inside default\ are neither followed
// nor copied.
int EnsureDataFolder(plat::HWND window);

// Display names of the colour choices, ended by an empty string (for the
// project's settings screens; the game reads none).
extern const char* const ColourNames[];
