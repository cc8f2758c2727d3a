#include "database/anime_set.h"

const char* const kAnimeSetNames[kAnimeSetBasicCount] = {"立ち", "立ち移動", "飛行", "飛行移動"};

void cAnimeSet::Declare(int version) {
  AddStrMembers(&m_strName);
  AddMember32(&m_nOffsetA);
  AddMember32(&m_nOffsetB);
  if (version >= 119) AddMember32(&m_nOffsetC);
}

void cAnimeSet::SetDefault() {
  Reset();
  m_nOffsetA = 4;
  m_nOffsetB = 8;
  m_nOffsetC = 0;
  m_vAnime.resize(kAnimeSetBasicCount);
  for (int i = 0; i < kAnimeSetBasicCount; i++) m_vAnime[i].m_strName = kAnimeSetNames[i];
}

int64_t cAnimeSet::MinStoredSize(int version) {
  return cRecord::MinStoredSize(version) + 4;  // the animation count
}

void cAnimeSet::Load(cDataFile& file) {
  cRecord::Load(file);
  LoadRecordList(file, m_vAnime);
  const int read = m_vAnime.Count();
  if (nFileVersion < 128) {
    // Older sets always held exactly the four basic animations; the two flying
    // ones were renamed later.
    m_vAnime.resize(kAnimeSetBasicCount);
    m_vAnime[2].m_strName = kAnimeSetNames[2];
    m_vAnime[3].m_strName = kAnimeSetNames[3];
  } else if (read < kAnimeSetBasicCount) {
    // Characters index the four basic animations whatever the file holds:
    // missing ones are added as default animations with their basic names.
    m_vAnime.resize(kAnimeSetBasicCount);
    for (int i = read; i < kAnimeSetBasicCount; i++) m_vAnime[i].m_strName = kAnimeSetNames[i];
  }
}

void cAnimeSet::Save(cDataFile& file) {
  cRecord::Save(file);
  SaveRecordList(file, m_vAnime);
}
