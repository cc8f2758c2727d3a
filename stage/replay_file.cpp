#include "stage/replay_file.h"

#include <cstdint>

#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "foundation/player_file_read.h"
#include "foundation/record_file.h"
#include "platform/files/file.h"
#include "project/save_data.h"
#include "project/stage_data.h"
#include "project/stage_load.h"
#include "stage/replay.h"
#include "stage/stage_map_size.h"

namespace {

// Words and runs pair up, every run is at least one frame, and both lists
// cover the same number of frames.
bool KeyLogHolds(const cReplay& log) {
  if (log.m_vDirWords.Count() != log.m_vDirRuns.Count()) return false;
  if (log.m_vButtonWords.Count() != log.m_vButtonRuns.Count()) return false;
  int64_t dirFrames = 0, buttonFrames = 0;
  for (int32_t run : log.m_vDirRuns) {
    if (run < 1) return false;
    dirFrames += run;
  }
  for (int32_t run : log.m_vButtonRuns) {
    if (run < 1) return false;
    buttonFrames += run;
  }
  return dirFrames == buttonFrames;
}

// Empties the log for a new load; a file without a cleared flag keeps the one before.
void EmptyLog(cReplay& log) {
  const int32_t cleared = log.m_nCleared;
  log.Clear();
  log.m_nCleared = cleared;
  log.m_bLoaded = 0;
}

}  // namespace

int SaveReplayFile(cReplay& log, const std::string& path, cStageData& stage, cStageData& settings,
                   cSaveData& progress) {
  std::unique_ptr<cDataFile> file = CreateDataFile(path);
  if (!file) return 0;
  stage.SaveWith(*file, settings);
  log.Save(*file);
  progress.Save(*file);
  if (!CloseDataFile(file)) return 0;
  plat::SetReadOnly(path, true);
  return 1;
}

int LoadReplayFile(cReplay& log, const std::string& path, cStageData& stage, cStageData& settings, cSaveData& progress,
                   int* version, bool box) {
  EmptyLog(log);
  PlayerRead result = PlayerRead::Loaded;
  std::unique_ptr<cDataFile> file = OpenPlayerDataFile(path, PlayerFileKind::Replay, box, result);
  if (!file) {
    // A replay that is not there has nothing to keep: only its load failed.
    if (result == PlayerRead::Missing) ShowLoadFailure(path);
    return 0;
  }
  const int fileVersion = file->Version();
  stage.Load(*file);
  // A replay goes on after its stage with the key log; a stage file (copied
  // or renamed in a replay's place) ends there and is no replay.
  const bool logFollows = file->BytesLeft() > 0;
  log.Load(*file);
  // The progress is taken only from a file that reads whole.
  cSaveData start = progress;
  if (fileVersion > kReplayNoProgressVersion) start.Load(*file);
  const bool whole =
      logFollows && KeyLogHolds(log) && stage.HasHero() && StageSizePlayable(stage.m_nWidth, stage.m_nHeight);
  if (ClosePlayerDataFile(file, PlayerFileKind::Replay, whole, box) != PlayerRead::Loaded) {
    EmptyLog(log);
    return 0;
  }
  CopyStageSettings(settings, stage);
  stage.m_strPath = path;
  stage.m_bLoaded = 1;
  progress = start;
  log.Rewind();
  log.m_bLoaded = 1;
  if (version) *version = fileVersion;
  return 1;
}

void ReportReplaySaveFailure(const std::string& path) {
  WriteReportErrF("リプレイファイル %s の保存に失敗しました！", ShownPath(path).c_str());
}
