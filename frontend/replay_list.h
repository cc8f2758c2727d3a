// The program's list of replay files: every file of the replay folder whose
// extension starts with the replay extension, only the cleared ones when the
// playback order says so, sorted in Replay.dat's order. It lives between
// visits of the replay list; the stage steps through it for the next and
// previous replay.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/containers.h"

struct cReplayEntry {
  std::string m_strPath;  // folder + name, as the listing gives it
  std::string m_strName;  // the name alone
  uint32_t m_nDate = 0;   // local last-write date: year * 10000 + month * 100 + day; 0 when unknown
  uint32_t m_nTime = 0;   // local last-write time: hour * 10000 + minute * 100 + second; 0 when unknown
  // The last write to the 100 ns, as the listing gives it (0 when unknown):
  // replays saved within one second keep the order they were saved in.
  uint64_t m_nWritten = 0;
};

extern cVector<cReplayEntry> g_ReplayList;

enum eReplaySortOrder : int {
  kReplayByDateUp,
  kReplayByDateDown,
  kReplayByNameUp,
  kReplayByNameDown,
  kReplaySortOrders
};
// Option.dat's playback order that lists only cleared replays.
inline constexpr int kReplayOrderClearedOnly = 1;

// Empties the list and fills it from the replay folder. A sort order outside
// 0 to 3 in Replay.dat is taken as 0 (and stored so). The date orders go by
// the date and time keys, then by the exact write time, then by name: every
// order is the same at each build of the list, and replays saved within one
// second (a death and the next attempt) follow one another as saved.
void BuildReplayList();

// Fills the stage's view of the list: the entries' files and names, and
// Replay.dat's last row as the current index.
void InstallReplayListLink();
