// Rankings: each stage keeps, per play mode, a set of five tables (one per
// result kind: score, remaining time, clear time, HP, SP) of 20 entries, a
// three-character name and a value each. A set is one record file under the
// mode's folder of user_data\ ("rkg").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/containers.h"
#include "foundation/record.h"
#include "graphics/dd_context.h"

inline constexpr int kRankEntries = 20;
inline constexpr int kRankTables = 5;
// Files before this version held another number of tables, and tables 3 and 4
// ranked smaller values first.
inline constexpr int kRankSetVersion = 181;

// One line of a table (the same layout serves the replay information record).
class cRankEntry : public cRecord {
 public:
  int32_t m_bUsed = 0;  // 0: an empty line
  std::string m_strName;
  int32_t m_nValue = 0;  // a time in hundredths of a second for table 2

  cRankEntry() { Reset(); }

 protected:
  void Declare(int version) override;
};

class cRankTable : public cRecord {
 public:
  cVector<cRankEntry> m_vEntries;
  int32_t m_nOrder = 0;  // 1: greater values rank first; 0: smaller values first

  cRankTable() { Reset(); }

  // The index at which the value would enter (the first unused entry or the
  // first one it beats; an equal value goes below), -1 for none.
  int FindPos(int value) const;
  // Inserts {used, name, value} at FindPos and drops the last entry; nothing at -1.
  void Add(const std::string& name, int value);
  // Zero order and exactly kRankEntries empty entries.
  void Reset();

  void Load(cDataFile& file) override;
  void Save(cDataFile& file) override;
  int64_t MinStoredSize(int version) override;

  // The ranking panel of result kind `kind` at (x, y); marker row -1 draws no
  // marker. The marker blit's result, or -1 (rank_draw.cpp).
  int Draw(DDSURFACEDATA* target, int x, int y, int kind, int markerRow);

 protected:
  void Declare(int version) override;
};

class cRankSet : public cRecord {
 public:
  cVector<cRankTable> m_vTables;

  cRankSet() { Reset(); }

  // Five tables of empty entries, ordered 1, 1, 0, 1, 1.
  void Reset();

  void Load(cDataFile& file) override;
  void Save(cDataFile& file) override;
  int64_t MinStoredSize(int version) override;
};

// The set of the stage in play or selected.
extern cRankSet g_RankSet;

// The ranking file of a stage: the mode's folder, the file-name part of the
// stage name (ending with its dot; for mode 0 first given the variation suffix
// of the three stage numbers), then "rkg". 0 for a mode other than 0, 1 and 2,
// and (with a report line) for a stage name ending in a separator or a path of
// 260 bytes or more.
int UserFilePath(std::string& out, int mode, const std::string& stageName, int first, int second, int third);
// Loads the set from the stage's file (a player's file: a refused one is told);
// on any failure the set is reset and 0 returned.
int LoadUserFile(cRankSet& set, int mode, const std::string& stageName, int first, int second, int third);
// Saves the set to the stage's file (nothing while the quit flag is set; a
// refused file set aside first); 1 when written.
int SaveUserFile(cRankSet& set, int mode, const std::string& stageName, int first, int second, int third);

// How many elements equal the key.
int CountValue(const std::vector<int32_t>& values, int key);
