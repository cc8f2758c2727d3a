/*
 * Forwards calls between the stage and the front end through function pointers registered at run
 * time, so that neither side has to name the other's functions. The setters store the pointers in
 * globals of this file; each forwarding function tests the pointer it needs and otherwise does
 * nothing or returns a neutral value. Setting a table replaces the whole previous one, so a hook
 * left null in the new table is switched off.
 */
#include "stage/front_link.h"

namespace {

ReplayLoadRequest g_replayLoad = nullptr;
SceneSurfaceRelease g_surfaceRelease = nullptr;

}  // namespace

void SetReplayLoadRequest(ReplayLoadRequest request) { g_replayLoad = request; }

int RequestReplayLoad() { return g_replayLoad ? g_replayLoad() : 0; }

void SetSceneSurfaceRelease(SceneSurfaceRelease release) { g_surfaceRelease = release; }

void ReleaseFrontSceneSurfaces() {
  if (g_surfaceRelease) g_surfaceRelease();
}

// ---------------------------------------------------------------------------
// Rankings

namespace {
StageRankingHooks g_ranking;
StageRankNameSource g_rankName = nullptr;
}  // namespace

// Atomic because one thread sets the flag while another polls it.
std::atomic<int> bNameDialogDone{0};

// The table is copied, so the caller's struct may go away afterwards, but the functions it points
// to must stay callable.
void SetStageRankingHooks(const StageRankingHooks& hooks) { g_ranking = hooks; }

int StageLoadRankings(int mode, const std::string& stageName, int first, int second, int third) {
  return g_ranking.LoadUserFile ? g_ranking.LoadUserFile(mode, stageName, first, second, third) : 0;
}

int StageFindRankPos(int table, int value) { return g_ranking.FindPos ? g_ranking.FindPos(table, value) : -1; }

void StageAddRank(int table, const std::string& name, int value) {
  if (g_ranking.Add) g_ranking.Add(table, name, value);
}

int StageSaveRankings(int mode, const std::string& stageName, int first, int second, int third) {
  return g_ranking.SaveUserFile ? g_ranking.SaveUserFile(mode, stageName, first, second, third) : 0;
}

void StageDrawResultBox(DDSURFACEDATA* target, int x, int y, const std::vector<int32_t>& positions) {
  if (g_ranking.DrawResultBox) g_ranking.DrawResultBox(target, x, y, positions);
}

int StageDrawRanking(DDSURFACEDATA* target, int x, int y, int kind, int markerRow) {
  return g_ranking.DrawRanking ? g_ranking.DrawRanking(target, x, y, kind, markerRow) : -1;
}

void SetStageRankNameSource(StageRankNameSource source) { g_rankName = source; }

// Null means either that no source is set or that the source has no name to give, so callers must
// test it before they edit through it.
std::string* LiveStageRankName() { return g_rankName ? g_rankName() : nullptr; }

// ---------------------------------------------------------------------------
// Replay list

namespace {
StageReplayListHooks g_replayList;
}  // namespace

void SetStageReplayListHooks(const StageReplayListHooks& hooks) { g_replayList = hooks; }
int StageReplayCount() { return g_replayList.Count ? g_replayList.Count() : 0; }
std::string StageReplayFile(int index) { return g_replayList.File ? g_replayList.File(index) : std::string(); }
std::string StageReplayTitle(int index) { return g_replayList.Title ? g_replayList.Title(index) : std::string(); }
// The fallback is -1 because 0 would name the first entry, which a list with a count of 0 does not
// have.
int StageReplayIndex() { return g_replayList.CurrentIndex ? g_replayList.CurrentIndex() : -1; }
void StageSetReplayIndex(int index) {
  if (g_replayList.SetCurrentIndex) g_replayList.SetCurrentIndex(index);
}
