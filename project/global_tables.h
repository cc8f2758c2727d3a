// The small tables the program's globals unit sets once at start-up.
#pragma once

// Sets the shared entries of the surface table (g_Surfaces) to the entries whose
// surfaces they show: 3 -> 2, 5 -> 4, ... 21 -> 20 (the mirrored sheets), 22 to
// 39 -> the sheet of their pair, 41 -> 40, 44 -> 43, 69 -> 68. Start-up calls it
// once, under Direct3D, before the surfaces are created (only Direct3D draws
// through the aliases).
void InitGlobalTables();
