/*
 * Defines the three global lists, which start out empty.
 */
#include "objects/world/stage_lists.h"

cVector<cHero> g_Heroes;
cList<cNpc> g_Npcs;
cList<cItem> g_Items;
