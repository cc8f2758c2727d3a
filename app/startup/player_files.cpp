#include "app/startup/player_files.h"

#include "app/ini/system_ini.h"
#include "database/palette.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "project/progress_globals.h"
#include "project/system_data.h"

namespace {

constexpr const char* kFreeFile = "user_data\\Free.dat";
constexpr const char* kReplayFile = "user_data\\Replay.dat";
constexpr const char* kOptionFile = "user_data\\Option.dat";

// A file that exists but was refused is kept for the player to mend or move.
bool g_freeRefused = false;
bool g_replayRefused = false;

bool LoadOptional(cRecord& record, const char* path) {
  if (record.LoadFile(path)) return true;
  if (!FileExists(path)) return true;
  WriteReportF("%s の読み込みに失敗しました。このファイルは上書きしません。", path);
  return false;
}

}  // namespace

void LoadPlayerRecords() {
  g_freeRefused = !LoadOptional(g_FreeData, kFreeFile);
  g_replayRefused = !LoadOptional(g_ReplayInfo, kReplayFile);
  LoadOptional(g_OptionData, kOptionFile);
}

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
    if (system.m_vOptionMenu.Count() > o.menuEntry) system.m_vOptionMenu.At(o.menuEntry).m_nEnable = 1;
  }
}

int PlayerSeVolume() {
  int volume = g_OptionData.m_nSeVolume;
  return volume >= 0 && volume <= 10 ? volume : 10;
}

bool LoadWorldAndCommonPalette(const cSystemData& system) {
  struct {
    cRecord* record;
    const char* path;
  } files[] = {{&g_WorldMap, "data\\WorldMap.dat"}, {&g_CommonPalette, "data\\CommonPalette.cplt4"}};
  for (auto& f : files) {
    if (!f.record->LoadFile(f.path)) {
      WriteReportErrF("%s のロードに失敗！", f.path);
      return false;
    }
  }
  WriteLog("4");
  g_Progress.ResetProgress(system.m_nChallengeStages);
  g_Progress.m_strRankName = "aaa";
  return true;
}

void SavePlayerRecords() {
  if (!g_replayRefused) g_ReplayInfo.SaveFile(kReplayFile);
  if (!g_freeRefused) g_FreeData.SaveFile(kFreeFile);
}
