// Name lists of the condition settings. CondKindNames has no end mark (its
// entry 0 is the empty "no kind"); every other list ends with an empty string.
#pragma once

#include "database/name_list.h"

extern const char* const CondKindNames[8];       // condition kind 0..7
extern const char* const CondModeNames[3];       // evaluation mode: all / any
extern const char* const DistSubjectNames[6];    // subject of a distance condition
extern const char* const DistShapeNames[8];      // distance shape
extern const char* const DistRangeNames[3];      // within / outside
extern const char* const CondDisplayNames[4];    // display of a distance area
extern const char* const CharaVarNames[9];       // character variables 1..8
extern const char* const FlowVarNames[3];        // flow variables A, B
extern const char* const ValueOpNames[8];        // value operations of the status commands
extern const char* const CompareOpNames[9];      // comparison operators 0..7
extern const char* const IsOrNotNames[3];        // is / is not
