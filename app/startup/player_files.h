// The player's and the project's progress files start-up reads and shut-down
// writes (kept apart from the other start-up steps).
#pragma once

#include <cstdint>

class cSystemData;
struct SysIniSettings;

// Free.dat, Replay.dat and Option.dat; each may be missing.
void LoadPlayerRecords();
// The replay keys of System.ini written into the player's options, enabling
// their entries of the options menu.
void ApplyReplayOptionOverrides(const SysIniSettings& ini, cSystemData& system);
// The player's sound-effect volume setting (0..10).
int PlayerSeVolume();
// WorldMap.dat and CommonPalette.cplt4 (reported when either fails), then a new
// game's progress.
bool LoadWorldAndCommonPalette(const cSystemData& system);
// Replay.dat, then Free.dat; not over a file that existed and was refused at start.
void SavePlayerRecords();
