// What start-up does with the player's options and the project's world map and
// common palette (the player's files themselves load and save through
// LoadPlayerSettings and SavePlayerSettingsAtExit).
#pragma once

#include <cstdint>

class cSystemData;
struct SysIniSettings;

// The replay keys of System.ini written into the player's options, enabling
// their entries of the options menu.
void ApplyReplayOptionOverrides(const SysIniSettings& ini, cSystemData& system);
// The player's sound-effect volume setting (0..10).
int PlayerSeVolume();
// WorldMap.dat and CommonPalette.cplt4 (reported when either fails), then a new
// game's progress.
bool LoadWorldAndCommonPalette(const cSystemData& system);
