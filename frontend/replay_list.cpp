#include "frontend/replay_list.h"

#include <algorithm>
#include <vector>

#include "foundation/paths.h"
#include "foundation/text.h"
#include "platform/core/local_time.h"
#include "platform/files/file.h"
#include "project/progress_globals.h"
#include "project/project_paths.h"
#include "stage/front_link.h"
#include "stage/replay_names.h"

cVector<cReplayEntry> g_ReplayList;

namespace {

// A folder named like a replay has no times to show (as a file that cannot be
// read); a file's times come with the listing.
void SetTimeKeys(cReplayEntry& entry, const plat::FolderEntry& listed) {
  plat::SYSTEMTIME t;
  if (listed.kind == plat::EntryKind::Folder || listed.lastWrite == 0 ||
      !plat::FileTimeToLocalTime(listed.lastWrite, t))
    return;
  entry.m_nDate = t.wYear * 10000u + t.wMonth * 100u + t.wDay;
  entry.m_nTime = t.wHour * 10000u + t.wMinute * 100u + t.wSecond;
  entry.m_nWritten = listed.lastWrite;
}

// By the keys of the second; within one second by the exact time the keys cut
// off (the names would not do: "x (2)", saved after "x", sorts before it);
// last by name, so that no two entries are equal.
bool EarlierWritten(const cReplayEntry& a, const cReplayEntry& b) {
  if (a.m_nDate != b.m_nDate) return a.m_nDate < b.m_nDate;
  if (a.m_nTime != b.m_nTime) return a.m_nTime < b.m_nTime;
  if (a.m_nWritten != b.m_nWritten) return a.m_nWritten < b.m_nWritten;
  const int byName = CompareNames(a.m_strName.c_str(), b.m_strName.c_str());
  return byName != 0 ? byName < 0 : a.m_strName < b.m_strName;
}

void SortList(cVector<cReplayEntry>& list, int order) {
  switch (order) {
    case kReplayByDateDown:
      std::sort(list.begin(), list.end(),
                [](const cReplayEntry& a, const cReplayEntry& b) { return EarlierWritten(b, a); });
      break;
    case kReplayByNameUp:
      std::sort(list.begin(), list.end(), [](const cReplayEntry& a, const cReplayEntry& b) {
        return CompareNames(a.m_strName.c_str(), b.m_strName.c_str()) < 0;
      });
      break;
    case kReplayByNameDown:
      std::sort(list.begin(), list.end(), [](const cReplayEntry& a, const cReplayEntry& b) {
        return CompareNames(a.m_strName.c_str(), b.m_strName.c_str()) > 0;
      });
      break;
    default: std::sort(list.begin(), list.end(), EarlierWritten); break;
  }
}

}  // namespace

void BuildReplayList() {
  g_ReplayList.clear();
  if (g_ReplayInfo.m_nSortOrder < 0 || g_ReplayInfo.m_nSortOrder >= kReplaySortOrders) g_ReplayInfo.m_nSortOrder = 0;
  std::vector<plat::FolderEntry> files;
  if (!ListFiles(files, PathTable[PATH_REPLAY_FOLDER], std::string(ExtTable[EXT_REPLAY]) + "*")) return;
  const bool clearedOnly = g_OptionData.m_nReplayOrder == kReplayOrderClearedOnly;
  g_ReplayList.reserve(files.size());
  for (const plat::FolderEntry& file : files) {
    if (clearedOnly && !IsClearedReplayName(file.name)) continue;
    cReplayEntry entry;
    entry.m_strPath = file.name;
    entry.m_strName = file.name;
    StripPath(entry.m_strName);
    SetTimeKeys(entry, file);
    g_ReplayList.push_back(std::move(entry));
  }
  SortList(g_ReplayList, g_ReplayInfo.m_nSortOrder);
}

void InstallReplayListLink() {
  StageReplayListHooks hooks;
  hooks.Count = [] { return g_ReplayList.Count(); };
  hooks.File = [](int index) { return g_ReplayList.At(index).m_strPath; };
  hooks.Title = [](int index) { return g_ReplayList.At(index).m_strName; };
  hooks.CurrentIndex = [] { return int(g_ReplayInfo.m_nLastRow); };
  // The list opens on the replay played last.
  hooks.SetCurrentIndex = [](int index) {
    g_ReplayInfo.m_nLastRow = index;
    g_ReplayInfo.m_strLastFile = g_ReplayList.At(index).m_strName;
  };
  SetStageReplayListHooks(hooks);
}
