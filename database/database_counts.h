// What later definitions validate their database indexes against: the number
// of records in each list of the project database and the swing frames of the
// sword types. Read from the global database (g_Database) as it stands, so
// definitions loaded after the database see the project's own lists.
#pragma once

#include <cstdint>

#include "foundation/containers.h"

// The ten lists of the database, in their loading order.
enum eDbList : int {
  DB_ANIME_SET = 0,  // AnimeSet.dat
  DB_ANIME,          // Anime.dat
  DB_BMP_CHARA_EXC,  // Bmp_CharaExc.dat
  DB_SWORD_TYPE,     // SwordType.dat
  DB_EFFECT,         // Effect.dat
  DB_CHARA_EFFECT,   // CharaEffect.dat
  DB_SCR_EFFECT,     // ScrEffect.dat
  DB_PICTURE,        // Picture.dat
  DB_SOUND,          // Sound.dat
  DB_BGM,            // Bgm.dat
  DB_LIST_KINDS
};

// Number of records in a list (0 for a value outside the enumeration).
int GetDbCount(eDbList list);

// The display times (m_nTime, tenths of a second) of a sword type's swing frames,
// in playing order. A sword type outside the list takes the bounds-tested path
// (fatal report) and type 0 is used.
cVector<int32_t> GetSwordFrameTimes(int swordType);
