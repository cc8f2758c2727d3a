// Conversions of System.dat files of older versions, and the checks every load
// ends with.
#include <algorithm>

#include "database/database.h"
#include "project/system_data.h"
#include "project/system_data_layout.h"
#include "project/system_defaults.h"

namespace {

// Makes room at index i by moving the entries from i one place up (the last
// entry is lost, the size stays) and stores the value at i.
template <typename T>
void InsertAt(cVector<T>& list, int i, const T& value) {
  // Runs from the end down so that each entry is copied before it is overwritten. Inserting x at 1
  // in {a, b, c, d} gives {a, x, b, c}.
  for (int j = list.Count() - 1; j > i; --j) list[j] = list[j - 1];
  list.At(i) = value;
}

// Inserts a copy of the entry at i, so that it appears twice.
template <typename T>
void DuplicateAt(cVector<T>& list, int i) {
  // {a, b, c, d} with i = 1 becomes {a, b, b, c}; the last entry is lost here too.
  T value = list.At(i);
  InsertAt(list, i, value);
}

cCmd MakeCmd(int enable, const char* caption) {
  cCmd cmd;
  cmd.m_nEnable = enable;
  cmd.m_strCaption = caption;
  return cmd;
}

cOptionEntry IntKey(const char* name, int32_t value) {
  cOptionEntry key;
  key.SetInt(name, value);
  return key;
}

// Existing entries stay, added ones are enabled with no caption, and entries beyond count are cut
// off.
void ResizeCmds(cVector<cCmd>& menu, int count) { menu.resize(count, MakeCmd(1, "")); }

// Bringing the list to its full length first makes every index below kSysTextCount valid, and for
// a short list the text pushed off the end is just one of the added blanks.
void InsertText(cVector<std::string>& texts, int i, const char* text) {
  texts.resize(kSysTextCount);
  InsertAt(texts, i, std::string(text));
}

// Appends only what is missing, taking entry i from default i: a list of 7 against 10 defaults
// gets defaults 7, 8 and 9. Longer lists are not cut.
template <typename T>
void PadTo(cVector<T>& list, const cVector<T>& defaults) {
  for (size_t i = list.size(); i < defaults.size(); ++i) list.push_back(defaults[i]);
}

}  // namespace

// Runs after the body and all lists are read. A file passes through every step whose version is
// above its own, oldest first, and the list indices in a step assume the layout left by the steps
// before it. Reordering steps or adjusting an old index to today's layout would therefore misplace
// entries.
void cSystemData::Migrate(int v) {
  // Plain members with a fixed value for files older than their version.
  for (const SysDataRow& row : kSysDataLayout) {
    // Rows stored since version 0 never get past this test, and neither do the two marker values,
    // which are not real values to assign.
    if (v >= row.m_nFrom || row.m_nOlder == kOlderKeeps || row.m_nOlder == kOlderSpecial)
      continue;
    if (row.m_pInt)
      this->*row.m_pInt = row.m_nOlder;
    else
      this->*row.m_pByte = static_cast<uint8_t>(row.m_nOlder);
  }
  // Members whose value depends on the version or on other members.
  if (v < 289) Compat289 = m_nColourMode == 0 ? 1 : 0;
  // Versions up to 616 get 1 and 617 to 636 get 0; from 637 the file has its own value.
  if (v < 637) Compat637 = v <= 616 ? 1 : 0;
  if (v >= 817 && v <= 832) Compat833 = 1;
  if (v < 845) Compat845D = v >= 656 ? 1 : 0;
  if (v >= 822 && v <= 893) Compat894 = 1;
  // The spans overlap: a version 892 file gets both Compat894 and Compat896.
  if (v >= 890 && v <= 895) Compat896 = 1;
  // Has to follow the table loop, which has already set m_bReplayOn to 1 for files below 184.
  if (v < 943) m_bReplayKeys = m_bReplayOn;
  if (v == 980) Compat981 = 1;

  // Lists, oldest conversion first.
  if (v < 168) {
    m_vCarryFlags.resize(kCarryFlagCount, 0);
    // The explicit int8_t is needed because the literal would otherwise deduce T as int, in
    // conflict with the list. For a file this old the flag does not stay at 16: the insertions at
    // 14 and 9 below move it to 18.
    InsertAt<int8_t>(m_vCarryFlags, 16, 1);
  }
  if (v < 169) {
    ResizeCmds(m_vMapMenu, kMapMenuCount);
    // Moves from the back so nothing is overwritten early: {a, b, c} ends as a, the auto-save
    // entry, b, c.
    m_vMapMenu.At(3) = m_vMapMenu.At(2);
    m_vMapMenu.At(2) = m_vMapMenu.At(1);
    m_vMapMenu.At(1) = MakeCmd(1, "オートセーブ");
    // Three insertions at the same index come out in reverse: the ON text at 12, OFF at 13 and
    // this one at 14. The two insertions at 8 and 9 below then move them to 14, 15 and 16, their
    // places in kDefaultSysTexts.
    InsertText(m_vSysTexts, 12, "保存先が不明です！一度は「セーブ」して下さい！");
    InsertText(m_vSysTexts, 12, "オートセーブＯＦＦ");
    InsertText(m_vSysTexts, 12, "オートセーブＯＮ");
  }
  if (v < 181) {
    for (int mode = 0; mode < kGameModeCount; ++mode) {
      // Files below 186 store no rank settings, so this edits the ones already in the object and
      // switches off the HP and SP rankings.
      cVector<int8_t>& flags = m_vRankSettings.At(mode).m_vRankTables;
      flags.resize(kRankTableKinds, 0);
      flags.At(3) = 0;
      flags.At(4) = 0;
    }
    InsertText(m_vSysTexts, 8, "残りHP");
    InsertText(m_vSysTexts, 9, "残りSP");
  }
  // Only replay mode gets 1, unlike a new project, where all four modes do.
  if (v < 191) m_vUnlimitedLives = cVector<int32_t>{0, 0, 0, 1};
  if (v < 193) {
    InsertText(m_vSysTexts, 22, "リトライ");
    InsertText(m_vSysTexts, 23, "マップへ戻る");
  }
  if (v < 201) {
    m_vCarryFlags.resize(kCarryFlagCount, 0);
    InsertAt<int8_t>(m_vCarryFlags, 14, 0);
  }
  if (v < 202) m_vSceneMusicKeep.assign(kSceneMusicCount, 1);
  if (v < 210) {
    m_vCarryFlags.resize(kCarryFlagCount, 0);
    InsertAt<int8_t>(m_vCarryFlags, 9, 0);
  }
  if (v < 286) {
    m_vIniKeys.resize(kSysIniKeyCount);
    InsertAt(m_vIniKeys, 0, IntKey("Direct3D", 1));
    // The entry now at 3 was at 2 in the file; a value of 3 or more is lowered to 2.
    if (m_vIniKeys.At(3).m_nValue >= 3) m_vIniKeys.At(3).m_nValue = 2;
  }
  if (v < 501) m_vCarryFlags2.assign(kCarryFlagCount, 0);
  if (v < 567) {
    m_vIniKeys.resize(kSysIniKeyCount);
    InsertAt(m_vIniKeys, 4, IntKey("DD_VideoStretch", 0));
  }
  if (v < 568) {
    m_vIniKeys.resize(kSysIniKeyCount);
    // Pushes the DD_VideoStretch key inserted at 4 just above on to 6, which gives the order of
    // the default key table.
    InsertAt(m_vIniKeys, 4, IntKey("D3D_FontCache", 0));
    InsertAt(m_vIniKeys, 5, IntKey("DD_FontCache", 1));
  }
  if (v < 587) {
    m_vHudItems.resize(kHudItemCount);
    // A limit of 33 percent: with a maximum of 100, CheckThreshold reports 33 but not 34.
    for (int item : {HUD_HP, HUD_SP}) {
      m_vHudItems.At(item).m_nLimit = 33;
      m_vHudItems.At(item).m_bLimitPercent = 1;
    }
  }
  if (v < 672) {
    m_vIniKeys.resize(kSysIniKeyCount);
    // Overwrites the entry in place instead of inserting, so the keys around it keep their
    // indices.
    m_vIniKeys.At(9).SetInt("English", 0);
  }
  // After the pair inserted for files below 193, the retry text is now at 23 and the older return
  // text at 24. The insertions for 932 and 943 move them to 26 and 27, the retry menu's places.
  if (v < 756) InsertText(m_vSysTexts, 22, "マップへ戻る");
  if (v < 842) {
    m_vIniKeys.resize(kSysIniKeyCount);
    m_vIniKeys.At(10).SetInt("Midi_DirectMusic", 1);
  }
  if (v < 932) {
    // A six-entry menu grows by four blanks here, which the four insertions up to version 952 push
    // out again, so its entry 5 ends at 9.
    ResizeCmds(m_vOptionMenu, kOptionMenuCount);
    InsertAt(m_vOptionMenu, 5, MakeCmd(0, "リプレイ自動保存"));
    InsertAt(m_vOptionMenu, 6, MakeCmd(0, "リプレイ再生順"));
    InsertText(m_vSysTexts, 23, "次のリプレイへ");
    InsertText(m_vSysTexts, 24, "前のリプレイへ");
    m_strOptionHelp = DefaultOptionHelp();
  }
  if (v < 934) {
    ResizeCmds(m_vOptionMenu, kOptionMenuCount);
    InsertAt(m_vOptionMenu, 7, MakeCmd(0, "リプレイのメッセージ自動進行秒数"));
  }
  if (v < 942) {
    m_vSceneMusic.resize(kSceneMusicCount, 0);
    // {a, b, c, d, e, f} becomes {a, b, c, d, d, e} and then {a, b, c, d, d, d}: the replay and
    // options slots take over the music of free mode.
    DuplicateAt(m_vSceneMusic, 3);
    DuplicateAt(m_vSceneMusic, 4);
    m_vSceneMusicKeep.resize(kSceneMusicCount, 0);
    DuplicateAt(m_vSceneMusicKeep, 3);
    DuplicateAt(m_vSceneMusicKeep, 4);
  }
  if (v < 943) {
    InsertText(m_vSysTexts, 25, "リプレイの選択へ");
    // The insertions have shifted whatever stood here, so the replay list texts are written anew
    // from the defaults.
    for (int i = 32; i < kSysTextCount; ++i) m_vSysTexts.At(i) = kDefaultSysTexts[i];
  }
  if (v < 952) {
    ResizeCmds(m_vOptionMenu, kOptionMenuCount);
    InsertAt(m_vOptionMenu, 1, MakeCmd(1, "ゲームパッド"));
  }
}

void cSystemData::PadAndClamp() {
  // A freshly constructed object supplies the values of a new project. This runs for files of the
  // current version too, since their lists may also be short.
  const cSystemData defaults;
  PadTo(m_vCarryFlags, defaults.m_vCarryFlags);
  PadTo(m_vCarryFlags2, defaults.m_vCarryFlags2);
  PadTo(m_vHudItems, defaults.m_vHudItems);
  PadTo(m_vStartLives, defaults.m_vStartLives);
  PadTo(m_vUnlimitedLives, defaults.m_vUnlimitedLives);
  PadTo(m_vRankSettings, defaults.m_vRankSettings);
  // PadTo adds only whole modes, so a stored mode with too few flags is completed here, with its
  // missing kinds off.
  for (cSysIntRec& rank : m_vRankSettings)
    if (rank.m_vRankTables.Count() < kRankTableKinds) rank.m_vRankTables.resize(kRankTableKinds, 0);
  PadTo(m_vSysTexts, defaults.m_vSysTexts);
  PadTo(m_vSysSoundNames, defaults.m_vSysSoundNames);
  PadTo(m_vSceneMusic, defaults.m_vSceneMusic);
  PadTo(m_vSceneMusicKeep, defaults.m_vSceneMusicKeep);
  // A menu entry the game never had stays hidden.
  for (auto [menu, def] : {std::pair{&m_vTitleMenu, &defaults.m_vTitleMenu},
                           std::pair{&m_vMapMenu, &defaults.m_vMapMenu},
                           std::pair{&m_vOptionMenu, &defaults.m_vOptionMenu}}) {
    // The count before padding separates the game's own entries from the appended ones; only the
    // latter are disabled.
    const int had = menu->Count();
    PadTo(*menu, *def);
    for (int i = had; i < menu->Count(); ++i) (*menu)[i].m_nEnable = 0;
  }
  PadTo(m_vRankModeTexts, defaults.m_vRankModeTexts);
  PadTo(m_vReplaySaveTexts, defaults.m_vReplaySaveTexts);
  PadTo(m_vReplayOrderTexts, defaults.m_vReplayOrderTexts);
  PadTo(m_vIniKeys, defaults.m_vIniKeys);

  m_nChallengeStages = std::clamp(m_nChallengeStages, 0, kMaxChallengeStages);
  // Keeps the number usable as an index into FontFaceTable: a negative one becomes 0, one too
  // large the last index.
  m_nFontFace = std::clamp(m_nFontFace, 0, kFontFaceCount - 1);
}

void cSystemData::CheckValues() {
  // The count comes from the global database, so its music list has to be filled before system
  // data is loaded or saved; with no definitions every slot becomes 0.
  const uint32_t musicCount = static_cast<uint32_t>(g_Database.m_vBgm.size());
  // The unsigned comparison catches negative numbers as well: with 10 definitions 9 stays, while
  // 10 and -1 become 0.
  for (int32_t& music : m_vSceneMusic)
    if (static_cast<uint32_t>(music) >= musicCount) music = 0;
}
