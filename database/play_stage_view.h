// The palettes of the stage loaded for play, as the definitions see them.
//
// Definitions name palette entries by {kind, index}: kind 1 the common palette,
// kind 2 the palette of the stage loaded for play. That stage belongs to the
// stage layer above the database, which attaches its three palette lists here
// once, when its play stage object exists (the lists must stay at the same
// addresses from then on; the object is reloaded in place). Validation,
// inheritance and GetItemDef read the lists through this view, also while the
// stage file is being read into them (entries load in list order, so an entry
// sees the ones before it loaded and the rest still as they were).
//
// Until the stage layer attaches, every stage list counts as empty: a kind-2
// reference is out of range and is cleared.
//
// The view also carries the one question a block definition asks the stage.
#pragma once

#include "foundation/containers.h"

class cBlockDef;
class cCharaDef;
class cItemDef;

struct cPlayStageView {
  cVector<cBlockDef>* m_pBlockPalette = nullptr;
  cVector<cCharaDef>* m_pCharaPalette = nullptr;
  cVector<cItemDef>* m_pItemPalette = nullptr;
  // Whether a block's appearance conditions hold now: the stage evaluates
  // them for the hero with the once latch of the run-time block the
  // definition belongs to. Asked only for blocks that have conditions; until
  // it is set they count as holding.
  bool (*BlockConditionsHold)(const cBlockDef& block) = nullptr;
};

// Filled by the stage layer (g_PlayStage's m_vBlockPalette, m_vCharaPalette,
// m_vItemPalette); read by the database.
extern cPlayStageView g_PlayStageView;
