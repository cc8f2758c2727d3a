// The music file tables of the music manager and the music volume steps.
#pragma once

#include <cstdint>

// One ogg music file.
struct cOggName {
  char szFileName[260];
  int32_t nVolume;  // percent 0..100
};

// One MIDI music file.
struct cBgmName {
  char szFileName[260];
  int32_t nUnused;  // not used by the players
  int32_t nVolume;  // percent
};

// Music numbers 0..5 are the title, world map, challenge select, free play, replay
// list and options scenes; 6 is the stage's music.
inline constexpr int kBgmCount = 7;

// The starting contents: "bgm\Title.ogg" / "bgm\Title.mid" and so on, ogg volumes
// 0 and MIDI volumes 100.
void FillDefaultBgmNames(cOggName (&ogg)[kBgmCount], cBgmName (&midi)[kBgmCount]);

// The player's music volume setting 0..7 in percent.
inline constexpr int kBgmVolumeTable[8] = {0, 20, 50, 74, 82, 89, 95, 100};
