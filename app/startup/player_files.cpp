/*
 * Brings settings and project records into the game's globals at start-up. The replay overrides
 * must follow the loading of the player's options, because a given key overwrites the stored
 * value.
 */
#include "app/startup/player_files.h"

#include "app/ini/system_ini.h"
#include "database/palette.h"
#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "project/progress_globals.h"
#include "project/system_data.h"

void ApplyReplayOptionOverrides(const SysIniSettings& ini, cSystemData& system) {
  struct Override {
    int key;
    int32_t* value;
    int menuEntry;
  } overrides[] = {{kIniReplayAutomaticSave, &g_OptionData.m_nReplayAutoSave, 6},
                   {kIniReplayPlaybackOrder, &g_OptionData.m_nReplayOrder, 7},
                   {kIniReplayAutomaticMessageProgress, &g_OptionData.m_nMessageAuto, 8}};
  for (const Override& o : overrides) {
    const SysIniReplay& r = ini.m_Replay[o.key];
    if (!r.m_bGiven) continue;
    *o.value = r.m_nValue;
    // The value is applied even when the menu is too short to hold its entry: entry 8 needs a menu
    // of at least nine.
    if (system.m_vOptionMenu.Count() > o.menuEntry) system.m_vOptionMenu.At(o.menuEntry).m_nEnable = 1;
  }
}

int PlayerSeVolume() {
  int volume = g_OptionData.m_nSeVolume;
  // A stored volume out of range, such as -1 or 11, counts as 10, so the result can index the
  // volume table.
  return volume >= 0 && volume <= 10 ? volume : 10;
}

bool LoadWorldAndCommonPalette(const cSystemData& system) {
  struct {
    cRecord* record;
    const char* path;
  } files[] = {{&g_WorldMap, "data\\WorldMap.dat"}, {&g_CommonPalette, "data\\CommonPalette.cplt4"}};
  for (auto& f : files) {
    // The first failure ends the loop, and the progress is then left as it was.
    if (!f.record->LoadFile(f.path)) {
      WriteReportErrF("%s のロードに失敗！", ShownPath(f.path).c_str());
      return false;
    }
  }
  WriteLog("4");
  g_Progress.ResetProgress(system.m_nChallengeStages);
  g_Progress.m_strRankName = "aaa";
  return true;
}
