// Palette references: a definition names a palette entry by a palette kind
// (0 none, 1 the common palette, 2 the palette of the stage loaded for play)
// and an int16 index into that palette's list of its type. Entry 0 of every
// list is the reserved default entry.
#pragma once

#include <cstdint>

#include "database/flow_load_hooks.h"
#include "foundation/containers.h"

class cBlockDef;
class cCharaDef;
class cItemDef;

enum ePaletteKind : int { PALETTE_NONE = 0, PALETTE_COMMON = 1, PALETTE_STAGE = 2 };

// The list of the palette kind: the common palette's, or the play stage's
// through g_PlayStageView (null while the stage layer has not attached it);
// null for any other kind.
cVector<cBlockDef>* BlockPaletteList(int kind);
cVector<cCharaDef>* CharaPaletteList(int kind);
cVector<cItemDef>* ItemPaletteList(int kind);

// The palette sizes the flow commands check their palette indexes against:
// -1 while the play stage's lists are not attached.
int PaletteDefCountOfPalettes(ePaletteSource source, ePaletteList list);
// Makes the flow commands check against these sizes
// (cFlowLoadHooks::PaletteDefCount); start-up calls it before loading data.
void AttachPaletteCounts();

// The number of entries of a list; 0 for none.
template <typename T>
int PaletteListCount(const cVector<T>* list) {
  return list ? list->Count() : 0;
}

// Whether an index, read as a signed 16-bit value, names an entry of a list of
// count entries.
inline bool IndexInRange(int index, int count) {
  const int16_t i = static_cast<int16_t>(index);
  return i >= 0 && i < count;
}
