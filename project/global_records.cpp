#include "project/global_records.h"

// In construction order (see the header).
cVector<DSSoundEntry> g_SoundBuffers;
cVector<cSeEntry> g_SoundEntries;
cSystemData g_SystemData;
cVector<cIntRec> g_IntRecList(kIntRecCount);
std::string g_TestPlayPath;
