/*
 * Gives each music number the same base name in both tables, so number 6 becomes "bgm\Stage.ogg"
 * and "bgm\Stage.mid"; the order of kNames decides which number gets which file.
 */
#include "sound/bgm/bgm_names.h"

#include <algorithm>
#include <cstdio>

void FillDefaultBgmNames(cOggName (&ogg)[kBgmCount], cBgmName (&midi)[kBgmCount]) {
  static const char* const kNames[kBgmCount] = {"Title", "WorldMap", "Challenge", "Free",
                                                "Replay", "Option", "Stage"};
  for (int i = 0; i < kBgmCount; ++i) {
    std::snprintf(ogg[i].szFileName, sizeof(ogg[i].szFileName), "bgm\\%s.ogg", kNames[i]);
    ogg[i].nVolume = 0;
    std::snprintf(midi[i].szFileName, sizeof(midi[i].szFileName), "bgm\\%s.mid", kNames[i]);
    midi[i].nUnused = 0;
    midi[i].nVolume = 100;
  }
}

