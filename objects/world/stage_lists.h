// The stage's inhabitants while a stage is played: the heroes (entry 0 is
// the player's hero), the ordinary characters and the lying items. The hero
// vector is reserved before its heroes are set up, so their addresses stay
// put for the whole stage (characters, shots and links point at them).
#pragma once

#include "foundation/containers.h"
#include "objects/chara/hero.h"
#include "objects/chara/item.h"
#include "objects/chara/npc.h"

extern cVector<cHero> g_Heroes;
extern cList<cNpc> g_Npcs;
extern cList<cItem> g_Items;
