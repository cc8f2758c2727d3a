/*
 * Plays sound effects by number from two stores: system sounds sit in g_SoundBuffers, filled at
 * start-up, and database sounds in g_played, filled on first play. Volume changes go through both
 * stores, while the release here empties only g_played.
 */
#include "app/startup/sound_tables.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "app/startup/player_files.h"
#include "database/database.h"
#include "foundation/containers.h"
#include "project/global_records.h"
#include "project/system_data.h"
#include "sound/se/ds_sound.h"

namespace {

constexpr int kSystemSounds = 17;  // numbers 0..16

// The database sounds played so far by number; one that could not be loaded
// stays as an empty entry, so its file is tried once.
std::map<int, DSSoundEntry> g_played;

// Five records give 21 numbers, 0 to 20, and number 20 is record 4.
int SoundCount() { return g_Database.m_vSound.Count() + 16; }

cSeEntry EntryFor(const std::string* file) {
  cSeEntry e{};
  std::snprintf(e.szFileName, sizeof e.szFileName, "%s", file ? file->c_str() : "");
  e.nCopies = 1;
  e.nVolume = 0;
  e.nReserved = 1;
  return e;
}

}  // namespace

void LoadSystemSounds(int volume) {
  // An empty database leaves 16 numbers, one fewer than the system sounds.
  const int count = std::min(SoundCount(), kSystemSounds);
  g_SoundBuffers.assign(count, DSSoundEntry{});
  g_SoundEntries.clear();
  for (int i = 0; i < count; ++i) {
    const cVector<std::string>& names = g_SystemData.m_vSysSoundNames;
    // A number past the end of the names gets an empty file name, which keeps each entry's index
    // equal to its sound number.
    g_SoundEntries.push_back(EntryFor(i < names.Count() ? &names.At(i) : nullptr));
  }
  DS_LoadAll(g_SoundBuffers, g_SoundEntries, volume);
}

void PlaySoundNumber(int number) {
  const int count = SoundCount();
  if (number < 0 || number >= count) {
    ReportBadIndex(false, number, count, static_cast<int>(sizeof(DSSoundEntry)));
    // Sound 0 is a system sound, so a bad number never reaches the database lookup below.
    number = 0;
  }
  if (number < kSystemSounds) {
    DSSoundEntry& entry = g_SoundBuffers.At(number);  // a list shorter than its numbers: the bounds error
    if (!g_SoundBuffers.empty()) DS_Play(&entry, 0);
    return;
  }
  // Leaving before the lookup keeps unplayed sounds out of the map, so they can still be loaded
  // once sound is on.
  if (!DS_IsOn()) return;
  auto found = g_played.find(number);
  if (found == g_played.end()) {
    found = g_played.emplace(number, DSSoundEntry{}).first;
    const cSeEntry se = EntryFor(&g_Database.m_vSound.At(number - 16).m_strFile);
    // The volume is read at load time; later changes reach this entry through
    // SetLoadedSoundVolumes.
    DS_Load(&found->second, se.szFileName, se.nCopies, kDsVolumeTable[PlayerSeVolume()]);
  }
  DS_Play(&found->second, 0);
}

void SetLoadedSoundVolumes(int volume) {
  auto set = [volume](DSSoundEntry& entry) {
    for (int copy = 0; copy < entry.nCount; ++copy) DS_SetVolume(&entry, copy, volume, 0);
  };
  for (DSSoundEntry& entry : g_SoundBuffers) set(entry);
  for (auto& [number, entry] : g_played) set(entry);
}

void ReleasePlayedSounds() {
  for (auto& [number, entry] : g_played) DS_Release(&entry);
  // With the entries gone, playing a number again loads its file afresh.
  g_played.clear();
}
