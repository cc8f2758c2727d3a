// Animation sets: the basic animations of one kind of character (standing,
// moving, flying, flying while moving) and three image offsets the character
// adds to its cell number in particular display states.
#pragma once

#include <cstdint>
#include <string>

#include "database/anime.h"

// The basic animations every set holds, by index; also their default names.
inline constexpr int kAnimeSetBasicCount = 4;
extern const char* const kAnimeSetNames[kAnimeSetBasicCount];

class cAnimeSet : public cRecord {
 public:
  std::string m_strName;
  int32_t m_nOffsetA = 4;
  int32_t m_nOffsetB = 8;
  int32_t m_nOffsetC = 0;
  // The animations the set holds itself. A loaded set holds what its file
  // stores; the basic animations it lacks are shared defaults (Anime).
  cVector<cAnime> m_vAnime;

  cAnimeSet() { SetDefault(); }
  // Empty name, offsets 4, 8, 0, four default animations with the basic names.
  void SetDefault();

  // The number of animations characters use: the set's own, and at least the
  // four basic ones.
  int AnimeCount() const;
  // Animation i (0 <= i < AnimeCount): the set's own, or for a basic
  // animation the set does not hold, a default animation with its basic name
  // shared by every set.
  const cAnime& Anime(int i) const;

  void Load(cDataFile& file) override;
  // The body and what Load appends to it, at their smallest.
  int64_t MinStoredSize(int version) override;
  void Save(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};
