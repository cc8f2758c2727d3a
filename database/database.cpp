#include "database/database.h"

#include "foundation/record_file.h"

cDatabase g_Database;
cVector<AnimeStepList> vAnimeSteps;
cVector<AnimeStepList> vEffectSteps;

namespace {

const char kAnimeSetFile[] = "data\\database\\AnimeSet.dat";
const char kAnimeFile[] = "data\\database\\Anime.dat";
const char kBmpCharaExcFile[] = "data\\database\\Bmp_CharaExc.dat";
const char kSwordTypeFile[] = "data\\database\\SwordType.dat";
const char kEffectFile[] = "data\\database\\Effect.dat";
const char kCharaEffectFile[] = "data\\database\\CharaEffect.dat";
const char kScrEffectFile[] = "data\\database\\ScrEffect.dat";
const char kPictureFile[] = "data\\database\\Picture.dat";
const char kSoundFile[] = "data\\database\\Sound.dat";
const char kBgmFile[] = "data\\database\\Bgm.dat";

// Reads one database file into its list: an int32 record count N, then N
// bodies. N of 0 or less keeps the list as it is; otherwise the list is made
// N long (new records at their defaults) and every record loads over what it
// holds. False, after the failure was reported, when the file cannot be
// opened, is newer than this program or is damaged (among others a count the
// rest of the file cannot hold at the records' smallest stored size, or a
// record stored shorter than that); a damaged file leaves the list as it was.
template <typename T>
bool LoadList(const char* path, cVector<T>& list, int* fileVersion = nullptr) {
  DataFileHead head;
  std::unique_ptr<cDataFile> file = OpenDataFile(path, &head);
  if (!file) {
    ShowLoadFailure(path, head);
    return false;
  }
  if (fileVersion) *fileVersion = file->Version();
  const int64_t minSize = MinBodySize<T>(file->Version());
  const int32_t count = file->ReadInt32();
  if (count > 0 && count > file->BytesLeft() / minSize) file->Fail();
  cVector<T> loaded;
  if (count > 0 && !file->Failed()) {
    // Records are made one at a time as they are read, so that what a new
    // record holds before its load (its default children) is never held for
    // the whole list at once.
    loaded = list;
    if (loaded.Count() > count) loaded.resize(count);
    loaded.reserve(count);
    for (int32_t i = 0; i < count && !file->Failed(); i++) {
      if (i == loaded.Count()) loaded.emplace_back();
      LoadElement(*file, loaded[i], minSize);
    }
  }
  file->ReportBytesLeftOver();
  if (!CloseDataFile(file)) {
    ShowLoadFailure(path);
    return false;
  }
  if (count > 0) list.swap(loaded);
  return true;
}

}  // namespace

void cDatabase::SetDefault() {
  Reset();
  m_vAnimeSet.assign(1, cAnimeSet());
  m_vAnime.assign(2, cAnime());
  m_vAnime[0].m_strName = "なし";
  m_vAnime[1].m_strName = "アクションA";
  m_vBmpCharaExc.assign(2, cBmpCharaExc());
  m_vSwordType.assign(1, cSwordType());
  m_vEffect.assign(2, cEffectDef());
  m_vCharaEffect.assign(2, cCharaEffectDef());
  m_vScrEffect.assign(2, cScrEffectDef());
  m_vPicture.assign(2, cPictureDef());
  m_vSound.assign(2, cSoundDef());
  m_vBgm.assign(2, cBgmDef());
  m_vCharaEffectRev.clear();
  m_vScrEffectRev.clear();
}

int cDatabase::LoadDatabase() {
  if (!LoadList(kAnimeSetFile, m_vAnimeSet)) return 0;
  if (!LoadList(kAnimeFile, m_vAnime)) return 0;
  if (!LoadList(kBmpCharaExcFile, m_vBmpCharaExc)) return 0;
  int swordVersion = 0;
  if (!LoadList(kSwordTypeFile, m_vSwordType, &swordVersion)) return 0;
  if (swordVersion < kSwordLimitVersion && m_vSwordType.Count() > kOldSwordLimit) {
    m_vSwordType.resize(kOldSwordLimit);
  }
  if (!LoadList(kEffectFile, m_vEffect)) return 0;
  if (!LoadList(kCharaEffectFile, m_vCharaEffect)) return 0;
  if (!LoadList(kScrEffectFile, m_vScrEffect)) return 0;
  if (!LoadList(kPictureFile, m_vPicture)) return 0;
  if (!LoadList(kSoundFile, m_vSound)) return 0;
  if (!LoadList(kBgmFile, m_vBgm)) return 0;
  // Entry 0 of the two effect lists stands for "no effect".
  m_vCharaEffect.At(0).m_nKind = 0;
  m_vScrEffect.At(0).m_nKind = 0;
  return 1;
}

void cDatabase::PrepareDerivedTables(cEffectStateTable& charaFx, cEffectStateTable& charaFxRev,
                                     cEffectStateTable& screenFx, cEffectStateTable& screenFxRev) {
  m_vCharaEffectRev.resize(m_vCharaEffect.size());
  CopyEffectDefs(m_vCharaEffect.begin(), m_vCharaEffect.end(), m_vCharaEffectRev.begin());
  m_vScrEffectRev.resize(m_vScrEffect.size());
  CopyEffectDefs(m_vScrEffect.begin(), m_vScrEffect.end(), m_vScrEffectRev.begin());
  BuildAnimeFrameTables(vAnimeSteps);
  BuildEffectFrameTables(vEffectSteps);
  BuildCharaEffectTable(charaFx, charaFxRev);
  BuildScrEffectTable(screenFx, screenFxRev);
}
