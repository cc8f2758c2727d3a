/*
 * Supplies the values of a new project and the fixed texts and labels that go with them.
 * SetDefault resets the record, sets the members that differ and rebuilds every list from the
 * tables here. The constructor calls it, so these values are also what a load starts from and what
 * PadAndClamp pads short lists with. Migrate takes the system texts and the option help from here
 * when it converts older files.
 */
#include "project/system_defaults.h"

#include <initializer_list>
#include <iterator>

// The position is the text's number, which Migrate and stored files rely on, so a text added in
// the middle also needs an insertion step in Migrate. Dropping one without lowering kSysTextCount
// would leave a null pointer at the end, from which SetTexts can't build a string.
const char* const kDefaultSysTexts[kSysTextCount] = {
    "ワールド",          // 0: result, ranking and map labels
    "ステージ",
    "スコア",
    "ハイスコア",
    "トータルスコア",
    "スコア",            // 5 to 9: the ranking kinds
    "残り時間",
    "クリア時間",
    "残りHP",
    "残りSP",
    "ステージに挑む",    // 10: the world map's enter-stage question
    "やっぱりやめる",
    "セーブする",        // 12: the world-map menu's questions
    "やっぱりやめる",
    "オートセーブＯＮ",
    "オートセーブＯＦＦ",
    "保存先が不明です！一度は「セーブ」して下さい！",
    "タイトルへ戻る",
    "やっぱりやめる",
    "しゅうりょう",      // 19: the pause menu
    "つづける",
    "リトライ",
    "マップへ戻る",
    "次のリプレイへ",
    "前のリプレイへ",
    "リプレイの選択へ",
    "リトライ",          // 26: the retry menu
    "マップへ戻る",
    "Vキーでジャンルの切り替え",  // 28: key hints of the ranking and result screens
    "スペースキーでタイトルへ戻る",
    "スペースキーで終了",
    "F3キーでランキングへ登録",
    "Cキー：ソートの切り替え",  // 32: the replay list
    "Vキー：エクスプローラーで開く",
    "Aキー：ファイル情報の更新",
    "更新日時順↓（推奨）",
    "更新日時順↑",
    "ファイル名順↓",
    "ファイル名順↑",
};

std::string DefaultOptionHelp() {
  static const char* const kLines[] = {
      "「手動登録」によるランキング登録はステージクリア時にF3キーを押しましょう。",
      "",
      "リプレイは自動保存の設定に関係なくF1・F2キーでも手動保存できます。",
      "F1キー:現在プレイ中のステージにおける今回のプレイを保存",
      "F2キー:現在プレイ中のステージにおける1つ前のプレイを保存",
      "",
      "「リプレイ再生順」の「ソート順＆ステージクリアのみ」では、ファイル名の最後が",
      "「_CLEAR_」となっているリプレイのみが再生対象となります。",
  };
  // Starting from the first line puts a break only between lines: eight lines give seven breaks
  // and none at the end.
  std::string text = kLines[0];
  // The inner += returns text itself, so the break and the line are appended to the same string.
  for (size_t i = 1; i < std::size(kLines); ++i) (text += "\r\n") += kLines[i];
  return text;
}

namespace {

struct HudDefault {
  int32_t digits;
  const char* caption;
};
// In the order of eHudItem. The two gauges, HP and SP, have a width of 0 digits; the total score's
// 4 digits take 64 pixels.
constexpr HudDefault kHudDefaults[kHudItemCount] = {
    {4, "スコア"}, {3, "スコア"}, {0, "HP"}, {0, "SP"}, {2, "人"}};

constexpr const char* kTitleMenu[kTitleMenuCount] = {
    "はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション", "しゅうりょう"};
constexpr const char* kMapMenu[kMapMenuCount] = {"セーブ", "オートセーブ", "もどる", "タイトルへ"};
// The same order that Migrate's insertions give an old menu. PadAndClamp fills up by index, so a
// caption added in the middle would need its own insertion for older files.
constexpr const char* kOptionMenu[kOptionMenuCount] = {
    "カラー", "ゲームパッド", "BGM", "SE", "ランキング登録", "ランキング登録名",
    "リプレイ自動保存", "リプレイ再生順", "リプレイのメッセージ自動進行秒数", "もどる"};
// Files below version 674 have no such list, so a newly constructed object keeps these texts after
// loading one. The two replay lists below behave the same way for files below 961.
constexpr const char* kRankModeTexts[kRankModeTextCount] = {
    "手動登録（登録名入力）", "手動登録（登録名固定）", "自動登録（登録名入力）",
    "自動登録（登録名固定）"};
constexpr const char* kReplaySaveTexts[kReplaySaveTextCount] = {
    "自動保存しない", "ステージクリア時のみ", "全て保存"};
constexpr const char* kReplayOrderTexts[kReplayOrderTextCount] = {
    "ソート順", "ソート順＆ステージクリアのみ", "同じリプレイをリピート"};

// N is deduced from the array, so the list always gets exactly as many entries as the table has,
// whatever it held before.
template <size_t N>
void SetTexts(cVector<std::string>& list, const char* const (&texts)[N]) {
  list.assign(texts, texts + N);
}

template <size_t N>
void SetMenu(cVector<cCmd>& menu, const char* const (&captions)[N]) {
  // Starts from fresh commands, so nothing of the earlier entries survives; each one is then
  // enabled and captioned.
  menu.assign(N, cCmd());
  for (size_t i = 0; i < N; ++i) {
    menu[i].m_nEnable = 1;
    menu[i].m_strCaption = captions[i];
  }
}

// The numbers are indices and have to be below kCarryFlagCount: {11, 12} gives 25 flags with only
// those two set.
void SetFlags(cVector<int8_t>& flags, std::initializer_list<int> set) {
  flags.assign(kCarryFlagCount, 0);
  for (int i : set) flags[i] = 1;
}

}  // namespace

void cSystemData::SetDefault() {
  // Has to come first, as it would undo the assignments below. Members not named here, such as the
  // Compat switches, keep what it leaves, whereas Migrate turns most of those switches on for
  // older files.
  Reset();
  m_nBonusLifeScore = 100;
  m_bPauseHideStage = 1;
  m_nFontFace = kDefaultFontFace;
  // New projects get 1 here, but files below version 966 get 0 from the layout table.
  m_nFontOptionB = 1;
  m_bReplayOn = 1;
  m_bTitleImage = 1;
  m_bStorySlots = 1;
  m_bOptionHelp = 1;
  m_bCarryLives = 1;
  m_bRetryMenu = 1;
  m_bMapLives = 1;
  m_nChallengeStages = 40;
  m_bChallengeAllOpen = 1;
  m_bMapStageScore = 1;
  m_bMapMenuTotal = 1;
  m_bCarryStory = 1;
  m_bStoryRetry = 1;
  m_bStoryToMap = 1;
  m_bChallengeScores = 1;
  m_bChallengeTotal = 1;
  m_bCarryChallenge = 1;
  m_bChallengeRetry = 1;
  m_bCarryFree = 1;
  m_nPaletteSpeed = 16;
  // Selects 8 bits, the third entry of kScreenDepthDDLabels.
  m_nScreenDepthDD = 2;
  m_strOptionHelp = DefaultOptionHelp();

  SetFlags(m_vCarryFlags, {0, 1, 13, 14, 16, 17, 19, 20, 21});
  // Applies to new projects only: Migrate clears this whole list for files below version 501.
  SetFlags(m_vCarryFlags2, {11, 12});

  m_vHudItems.assign(kHudItemCount, cMenuItem());
  for (int i = 0; i < kHudItemCount; ++i) {
    m_vHudItems[i].m_bShow = 1;
    m_vHudItems[i].m_bIcon = 1;
    m_vHudItems[i].m_nDigits = kHudDefaults[i].digits;
    m_vHudItems[i].m_strCaption = kHudDefaults[i].caption;
  }

  // By game mode: 5 lives each for story, challenge and free, 99 for replay.
  m_vStartLives = cVector<int32_t>{5, 5, 5, 99};
  m_vUnlimitedLives = cVector<int32_t>{1, 1, 1, 1};
  m_vRankSettings.assign(kGameModeCount, cSysIntRec());
  // Stops before replay mode, which keeps its ranking switch at 0. CountRankTables therefore gives
  // 5 for modes 0 to 2 and 0 for mode 3.
  for (int mode = 0; mode < 3; ++mode) {
    m_vRankSettings[mode].m_bRanking = 1;
    m_vRankSettings[mode].m_vRankTables.assign(kRankTableKinds, 1);
  }

  SetTexts(m_vSysTexts, kDefaultSysTexts);
  m_vSysSoundNames.assign(kSysSoundCount, std::string());
  // Slot 0 is also the value CheckValues falls back to, so these entries pass it unchanged
  // whatever the number of music definitions.
  m_vSceneMusic.assign(kSceneMusicCount, 0);
  m_vSceneMusicKeep.assign(kSceneMusicCount, 1);

  SetMenu(m_vTitleMenu, kTitleMenu);
  SetMenu(m_vMapMenu, kMapMenu);
  SetMenu(m_vOptionMenu, kOptionMenu);

  SetTexts(m_vRankModeTexts, kRankModeTexts);
  SetTexts(m_vReplaySaveTexts, kReplaySaveTexts);
  SetTexts(m_vReplayOrderTexts, kReplayOrderTexts);

  // The keys of System.ini in the order its reader indexes them.
  static const struct {
    const char* key;
    int32_t value;
  } kIniKeys[kSysIniKeyCount] = {
      {"Direct3D", 2},     {"WindowMode", 0},      {"Bpp", 0},     {"VSync", 2},
      {"D3D_FontCache", 0}, {"DD_FontCache", 1},   {"DD_VideoStretch", 0},
      {"ShowFps", 1},      {"FreeStage", 0},       {"English", 0}, {"Midi_DirectMusic", 1},
  };
  m_vIniKeys.assign(kSysIniKeyCount, cOptionEntry());
  // Makes every key an integer key at first; the one string key is changed afterwards.
  for (int i = 0; i < kSysIniKeyCount; ++i) m_vIniKeys[i].SetInt(kIniKeys[i].key, kIniKeys[i].value);
  // The index has to match the position of FreeStage in the table above. SetString changes the
  // kind to 1 and leaves the integer value at the 0 set by the loop.
  m_vIniKeys[8].SetString("FreeStage", "");
}

// --- value tables

const char* const FontFaceTable[kFontFaceCount] = {
    "System", "Terminal", "FixedSys", "Roman", "Script", "Modern", "Small Fonts", "MS Serif",
    "WST_Czec", "WST_Engl", "WST_Fren", "WST_Germ", "WST_Ital", "WST_Span", "WST_Swed",
    "Courier", "MS Sans Serif", "Marlett", "Arial", "Arial CE", "Arial CYR", "Arial Greek",
    "Arial TUR", "Arial Baltic", "Courier New", "Courier New CE", "Courier New CYR",
    "Courier New Greek", "Courier New TUR", "Courier New Baltic", "Lucida Console",
    "Lucida Sans Unicode", "Times New Roman", "Times New Roman CE", "Times New Roman CYR",
    "Times New Roman Greek", "Times New Roman TUR", "Times New Roman Baltic", "Wingdings",
    "Symbol", "Verdana", "Arial Black", "Comic Sans MS", "Impact", "Georgia",
    "Franklin Gothic Medium", "Palatino Linotype", "Tahoma", "Trebuchet MS", "Webdings",
    "Estrangelo Edessa", "Gautami", "Latha", "Mangal", "MV Boli", "Raavi", "Shruti", "Tunga",
    "Sylfaen", "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS UI Gothic", "ＭＳ 明朝", "ＭＳ Ｐ明朝",
    "Microsoft Sans Serif", "Gulim", "GulimChe", "Dotum", "DotumChe", "Batang", "BatangChe",
    "Gungsuh", "GungsuhChe", "SimSun", "NSimSun", "SimSun-PUA", "SimHei", "MingLiU", "PMingLiU",
    "Arial Narrow", "Book Antiqua", "Bookman Old Style", "Century", "Century Gothic",
    "Garamond", "MS Outlook", "HGｺﾞｼｯｸE", "HGPｺﾞｼｯｸE", "HGSｺﾞｼｯｸE", "HG丸ｺﾞｼｯｸM-PRO",
    "HG創英角ｺﾞｼｯｸUB", "HGP創英角ｺﾞｼｯｸUB", "HGS創英角ｺﾞｼｯｸUB", "HG創英角ﾎﾟｯﾌﾟ体",
    "HGP創英角ﾎﾟｯﾌﾟ体", "HGS創英角ﾎﾟｯﾌﾟ体", "HG正楷書体-PRO", "InMusicSym", "Kartika", "Vrinda",
    "メイリオ", "MT Extra", "HGｺﾞｼｯｸM", "HGPｺﾞｼｯｸM", "HGSｺﾞｼｯｸM", "HG行書体", "HGP行書体",
    "HGS行書体", "HG教科書体", "HGP教科書体", "HGS教科書体", "HG明朝B", "HGP明朝B", "HGS明朝B",
    "HG明朝E", "HGP明朝E", "HGS明朝E", "HG創英ﾌﾟﾚｾﾞﾝｽEB", "HGP創英ﾌﾟﾚｾﾞﾝｽEB",
    "HGS創英ﾌﾟﾚｾﾞﾝｽEB", "OCRB", "Sydnie", "",
};

// A number outside the table gives the default face, not the nearest end as in PadAndClamp. The
// result points to a static string that the caller must not free.
const char* FontFaceName(int index) {
  if (index < 0 || index >= kFontFaceCount) index = kDefaultFontFace;
  return FontFaceTable[index];
}

// The order follows the values of m_nColourMode: 0 with a palette, 1 full colour.
const char* const kColourModeLabels[] = {"256色(8bit) カラーパレットあり",
                                         "1677万色(24bit) カラーパレットなし", ""};
const char* const kScreenDepthDDLabels[] = {"32bit(1677万色)", "16bit(32768色)", "8bit(256色)", ""};
// Has no 8-bit entry, so the value 2 that is valid for DirectDraw has no depth label here.
const char* const kScreenDepthD3DLabels[] = {"32bit(1677万色)", "16bit(32768色)", ""};
// The two patterns differ only in their fourth field, the stage's file name in the first and the
// stage name in the second.
const char* const kReplayNameModeLabels[] = {
    "[年]_[月日]_[時分秒]_[ステージファイル名]_[バリエーションの変数番号]_[バリエーションの値]_["
    "ステージクリアしたか]",
    "[年]_[月日]_[時分秒]_[ステージ名]_[バリエーションの変数番号]_[バリエーションの値]_["
    "ステージクリアしたか]",
    ""};
const char* const kPriorityLabels[] = {"速度重視", "互換性重視", ""};
