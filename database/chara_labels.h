// Name lists of the character definition's settings, each ended by an empty
// string; the giant-scale and scale lists carry a second empty string behind the
// first. The state table (status_tables.h) names the values of its on/off,
// flying, invincible and giant-scale states with these lists.
#pragma once

#include "database/name_list.h"

extern const char* const CharaControllerNames[3];   // player or computer
extern const char* const CharaKeyPlayerNames[2];    // the player whose keys are read
extern const char* const CharaFlyNames[5];          // flying 0..3
extern const char* const CharaInvincibleNames[4];   // invincible 0..2
extern const char* const CharaOffOnNames[3];        // an on/off setting
extern const char* const CharaGiantNames[12];       // giant scale 1..10
extern const char* const CharaScaleNames[11];       // the scales without the first entry
extern const char* const SightShapeNames[6];        // sight shape 0..4
extern const char* const HitRangeNames[5];          // hit-range choice 0..3
extern const char* const ActivationAreaNames[5];    // activation area 0..3
extern const char* const ActivationRuleNames[4];    // activation rule 0..2
