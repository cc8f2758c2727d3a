// The program-wide records of the world map, the progress and the player's
// settings, constructed in this order (world map, progress, its snapshot and
// backup, free-play, replay and option records) after the stage objects and
// before the per-slot values (project/global_records.h).
#pragma once

#include "foundation/containers.h"
#include "project/global_records.h"
#include "project/player_settings.h"
#include "project/save_data.h"
#include "project/world_map.h"

extern cWorldMap g_WorldMap;                // data\WorldMap.dat
extern cSaveData g_Progress;                // the current progress
extern cSaveData g_ProgressSnapshot;        // the progress at the stage start (replay files)
extern cSaveData g_ProgressBackup;          // a second progress copy
extern cFreeData g_FreeData;                // user_data\Free.dat
extern cReplayInfo g_ReplayInfo;            // user_data\Replay.dat
extern cOptionData g_OptionData;            // user_data\Option.dat
extern cVector<cSaveSlot> g_SaveSlots;      // the story slots as the slot lists show them
