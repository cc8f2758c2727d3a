// Name list of the item definition's pickup kind (ended by an empty string).
#pragma once

#include "database/name_list.h"

extern const char* const ItemPickupNames[4];  // pickup kind: once, any number of times, never
