#include "project/progress_globals.h"

// One translation unit keeps the construction order; the constructors read
// nothing but the data version.
cWorldMap g_WorldMap;
cSaveData g_Progress;
cSaveData g_ProgressSnapshot;
cSaveData g_ProgressBackup;
cFreeData g_FreeData;
cReplayInfo g_ReplayInfo;
cOptionData g_OptionData;
cVector<cSaveSlot> g_SaveSlots(kSaveSlotCount);
