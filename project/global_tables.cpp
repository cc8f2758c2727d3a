/*
 * Hands the surface table to the function that sets its aliases.
 */
#include "project/global_tables.h"

#include "graphics/surface_table.h"

void InitGlobalTables() { SetSurfaceTableAliases(g_Surfaces); }
