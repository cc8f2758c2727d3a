/*
 * Answers queries about the loaded project database: how many records a list holds, and how long
 * each swing frame of a sword type is shown. Both functions read g_Database at the moment of the
 * call, so results are not updated by a later load.
 */
#include "database/database_counts.h"

#include "database/database.h"

int GetDbCount(eDbList list) {
  const cDatabase& db = g_Database;
  switch (list) {
    case DB_ANIME_SET: return db.m_vAnimeSet.Count();
    case DB_ANIME: return db.m_vAnime.Count();
    case DB_BMP_CHARA_EXC: return db.m_vBmpCharaExc.Count();
    case DB_SWORD_TYPE: return db.m_vSwordType.Count();
    case DB_EFFECT: return db.m_vEffect.Count();
    case DB_CHARA_EFFECT: return db.m_vCharaEffect.Count();
    case DB_SCR_EFFECT: return db.m_vScrEffect.Count();
    case DB_PICTURE: return db.m_vPicture.Count();
    case DB_SOUND: return db.m_vSound.Count();
    case DB_BGM: return db.m_vBgm.Count();
    // DB_LIST_KINDS also lands here; against a count of 0, a test of index >= count turns down
    // even index 0.
    default: return 0;
  }
}

cVector<int32_t> GetSwordFrameTimes(int swordType) {
  cVector<int32_t> times;
  for (const cSwordTypeSub& sub : g_Database.m_vSwordType.At(swordType).m_vSub) {
    times.push_back(sub.m_nTime);
  }
  return times;
}
