/*
 * Keeps one fully read replay in memory and copies it into the play's globals on request.
 * ChooseReplay reads into a fresh object and swaps it into g_chosen only on success, so a refused
 * file cannot damage the replay in use. PutChosenReplayInPlay copies without using it up, and
 * rewinds only the copy, so the same playback can be set up repeatedly.
 */
#include "stage/chosen_replay.h"

#include <memory>

#include "foundation/player_file_damage.h"
#include "foundation/record_file.h"
#include "project/progress_globals.h"
#include "project/save_data.h"
#include "project/stage_data.h"
#include "project/stage_globals.h"
#include "stage/replay.h"
#include "stage/replay_file.h"

namespace {

struct ReadReplay {
  cReplay log;
  cStageData stage;
  cStageData settings;
  cSaveData progress;
  int version = DATA_VERSION;
};

std::unique_ptr<ReadReplay> g_chosen;

}  // namespace

int ChooseReplay(const std::string& path, ReplayChooser who) {
  auto read = std::make_unique<ReadReplay>();
  const bool player = who == ReplayChooser::Player;
  if (!LoadReplayFile(read->log, path, read->stage, read->settings, read->progress, &read->version, !player)) {
    // The loader wrote the report line (once a run); the box answers the choice.
    if (player) TellRefusedPlayerFileChosen(path);
    return 0;
  }
  g_chosen = std::move(read);
  return 1;
}

bool PutChosenReplayInPlay(cStageData& settings) {
  if (!g_chosen) return false;
  g_ReplayCurrent = g_chosen->log;
  g_ReplayCurrent.Rewind();
  g_ReplayCurrent.m_bLoaded = 1;
  g_PlayStage = g_chosen->stage;
  settings = g_chosen->settings;
  // The comparison is strict: a file of exactly kReplayNoProgressVersion leaves g_Progress as it
  // was.
  if (ChosenReplayHoldsProgress()) g_Progress = g_chosen->progress;
  return true;
}

bool ChosenReplayHoldsProgress() { return g_chosen && g_chosen->version > kReplayNoProgressVersion; }
int ChosenReplayDataVersion() { return g_chosen ? g_chosen->version : DATA_VERSION; }

void ForgetChosenReplay() { g_chosen.reset(); }
