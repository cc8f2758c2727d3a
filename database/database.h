// The project database: the ten definition lists every game of the project
// shares, each read once at start-up from its file under data\database\, and
// the tables derived from them that the game reads at run time.
#pragma once

#include <string>

#include "database/anime_set.h"
#include "database/bmp_chara_exc.h"
#include "database/effect_def.h"
#include "database/effect_state_table.h"
#include "database/fx_def.h"
#include "database/media_defs.h"
#include "database/sword_type.h"
#include "foundation/record.h"
#include "graphics/anime/anime_pattern.h"

// Sword lists of files older than this were limited to 128 sword types.
inline constexpr int kSwordLimitVersion = 828;
inline constexpr int kOldSwordLimit = 128;

class cDatabase : public cRecord {
 public:
  cVector<cAnimeSet> m_vAnimeSet;
  cVector<cAnime> m_vAnime;
  cVector<cBmpCharaExc> m_vBmpCharaExc;
  cVector<cSwordType> m_vSwordType;
  cVector<cEffectDef> m_vEffect;
  cVector<cCharaEffectDef> m_vCharaEffect;
  cVector<cScrEffectDef> m_vScrEffect;
  cVector<cPictureDef> m_vPicture;
  cVector<cSoundDef> m_vSound;
  cVector<cBgmDef> m_vBgm;
  // Working copies of the effect lists for reversed play.
  cVector<cCharaEffectDef> m_vCharaEffectRev;
  cVector<cScrEffectDef> m_vScrEffectRev;

  cDatabase() { SetDefault(); }
  // The default contents: what a list keeps when its file holds no records.
  void SetDefault();

  // Reads the ten files in order; 1 when all were read, 0 at the first that
  // cannot be opened, is of a newer version or is damaged (reported).
  int LoadDatabase();

  // The derived tables (see the globals below).
  void BuildAnimeFrameTables(cVector<AnimeStepList>& steps);
  void BuildEffectFrameTables(cVector<AnimeStepList>& steps);
  void BuildCharaEffectTable(cEffectStateTable& forward, cEffectStateTable& reversed);
  void BuildScrEffectTable(cEffectStateTable& forward, cEffectStateTable& reversed);

  // What start-up does right after LoadDatabase, in order: the working copies of
  // the two effect lists, the step tables vAnimeSteps and vEffectSteps, then the
  // prepared effect states of the game objects.
  void PrepareDerivedTables(cEffectStateTable& charaFx, cEffectStateTable& charaFxRev,
                            cEffectStateTable& screenFx, cEffectStateTable& screenFxRev);
};

// Copies a range of effect definitions into another list by record assignment.
template <typename In, typename Out>
Out CopyEffectDefs(In first, In last, Out dest) {
  for (; first != last; ++first, ++dest) *dest = *first;
  return dest;
}

// The one project database of the run.
extern cDatabase g_Database;

// One step list per animation and per effect (frames for the pattern player),
// built after loading and read-only afterwards.
extern cVector<AnimeStepList> vAnimeSteps;
extern cVector<AnimeStepList> vEffectSteps;
