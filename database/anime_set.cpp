#include "database/anime_set.h"

#include <algorithm>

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

int cAnimeSet::AnimeCount() const { return std::max(m_vAnime.Count(), kAnimeSetBasicCount); }

const cAnime& cAnimeSet::Anime(int i) const {
  if (i >= 0 && i < m_vAnime.Count()) return m_vAnime[i];
  // One default per basic animation for the whole program: a file of many
  // small sets would otherwise hold four copies of it for every set.
  static const cVector<cAnime> shared = [] {
    cVector<cAnime> defaults(kAnimeSetBasicCount);
    for (int k = 0; k < kAnimeSetBasicCount; k++) defaults[k].m_strName = kAnimeSetNames[k];
    return defaults;
  }();
  return shared.At(i);  // past the basic ones: the bounds error, then the first
}

void cAnimeSet::Load(cDataFile& file) {
  cRecord::Load(file);
  LoadRecordList(file, m_vAnime);
  if (file.Version() < 128) {
    // Older sets always held exactly the four basic animations; the two flying
    // ones were renamed later. Those the file lacks are the shared defaults.
    if (m_vAnime.Count() > kAnimeSetBasicCount) m_vAnime.resize(kAnimeSetBasicCount);
    for (int i = 2; i < m_vAnime.Count(); i++) m_vAnime[i].m_strName = kAnimeSetNames[i];
  }
}

void cAnimeSet::Save(cDataFile& file) {
  cRecord::Save(file);
  SaveRecordList(file, m_vAnime);
}
