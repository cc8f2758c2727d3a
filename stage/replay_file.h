// Replay files: the data version, the stage as it was played (settings part
// from the as-loaded copy, palettes and placements from the play stage), the
// key log and the progress at the start of the stage.
#pragma once

#include <string>

class cReplay;
class cSaveData;
class cStageData;

// Files of this version and older end after the key log.
inline constexpr int kReplayNoProgressVersion = 172;

// Writes the file and marks it read-only; 1 on success, 0 when it could not be
// created or written (nothing is left on disk then; the old file stays).
int SaveReplayFile(cReplay& log, const std::string& path, cStageData& stage, cStageData& settings, cSaveData& progress);

// Reads a replay file: the stage part into `stage` (and its settings part into
// `settings`), the key log into `log` and, from files above version 172, the
// progress into `progress`. A replay is a player's file: one that is newer,
// damaged as a record file, of another kind (ends after its stage part, as a
// stage file does), holds a key log whose words and runs do not pair up or do
// not add up to one length, a stage without a hero, or a stage of a size it
// cannot be played at (StageSizePlayable), is refused (told once a run, never
// closing the program) and gives 0, the log left empty; a missing one gives 0
// with the load failure shown. The key log is emptied before reading (a file
// without choices gives none). version, when given, receives the data version
// of an accepted file (the playback converts by it). Without box a refusal
// writes its report line only, and the caller tells the rest.
int LoadReplayFile(cReplay& log, const std::string& path, cStageData& stage, cStageData& settings, cSaveData& progress,
                   int* version = nullptr, bool box = true);

// The error box and report line of a replay that could not be written.
void ReportReplaySaveFailure(const std::string& path);
