// What the stage and the front end reach of each other across the library
// order (the front end is linked above the stage). The stage fills its side
// when its services are installed, the front end its own; until a side is
// filled its calls answer "nothing happened".
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct DDSURFACEDATA;

// The replay-file dialog and the load behind it: 1 when a replay was chosen and
// loaded, 0 when cancelled (and 0 while the stage has not filled it).
using ReplayLoadRequest = int (*)();
void SetReplayLoadRequest(ReplayLoadRequest request);
int RequestReplayLoad();

// Releases the front end's shared scene work surfaces; the stage scene's
// destructor calls it. Nothing until the front end fills it.
using SceneSurfaceRelease = void (*)();
void SetSceneSurfaceRelease(SceneSurfaceRelease release);
void ReleaseFrontSceneSurfaces();

// The rankings of the stage in play (the front end's set) as the stage uses
// them: loaded at set-up, positions found and names added at registration,
// then saved; and the ranking panel and result box it draws. The front end
// fills the table when its services are installed; until then nothing is
// loaded, saved or drawn and no position is reached.
struct StageRankingHooks {
  // 1 when the stage's file was loaded (otherwise the set holds the default tables).
  int (*LoadUserFile)(int mode, const std::string& stageName, int first, int second, int third) = nullptr;
  // The position the value reaches in the table, -1 for none.
  int (*FindPos)(int table, int value) = nullptr;
  void (*Add)(int table, const std::string& name, int value) = nullptr;
  // 1 when written.
  int (*SaveUserFile)(int mode, const std::string& stageName, int first, int second, int third) = nullptr;
  // positions: the position reached per kind, -1 for none.
  void (*DrawResultBox)(DDSURFACEDATA* target, int x, int y, const std::vector<int32_t>& positions) = nullptr;
  // The marker blit's result, -1 without a marker row.
  int (*DrawRanking)(DDSURFACEDATA* target, int x, int y, int kind, int markerRow) = nullptr;
};
void SetStageRankingHooks(const StageRankingHooks& hooks);
int StageLoadRankings(int mode, const std::string& stageName, int first, int second, int third);
int StageFindRankPos(int table, int value);
void StageAddRank(int table, const std::string& name, int value);
int StageSaveRankings(int mode, const std::string& stageName, int first, int second, int third);
void StageDrawResultBox(DDSURFACEDATA* target, int x, int y, const std::vector<int32_t>& positions);
int StageDrawRanking(DDSURFACEDATA* target, int x, int y, int kind, int markerRow);

// The live stage's registration name, which the ranking-name dialog edits: the
// stage fills it from the progress record before it sends message 1025 and
// copies it back afterwards. The stage fills the source; null while no stage
// exists (and until it is filled).
using StageRankNameSource = std::string* (*)();
void SetStageRankNameSource(StageRankNameSource source);
std::string* LiveStageRankName();

// The done flag of message 1025: the options scene and the stage clear it,
// send the message and poll it; the window thread sets it after the
// ranking-name dialog (the front end's SetNameDialogDone).
extern std::atomic<int> bNameDialogDone;

// The front end's replay list as the stage steps through it (next and
// previous replay in the pause menu): the entries' files and titles and the
// current index. Empty (no entries, index -1) until the front end fills it.
struct StageReplayListHooks {
  int (*Count)() = nullptr;
  std::string (*File)(int index) = nullptr;
  std::string (*Title)(int index) = nullptr;
  int (*CurrentIndex)() = nullptr;
  void (*SetCurrentIndex)(int index) = nullptr;
};
void SetStageReplayListHooks(const StageReplayListHooks& hooks);
int StageReplayCount();
std::string StageReplayFile(int index);
std::string StageReplayTitle(int index);
int StageReplayIndex();
void StageSetReplayIndex(int index);
