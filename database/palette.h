// The common palette: the block, character and item definitions every stage
// can use (kind 1 of a palette reference), read from data\CommonPalette.cplt4
// at start-up. Entry 0 of each list is the reserved default entry.
#pragma once

#include "database/block_def.h"
#include "database/chara_def.h"
#include "database/item_def.h"
#include "foundation/containers.h"
#include "foundation/record.h"

// Every palette list holds at least this many entries after loading or saving.
inline constexpr int kPaletteMinEntries = 2;

class cPalette : public cRecord {
 public:
  cVector<cBlockDef> m_vBlock;
  cVector<cCharaDef> m_vChara;
  cVector<cItemDef> m_vItem;

  // One default entry in each list.
  cPalette();

  // The three lists (each entry applying its inheritance as it loads), entry 0
  // of each reset to the defaults, every inheritance flag cleared, Normalize.
  void Load(cDataFile& file) override;
  // Normalize, then the three lists.
  void Save(cDataFile& file) override;

  // Each list padded to kPaletteMinEntries, every entry validated.
  void Normalize();
};

// The one common palette of the run.
extern cPalette g_CommonPalette;
