// Loading, playing and releasing sound effects.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/log.h"
#include "platform/audio/audio.h"
#include "sound/se/ds_sound.h"
#include "sound/sound_output.h"

namespace {

bool g_bOn = false;  // the sound device is open or being opened
plat::HWND g_hWnd = nullptr;
// Points at the caller's own table, which DS_LoadAll sets and DS_PlayOnCursor and DS_End use
// later, so the table must live until DS_End has run.
cVector<DSSoundEntry>* g_lpTable = nullptr;
cVector<cSeEntry>* g_lpList = nullptr;

// The common guard of the play and volume calls: null while sound is off, for an unloaded entry or
// for an index outside 0..nCount - 1, so that callers need to test only the result.
plat::SoundBuffer* Copy(DSSoundEntry* entry, int copy) {
  if (!g_bOn || !entry || !entry->lpBuffers || copy < 0 || copy >= entry->nCount)
    return nullptr;
  return entry->lpBuffers[copy];
}

}  // namespace

bool DS_Init(plat::HWND window, int /*samplesPerSec*/, int /*bitsPerSample*/, int /*channels*/, void (*failedLater)()) {
  // The output format is the mixer's own (stereo float at 48 kHz); every buffer is
  // converted to it, so the primary format asked for here needs no setting.
  if (!OpenSoundOutput() || !WhenSoundOutputFails(failedLater)) return false;
  g_hWnd = window;
  g_lpTable = nullptr;
  g_lpList = nullptr;
  g_bOn = true;
  return true;
}

bool DS_IsOn() { return g_bOn; }

bool DS_Load(DSSoundEntry* entry, const char* fileName, int copies, int volume) {
  if (!g_bOn) return true;
  // This clears the entry without releasing anything, so an entry that still holds buffers must go
  // through DS_Release first.
  std::memset(entry, 0, sizeof(*entry));
  // An entry without a file name has no sound: nothing to load, nothing to report.
  if (!fileName || !fileName[0]) return false;
  copies = std::max(copies, 1);
  plat::SoundBuffer** array = new (std::nothrow) plat::SoundBuffer*[copies]();
  if (!array) {
    WriteLogF("%sのメモリ確保失敗！", fileName);
    return false;
  }
  if (!DS_CreateBuffer(&array[0], fileName)) {
    delete[] array;
    return false;
  }
  for (int i = 1; i < copies; ++i) {
    if (!DS_Duplicate(&array[i], array[0])) {
      WriteLogF("%sのメモリ共用バッファの生成失敗！", fileName);
      // Copy i was not made, so the release starts below it and ends with the original: a failure
      // at i = 2 releases 1, then 0.
      for (int j = i - 1; j >= 0; --j) array[j]->Release();
      delete[] array;
      return false;
    }
  }
  // The entry is filled in only once all copies exist; a load that fails earlier leaves it zeroed,
  // which counts as not loaded.
  entry->lpBuffers = array;
  entry->nCount = copies;
  std::snprintf(entry->szFileName, sizeof(entry->szFileName), "%s", fileName);
  if (volume != 0)
    for (int i = 0; i < copies; ++i) DS_SetVolume(entry, i, volume, 0);
  return true;
}

int DS_LoadAll(cVector<DSSoundEntry>& table, cVector<cSeEntry>& list, int volume) {
  g_lpTable = &table;
  g_lpList = &list;
  for (int i = 0; i < table.Count(); ++i) {
    // Entries already loaded are kept, so a repeated call fills only the gaps. Table entry i takes
    // its file from list entry i, so both must be in the same order.
    if (table.At(i).lpBuffers) continue;
    cSeEntry& se = list.At(i);
    // A nonzero volume overrides the entry's own: -600 over an nVolume of -200 gives -600, while 0
    // leaves -200.
    int v = volume != 0 ? volume : se.nVolume;
    DS_Load(&table.At(i), se.szFileName, se.nCopies, v);
  }
  return 1;
}

void DS_Play(DSSoundEntry* entry, uint32_t flags) {
  if (!g_bOn || !entry || !entry->lpBuffers) return;
  plat::SoundBuffer* buffer = Copy(entry, entry->nNext);
  if (!buffer) return;
  // A copy still sounding from an earlier round is cut off and starts again from its beginning.
  buffer->Stop();
  buffer->SetCurrentPosition(0);
  buffer->Play(flags);
  // With nCount 3 the copies are taken in the order 0, 1, 2, 0.
  entry->nNext = entry->nNext + 1 >= entry->nCount ? 0 : entry->nNext + 1;
}

int DS_SetVolume(DSSoundEntry* entry, int copy, int volume, int relative) {
  plat::SoundBuffer* buffer = Copy(entry, copy);
  if (!buffer) return 0;
  // A relative change is added before the clamp: -200 on a current -9900 makes -10100, which is
  // set and returned as -10000.
  if (relative == 1) volume += buffer->GetVolume();
  volume = std::clamp(volume, -10000, 0);
  buffer->SetVolume(volume);
  return volume;
}

int DS_GetVolume(DSSoundEntry* entry, int copy) {
  plat::SoundBuffer* buffer = Copy(entry, copy);
  return buffer ? static_cast<int>(buffer->GetVolume()) : 0;
}

void DS_PlayOnCursor(int input, int mask, int sound) {
  if (!g_bOn || !g_lpTable) return;
  // The two tests are independent: mask 3 with input 5 passes both, and the second start uses the
  // next copy if there is one.
  if ((mask & 1) && (input & (1 | 2))) DS_Play(&g_lpTable->At(sound), 0);
  if ((mask & 2) && (input & (4 | 8))) DS_Play(&g_lpTable->At(sound), 0);
}

void DS_Release(DSSoundEntry* entry) {
  if (!entry->lpBuffers) return;
  for (int i = entry->nCount - 1; i >= 1; --i)
    if (entry->lpBuffers[i]) entry->lpBuffers[i]->Release();
  if (entry->lpBuffers[0]) entry->lpBuffers[0]->Release();
  delete[] entry->lpBuffers;
  // The zeroed entry has no array, so a second release returns at the first test.
  std::memset(entry, 0, sizeof(*entry));
}

bool DS_Duplicate(plat::SoundBuffer** copy, plat::SoundBuffer* original) {
  *copy = original ? original->Duplicate() : nullptr;
  return *copy != nullptr;
}

void DS_End() {
  // Only the table given to DS_LoadAll is released here; an entry loaded elsewhere through DS_Load
  // needs its own DS_Release.
  if (g_lpTable)
    for (int i = 0; i < g_lpTable->Count(); ++i) DS_Release(&g_lpTable->At(i));
  g_lpTable = nullptr;
  g_lpList = nullptr;
  g_hWnd = nullptr;
  g_bOn = false;
}
