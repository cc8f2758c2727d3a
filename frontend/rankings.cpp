/*
 * Places results in a stage's ranking tables and moves the whole set to and from its file. The set
 * loads and saves its tables, and each table its entries, through the same record-list helpers.
 * LoadUserFile and SaveUserFile both take their path from UserFilePath, so the same mode, name and
 * numbers lead to the same file. Nothing here sorts a table: its order rests on Add inserting at
 * the index FindPos gives.
 */
#include "frontend/rankings.h"

#include <algorithm>

#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "foundation/paths.h"
#include "foundation/player_file_read.h"
#include "project/project_paths.h"
#include "project/save_data.h"

cRankSet g_RankSet;

namespace {

constexpr int32_t kDefaultOrders[kRankTables] = {1, 1, 0, 1, 1};
constexpr size_t kPathLimit = 260;

cRankTable DefaultTable(int index) {
  cRankTable table;
  table.m_nOrder = kDefaultOrders[index];
  return table;
}

}  // namespace

// ---------------------------------------------------------------------------
// cRankEntry

void cRankEntry::Declare(int) {
  AddMember32(&m_bUsed);
  AddStrMembers(&m_strName);
  AddMember32(&m_nValue);
}

// ---------------------------------------------------------------------------
// cRankTable

void cRankTable::Declare(int) { AddMember32(&m_nOrder); }

// The scan stops at the first unused entry, so used entries must stay in front. With order 1 and
// values 500, 300, 300, a new 400 gives index 1, while a new 300 beats none of them and gives
// index 3 if that entry is unused.
int cRankTable::FindPos(int value) const {
  for (int i = 0; i < m_vEntries.Count(); ++i) {
    const cRankEntry& e = m_vEntries[i];
    if (e.m_bUsed == 0) return i;
    if (m_nOrder == 1 ? value > e.m_nValue : value < e.m_nValue) return i;
  }
  return -1;
}

void cRankTable::Add(const std::string& name, int value) {
  const int pos = FindPos(value);
  if (pos < 0) return;
  cRankEntry entry;
  entry.m_bUsed = 1;
  entry.m_strName = name;
  entry.m_nValue = value;
  // The list grows by one and then loses its last entry, so its length is unchanged. An empty list
  // never gets here, since FindPos gives -1 for it.
  m_vEntries.insert(m_vEntries.begin() + pos, entry);
  m_vEntries.pop_back();
}

void cRankTable::Reset() {
  cRecord::Reset();
  m_vEntries.assign(kRankEntries, cRankEntry());
}

void cRankTable::Load(cDataFile& file) {
  cRecord::Load(file);
  LoadRecordList(file, m_vEntries);
}

void cRankTable::Save(cDataFile& file) {
  cRecord::Save(file);
  SaveRecordList(file, m_vEntries);
}

int64_t cRankTable::MinStoredSize(int version) { return cRecord::MinStoredSize(version) + 4; }

// ---------------------------------------------------------------------------
// cRankSet

void cRankSet::Reset() {
  cRecord::Reset();
  m_vTables.clear();
  for (int i = 0; i < kRankTables; ++i) m_vTables.push_back(DefaultTable(i));
}

void cRankSet::Load(cDataFile& file) {
  cRecord::Load(file);
  cRankTable blank;
  // The constructor has already filled the table with 20 entries; the blank handed to the list
  // loader must have none.
  blank.m_vEntries.clear();
  LoadRecordList(file, m_vTables, blank);
  const bool old = file.Version() < kRankSetVersion;
  if (old && m_vTables.Count() > kRankTables) m_vTables.resize(kRankTables);
  // Old files held fewer tables; a damaged one may too. Registering indexes
  // all five, so the missing ones are made.
  while (m_vTables.Count() < kRankTables) m_vTables.push_back(DefaultTable(m_vTables.Count()));
  // This must follow the loop: for an old file with three tables, indexes 3 and 4 exist only once
  // the loop has added them.
  if (old) m_vTables[3].m_nOrder = m_vTables[4].m_nOrder = 1;
}

void cRankSet::Save(cDataFile& file) {
  cRecord::Save(file);
  SaveRecordList(file, m_vTables);
}

int64_t cRankSet::MinStoredSize(int version) { return cRecord::MinStoredSize(version) + 4; }

// ---------------------------------------------------------------------------
// Files

int UserFilePath(std::string& out, int mode, const std::string& stageName, int first, int second, int third) {
  // Cleared first, so each return of 0 leaves the caller an empty path.
  out.clear();
  if (mode < 0 || mode > 2) return 0;
  std::string name = stageName;
  if (mode == 0) NormalizeStageName(name, first, second, third);
  StripPath(name);
  // A name ending in a separator has no file-name part: it would name a file
  // in another folder ("a\\..\\" gives "..\\").
  if (EndsWithSeparator(name)) {
    WriteReportF("Ranking file of a stage without a file name: %s", ShownPath(stageName).c_str());
    return 0;
  }
  // The mode is added to the first folder index, so the three ranking folders must stay
  // consecutive in PathTable.
  std::string path = std::string(PathTable[PATH_RANKING_FOLDER + mode]) + name + ExtTable[EXT_RANKING];
  if (path.size() >= kPathLimit) {
    WriteReportF("Ranking file path too long: %s", ShownPath(path).c_str());
    return 0;
  }
  out = path;
  return 1;
}

int LoadUserFile(cRankSet& set, int mode, const std::string& stageName, int first, int second, int third) {
  std::string path;
  if (UserFilePath(path, mode, stageName, first, second, third) && LoadPlayerRecord(set, path, PlayerFileKind::Ranking))
    return 1;
  // Without this, a failed load could leave the former stage's rankings in the set.
  set.Reset();
  return 0;
}

int SaveUserFile(cRankSet& set, int mode, const std::string& stageName, int first, int second, int third) {
  std::string path;
  if (!UserFilePath(path, mode, stageName, first, second, third)) return 0;
  // Registering is the player's own act: a refused file is set aside for them.
  return SavePlayerRecord(set, path, PlayerSave::Asked);
}

int CountValue(const std::vector<int32_t>& values, int key) {
  return int(std::count(values.begin(), values.end(), key));
}
