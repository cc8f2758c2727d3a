// Sound effects: short PCM wave files in static buffers, one or more copies per
// sound, played round robin at volume steps in hundredths of a decibel.
// Everything is optional: without a sound device every operation does nothing.
#pragma once

#include <cstdint>

#include "foundation/containers.h"
#include "platform/audio/sound_buffer.h"
#include "platform/core/handles.h"

// One entry of the project sound list (start-up fills it).
struct cSeEntry {
  char szFileName[260];
  int32_t nCopies;
  int32_t nVolume;    // hundredths of a decibel, 0 = full
  int32_t nReserved;  // start-up sets 1; not read here
};

// A wave file read into memory.
struct DSWaveData {
  uint8_t* lpData;  // owned; freed by DS_FreeWave
  uint32_t nSize;
  plat::WAVEFORMATEX wfx;
};

// One loaded sound; a zeroed entry (no array) is not loaded.
struct DSSoundEntry {
  char szFileName[260];
  plat::SoundBuffer** lpBuffers;  // the copies, owned
  int32_t nCount;
  int32_t nNext;  // the copy to play next
};

// The player's sound-effect volume setting 0..10 to hundredths of a decibel.
inline constexpr int kDsVolumeTable[11] = {-10000, -3000, -2000, -1300, -1000, -800,
                                           -600,   -400,  -200,  -100,  0};

// True when the output is open or being opened (sounds loaded and played
// meanwhile sound once it is open); when that open fails later, failedLater is
// called on the opening thread, after the output's own report line.
bool DS_Init(plat::HWND window, int samplesPerSec, int bitsPerSample, int channels,
             void (*failedLater)() = nullptr);
// Whether DS_Init succeeded and DS_End has not run.
bool DS_IsOn();
int DS_LoadAll(cVector<DSSoundEntry>& table, cVector<cSeEntry>& list, int volume);
// True when loaded (or sound is off); an empty file name loads nothing, silently.
bool DS_Load(DSSoundEntry* entry, const char* fileName, int copies, int volume);
void DS_Play(DSSoundEntry* entry, uint32_t flags);
int DS_SetVolume(DSSoundEntry* entry, int copy, int volume, int relative);
int DS_GetVolume(DSSoundEntry* entry, int copy);
// Plays sound `sound` of the remembered table once for a horizontal move (mask
// bit 1) and once more for a vertical one (mask bit 2) held in the input word.
void DS_PlayOnCursor(int input, int mask, int sound);
void DS_End();

bool DS_ReadWave(const char* fileName, DSWaveData* wave);
void DS_FreeWave(DSWaveData* wave);
bool DS_CreateBuffer(plat::SoundBuffer** buffer, const char* fileName);
void DS_Release(DSSoundEntry* entry);
bool DS_Duplicate(plat::SoundBuffer** copy, plat::SoundBuffer* original);
