// The world map of the story mode (data\WorldMap.dat): a grid of cells naming
// map chips, the start cell, the background, the map's entries (cells with
// stage, road and wall records) and the named areas the editor keeps.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/containers.h"
#include "foundation/record.h"
#include "project/int_pair.h"

// One map chip: an image of WorldMapChip.bmp with a blocking attribute.
class cWorldChip : public cRecord {
 public:
  int32_t m_nChipValue = 0;  // editor data
  int32_t m_bBlock = 0;      // 1 = the hero cannot step on cells of this chip
  int32_t m_nImage = 0;      // image index in WorldMapChip.bmp
  std::string m_strChipName, m_strChipText;

  cWorldChip() { Reset(); }

 protected:
  void Declare(int version) override;
};

// Record kinds of a map entry.
enum eWorldRecKind : int32_t { WORLD_REC_STAGE = 0, WORLD_REC_ROAD = 1, WORLD_REC_WALL = 2 };

// One record of an entry: a stage, a road or a wall, with its conditions.
class cWorldMapRec : public cRecord {
 public:
  int32_t m_nKind = 0;         // eWorldRecKind
  int32_t m_nIcon = 0;         // icon row in WorldEvent.bmp
  int32_t m_nClearFlagNo = 0;  // clear flag of this stage in the progress
  int32_t m_bMayPass = 0;      // the hero may walk on while the stage is not cleared
  int32_t m_bReplay = 0;       // a cleared stage may be played again
  int32_t m_nAfterClear = 0;   // 0 nothing, 1 the next lap, 2 back to the title
  int32_t m_nNeedFlag = 0;     // clear flag needed for the record to be active (0 none)
  int32_t m_nVarNo = 0;        // common variable tested (0 none)
  int32_t m_nVarValue = 0;
  int32_t m_nVarCmp = 0;       // comparison 0..7
  int32_t m_nNeedTotal = 0;    // total of best scores needed (stored from 209)
  int32_t m_nVar1 = 0;         // variation values of the stage (stored from 758)
  int32_t m_nVar2 = 0;
  int32_t m_nVar3 = 0;
  std::string m_strTitle, m_strStageFile;

  cWorldMapRec() { Reset(); }
  void Load(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};

// A cell with its records, or a named area. A new entry holds one default record.
class cWorldMapEntry : public cRecord {
 public:
  int32_t m_nX = 0;  // column
  int32_t m_nY = 0;  // row
  std::string m_strEntryName;
  cVector<cWorldMapRec> m_vRecords;

  cWorldMapEntry();
  void Load(cDataFile& file) override;
  // The body and what Load appends to it, at their smallest.
  int64_t MinStoredSize(int version) override;
  void Save(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};

// The largest map side a file may give: a damaged size is brought into 1..this.
inline constexpr int kMaxWorldMapSide = 1024;

class cWorldMap : public cRecord {
 public:
  int32_t m_nMapWidth = 20;
  int32_t m_nMapHeight = 15;
  int32_t m_nPitch = 32;        // row stride of the grid: the smallest power of two >= width
  int32_t m_nPitch_Shift = 5;   // log2 of the pitch
  int32_t m_nStartX = 9;
  int32_t m_nStartY = 7;
  int32_t m_nBackColour = 16;   // palette index of the background fill
  int32_t m_bBackPicture = 0;   // 1 = the background picture is drawn over the fill
  std::string m_strMapName, m_strBackFile;
  cVector<cWorldChip> m_vChips;
  cVector<int32_t> m_vCells;    // height x pitch chip indexes
  cVector<cWorldMapEntry> m_vEntries;
  cVector<cWorldMapEntry> m_vAreas;  // editor data

  cWorldMap();

  void Load(cDataFile& file) override;
  void Save(cDataFile& file) override;
  // The start cell into the map, out-of-range chips to chip 0, entries
  // outside the map removed.
  void Normalize();
  void SetDefault();

  // Resizes the grid keeping the overlapping cells; 0 (nothing changes) for
  // a size that is not positive.
  int SetSize(int width, int height);

  // The chip index of a cell (0 outside the map).
  int32_t Cell(int column, int row) const;
  void SetCell(int column, int row, int32_t chip);

  // The first entry at the cell, or null.
  cWorldMapEntry* FindEntryAt(int column, int row);
  cWorldMapEntry* FindEntryAt(const cIntPair& cell) { return FindEntryAt(cell.m_nFirst, cell.m_nSecond); }
  // 1 when a stage record of the entries is the stage (a name as the progress
  // keeps it, ending with '.') with the variation values.
  int HasStage(const std::string& name, int first, int second, int third) const;

 protected:
  void Declare(int version) override;

 private:
  // Lays the grid out for the current width and height, taking each cell
  // from the source grid laid out with the source shift.
  void RebuildGrid(const cVector<int32_t>& source, int sourceShift, int sourceWidth, int sourceHeight);
};

// The stage name a record's stage file stands for: the extension dropped,
// then a numbered stage ("-1" found from the end) cut to its base with a
// '.', any other name ending with '.'. "data\stg4\w1-1.stg4_000" gives "data\stg4\w1.".
std::string StageBaseName(const std::string& stageFile, bool* numbered = nullptr);

// Label tables kept with the map (each ended by an empty text).
extern const char* const WorldRecKindLabels[];
extern const char* const WorldAfterClearLabels[];
