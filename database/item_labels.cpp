/*
 * Pickup labels, whose order must match the values of eItemPickup.
 */
#include "database/item_labels.h"

const char* const ItemPickupNames[4] = {"1回だけ取れる", "何回でも取れる", "取れない", ""};
