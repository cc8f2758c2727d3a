// Name lists of the block definition's settings (each ended by an empty string).
// The inheritance-source lists serve the character and item definitions too.
#pragma once

#include "database/name_list.h"

extern const char* const BlockOffOnNames[3];       // an on/off setting
extern const char* const BlockOffOn2Names[3];      // the same list, kept twice
extern const char* const BlockPaletteNames[3];     // stage or common palette
extern const char* const InheritSourceNames[4];    // inheritance source: none, common, stage
extern const char* const InheritCommonNames[3];    // ... common palette only
extern const char* const InheritStageNames[3];     // ... stage palette only
extern const char* const InheritNoneNames[2];      // ... none at all
extern const char* const GraphicSheetNames[6];     // graphic sheet 0..4
extern const char* const GraphicSheet2Names[6];    // the same list, kept twice
extern const char* const MarkDisplayNames[4];      // mark display 0..2
extern const char* const CollisionNames[4];        // collision 0..2
extern const char* const PassFactionNames[10];     // passing faction: 255 none, then 0..7
extern const char* const BlockEffectNames[7];      // special effect 0..5
extern const char* const ItemLinkNames[4];         // item link: none, common, stage
extern const char* const ItemLinkCommonNames[3];   // ... common palette only
