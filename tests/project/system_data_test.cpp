/*
 * Checks how cSystemData reads, converts, repairs and writes System.dat. Most tests fill a
 * SysFile, turn it into bytes for a chosen version, load those through a real temporary file and
 * compare the members; some save again and compare bytes. Old versions show which values the
 * loader supplies and where new list entries are inserted, while short, out-of-range and cut-off
 * files show the repairs and the refusals. The loading tests share the globals bQuit, bStripCR and
 * g_Database, which the fixture sets before each test. The last tests call the helpers on a fresh
 * object without any file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "database/database.h"
#include "foundation/fatal.h"
#include "project/system_data.h"
#include "project/system_defaults.h"
#include "support/temp_dir.h"
#include "sysdata_bytes.h"

using namespace sysdata_bytes;
using S = cSystemData;

namespace {

// Loads System.dat bytes into the object; the loader's result.
int LoadBytes(cSystemData& data, const std::string& bytes) {
  testing_support::TempDir dir;
  auto path = dir.path() / "System.dat";
  testing_support::WriteAll(path, bytes);
  return data.LoadFile(path.string());
}

// A failed save is recorded, but the function goes on and reads the file anyway, so a byte
// comparison may fail right after it as a follow-up.
std::string SaveBytes(cSystemData& data) {
  testing_support::TempDir dir;
  auto path = dir.path() / "System.dat";
  EXPECT_EQ(data.SaveFile(path.string()), 1);
  return testing_support::ReadAll(path);
}

// The int32 plain members in stored order (the three transparent-colour bytes
// sit between rows 34 and 38, row 39 is stored by versions 221 to 259 only).
const std::vector<std::pair<int, int32_t S::*>> kIntRows = {
    {1, &S::m_bBonusLife},       {2, &S::m_nBonusLifeScore},  {3, &S::m_bSpacePause},
    {4, &S::m_bPauseHideStage},  {5, &S::m_nFontOptionA},     {6, &S::m_nFontFace},
    {7, &S::m_nFontOptionB},     {8, &S::m_nFontOptionC},     {9, &S::m_nDefLoadOption},
    {10, &S::Compat855},         {11, &S::m_bReplayOn},       {12, &S::m_bReplayKeys},
    {13, &S::m_nReplayNameMode}, {14, &S::m_bFileDialogs},    {15, &S::m_bTitleImage},
    {16, &S::m_bStorySlots},     {17, &S::m_bOptionHelp},     {18, &S::m_bCarryLives},
    {19, &S::m_bRetryMenu},      {20, &S::m_bMapLives},       {21, &S::m_nClearOption},
    {22, &S::m_nChallengeStages}, {23, &S::m_bChallengeAllOpen}, {24, &S::m_bMapStageScore},
    {25, &S::m_bMapMenuTotal},   {26, &S::m_bCarryStory},     {27, &S::m_bStoryRetry},
    {28, &S::m_bChallengeScores}, {29, &S::m_bChallengeTotal}, {30, &S::m_bCarryChallenge},
    {31, &S::m_bChallengeRetry}, {32, &S::m_bCarryFree},      {33, &S::m_bCarryTestPlay},
    {34, &S::m_nColourMode},     {38, &S::Compat214},         {40, &S::Compat261},
    {41, &S::m_bKeepDefeated},   {42, &S::m_nOption287},      {43, &S::m_nPaletteSpeed},
    {44, &S::Compat289},         {45, &S::m_bStoryToMap},     {46, &S::Compat525},
    {47, &S::Compat555},         {48, &S::Compat637},         {49, &S::Compat669},
    {50, &S::Compat677},         {51, &S::Compat695},         {52, &S::Compat696},
    {53, &S::Compat697},         {54, &S::Compat721},         {55, &S::Compat728},
    {56, &S::Compat733},         {57, &S::Compat744},         {58, &S::Compat749},
    {59, &S::Compat752},         {60, &S::Compat763A},        {61, &S::Compat763B},
    {62, &S::Compat768},         {63, &S::Compat773},         {64, &S::Compat781},
    {65, &S::Compat782},         {66, &S::Compat783},         {67, &S::Compat793},
    {68, &S::Compat805},         {69, &S::Compat808},         {70, &S::Compat818A},
    {71, &S::Compat818B},        {72, &S::Compat819},         {73, &S::Compat822},
    {74, &S::Compat827},         {75, &S::Compat831},         {76, &S::Compat833},
    {77, &S::Compat837},         {78, &S::Compat839},         {79, &S::Compat841},
    {80, &S::Compat845A},        {81, &S::Compat845B},        {82, &S::Compat845C},
    {83, &S::Compat845D},        {84, &S::Compat861},         {85, &S::Compat875},
    {86, &S::Compat894},         {87, &S::Compat895},         {88, &S::Compat896},
    {89, &S::Compat897},         {90, &S::Compat904},         {91, &S::Compat912},
    {92, &S::Compat913},         {93, &S::Compat981},         {94, &S::Compat986},
    {95, &S::m_nScreenDepthD3D}, {96, &S::m_nScreenDepthDD},  {97, &S::m_bNoFreeStage},
};

// Each text carries its own index, so a failed comparison shows at once which entry has moved.
std::vector<std::string> Numbered(const char* prefix, int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back(prefix + std::to_string(i));
  return v;
}

// A current file in which every value differs from the defaults.
SysFile DistinctFile() {
  SysFile f;
  // Each row holds its own number counted from 1, so index 21 stores 22. That is why the tests can
  // compare a member with its row number, and why two swapped members show up.
  for (int i = 0; i < 97; ++i) f.plain[i] = i + 1;
  f.title = "Title";
  f.help = "line1\nline2";
  // Lists are given their full length here (25 flags, 39 texts, 11 keys and so on). A shorter one
  // would be padded on loading, and the saved bytes would no longer equal the loaded ones.
  for (int i = 0; i < 25; ++i) f.carry.push_back(static_cast<int8_t>(i % 3));
  for (int i = 0; i < 25; ++i) f.carry2.push_back(static_cast<int8_t>(i % 2));
  for (int i = 0; i < 5; ++i) f.hud.push_back({1, 0, i, 1, 10 + i, i % 2, "cap" + std::to_string(i)});
  f.startLives = {1, 2, 3, 4};
  f.unlimited = {0, 1, 0, 1};
  f.rank = {{1, {1, 0, 1, 0, 1}}, {0, {1, 1, 1, 1, 1}}, {1, {0, 0, 0, 0, 1}}, {1, {1, 1, 0, 0, 0}}};
  f.texts = Numbered("text", 39);
  f.sounds = Numbered("se", 17);
  // These must be valid indices into the music definitions, or loading turns them into 0 and the
  // byte comparison fails. The fixture provides ten definitions.
  f.music = {1, 0, 1, 1, 0, 1};
  f.musicKeep = {0, 1, 0, 0, 1, 0};
  for (int i = 0; i < 7; ++i) f.titleMenu.push_back({i % 2, "title" + std::to_string(i)});
  for (int i = 0; i < 4; ++i) f.mapMenu.push_back({1, "map" + std::to_string(i)});
  for (int i = 0; i < 10; ++i) f.optionMenu.push_back({i != 3, "opt" + std::to_string(i)});
  f.rankModeTexts = Numbered("mode", 4);
  f.replaySave = Numbered("save", 3);
  f.replayOrder = Numbered("order", 3);
  // Entry 8 is the one string key: its kind is 1 and it has a text. The others have kind 0 and
  // carry their value as a number, 100 to 110.
  for (int i = 0; i < 11; ++i) f.keys.push_back({i == 8, 100 + i, "key" + std::to_string(i), i == 8 ? "x" : ""});
  return f;
}

// Puts the globals that loading depends on into a known state, so that the tests do not depend on
// the order they run in. TearDown resets the flag and the database for tests outside the fixture.
class SystemDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bQuit = 0;
    bStripCR = 1;
    // Scene music is checked against the size of this list, so ten entries make 0 to 9 valid.
    g_Database.m_vBgm.assign(10, cBgmDef());
  }
  void TearDown() override {
    bStripCR = 0;
    g_Database.SetDefault();
  }
};

}  // namespace

TEST_F(SystemDataTest, CurrentFileLoadsEveryMemberInPlaceAndSavesTheSameBytes) {
  const SysFile f = DistinctFile();
  const std::string bytes = f.Bytes();
  cSystemData data;
  ASSERT_EQ(LoadBytes(data, bytes), 1);

  // The file stores the row number in each row, so the expected value is the row itself. The three
  // one-byte rows have another member type and are checked separately below.
  for (auto [row, member] : kIntRows) EXPECT_EQ(data.*member, row) << "row " << row;
  EXPECT_EQ(data.m_byTransR, 35);
  EXPECT_EQ(data.m_byTransG, 36);
  EXPECT_EQ(data.m_byTransB, 37);
  EXPECT_EQ(data.m_strTitle, "Title");
  // Limits were written as 10 + index, so entry 4 holds 14.
  EXPECT_EQ(data.m_vHudItems.At(4).m_nLimit, 14);
  EXPECT_EQ(data.m_vHudItems.At(3).m_strCaption, "cap3");
  EXPECT_EQ(data.m_vRankSettings.At(2).m_vRankTables, (cVector<int8_t>{0, 0, 0, 0, 1}));
  EXPECT_EQ(data.m_vSysTexts.At(38), "text38");
  EXPECT_EQ(data.m_vTitleMenu.At(1).m_nEnable, 1);
  EXPECT_EQ(data.m_vTitleMenu.At(2).m_nEnable, 0);
  EXPECT_EQ(data.m_vIniKeys.At(8).m_strText, "x");

  // This also covers what is not compared above: a member that was lost, changed or written in
  // another place alters the bytes.
  EXPECT_EQ(SaveBytes(data), bytes);
}

// Saves a fresh object, loads the result into a second one and saves that again. The help text is
// handled apart, because loading removes its carriage returns.
TEST_F(SystemDataTest, DefaultsSaveAndLoadUnchangedButForCarriageReturns) {
  cSystemData defaults;
  const std::string saved = SaveBytes(defaults);
  // The head: version, 96 blocks, the first two values.
  EXPECT_EQ(saved.substr(0, 16), I32(988) + I32(96) + I32(0) + I32(100));

  cSystemData loaded;
  // Emptied so that the byte comparison at the end can pass only if loading fills the list again.
  loaded.m_vSysTexts.clear();
  ASSERT_EQ(LoadBytes(loaded, saved), 1);
  std::string helpWithoutCR = defaults.m_strOptionHelp;
  std::erase(helpWithoutCR, '\r');
  // Makes sure the default help text holds carriage returns at all; without them the next check
  // would prove nothing.
  EXPECT_NE(helpWithoutCR, defaults.m_strOptionHelp);
  EXPECT_EQ(loaded.m_strOptionHelp, helpWithoutCR);
  // The original text is put back because the shortened one would make the second file differ from
  // the first.
  loaded.m_strOptionHelp = defaults.m_strOptionHelp;
  EXPECT_EQ(SaveBytes(loaded), saved);
}

TEST_F(SystemDataTest, DefaultValues) {
  cSystemData d;
  EXPECT_EQ(d.m_vTitleMenu.Count(), 7);
  EXPECT_EQ(d.m_vTitleMenu.At(0).m_strCaption, "はじめから");
  // GetCmdCount is not simply the list length: for a menu padded from two commands to seven it
  // gives 2. Here all ten commands count.
  EXPECT_EQ(GetCmdCount(d.m_vOptionMenu), 10);
  EXPECT_EQ(d.m_vOptionMenu.At(8).m_strCaption, "リプレイのメッセージ自動進行秒数");
  EXPECT_EQ(d.m_vSysTexts.Count(), 39);
  EXPECT_EQ(d.m_vSysTexts.At(16), "保存先が不明です！一度は「セーブ」して下さい！");
  EXPECT_EQ(d.m_vSysTexts.At(35), "更新日時順↓（推奨）");
  EXPECT_EQ(d.m_vCarryFlags,
            (cVector<int8_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(d.m_vUnlimitedLives, (cVector<int32_t>{1, 1, 1, 1}));
  // CountRankTables gives the number of tables in use for one setting: all five for setting 0,
  // none for setting 3.
  EXPECT_EQ(CountRankTables(d, 0), 5);
  EXPECT_EQ(CountRankTables(d, 3), 0);
  EXPECT_EQ(d.m_vSysSoundNames.Count(), 17);
  EXPECT_EQ(d.m_vHudItems.At(HUD_LIVES).m_strCaption, "人");

  // FreeStage is the one string key; WindowMode is 0.
  ASSERT_EQ(d.m_vIniKeys.Count(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(d.m_vIniKeys.At(i).m_nKind, i == 8 ? 1 : 0) << i;
  EXPECT_EQ(d.m_vIniKeys.At(8).m_strKey, "FreeStage");
  EXPECT_EQ(d.m_vIniKeys.At(8).m_strText, "");
  EXPECT_EQ(d.m_vIniKeys.At(1).m_strKey, "WindowMode");
  EXPECT_EQ(d.m_vIniKeys.At(1).m_nValue, 0);

  // Four bytes are two characters here, which holds only if the literals are compiled in a
  // double-byte character set such as Shift-JIS. In UTF-8 these two characters would take six
  // bytes.
  EXPECT_EQ(d.m_strOptionHelp.substr(0, 4), "「手");
  EXPECT_EQ(std::count(d.m_strOptionHelp.begin(), d.m_strOptionHelp.end(), '\n'), 7);
  // Both searches give the same position only if the first line break is directly followed by
  // another, so an empty line comes after the first line.
  EXPECT_EQ(d.m_strOptionHelp.find("\r\n\r\n"), d.m_strOptionHelp.find("\r\n"));
  // With seven line feeds and none at the end, the text has eight lines, counting the empty one.
  EXPECT_NE(d.m_strOptionHelp.back(), '\n');

  EXPECT_STREQ(FontFaceTable[60], "ＭＳ Ｐゴシック");
  EXPECT_STREQ(FontFaceTable[59], "ＭＳ ゴシック");
  EXPECT_STREQ(FontFaceTable[121], "Sydnie");
  EXPECT_STREQ(FontFaceTable[122], "");
  EXPECT_STREQ(FontFaceName(d.m_nFontFace), "ＭＳ Ｐゴシック");
  // A number past the end of the table gives the same name as the default face.
  EXPECT_STREQ(FontFaceName(500), "ＭＳ Ｐゴシック");
}

// A version-150 file: every conversion from the one below 157 on.
TEST_F(SystemDataTest, Version150FileIsConvertedToTheCurrentPlaces) {
  // Index 1 is row 2 of kIntRows, since the array counts from 0 and the rows from 1. Version 150
  // stores just seven plain rows, so most of the members checked below get their value from the
  // loader.
  SysFile f;
  f.version = 150;
  f.plain[1] = 300;  // m_nBonusLifeScore
  f.plain[8] = 7;    // m_nDefLoadOption (from 113)
  f.plain[21] = 12;  // m_nChallengeStages
  f.title = "Old";
  // The old list has 22 flags. The values 10 to 31 are all different, so the result shows exactly
  // where the three new flags went in.
  for (int i = 0; i < 22; ++i) f.carry.push_back(static_cast<int8_t>(10 + i));
  for (int i = 0; i < 5; ++i) f.hud.push_back({1, 1, i, 0, 0, 0, "h"});
  f.startLives = {3, 3, 3, 3};
  f.texts = Numbered("A", 21);
  f.music = {1, 2, 3, 4};
  f.titleMenu = {{1, "t0"}, {1, "t1"}, {1, "t2"}, {1, "t3"}, {1, "t4"}, {1, "t5"}, {1, "t6"}};
  f.mapMenu = {{1, "M0"}, {0, "M1"}, {1, "M2"}};
  for (const char* c : {"O0", "O1", "O2", "O3", "O4", "O5"}) f.optionMenu.push_back({1, c});
  f.keys = {{0, 1, "K0", ""}, {0, 0, "K1", ""}, {0, 5, "K2", ""}, {0, 1, "K3", ""},
            {1, 0, "K4", "s"}, {0, 0, "K5", ""}, {0, 0, "K6", ""}};

  cSystemData d;
  ASSERT_EQ(LoadBytes(d, f.Bytes()), 1);

  EXPECT_EQ(d.m_strTitle, "Old");
  EXPECT_EQ(d.m_nBonusLifeScore, 300);
  EXPECT_EQ(d.m_nDefLoadOption, 7);
  EXPECT_EQ(d.m_nChallengeStages, 12);
  EXPECT_EQ(d.m_bTitleImage, 0);
  // Row 1 is stored from version 185 on. A fresh object has 0 here, yet this file yields 1, so the
  // loader gives old files values of their own instead of leaving the defaults.
  EXPECT_EQ(d.m_bBonusLife, 1);
  EXPECT_EQ(d.m_bSpacePause, 1);
  EXPECT_EQ(d.m_bReplayOn, 1);
  EXPECT_EQ(d.m_bReplayKeys, 1);
  EXPECT_EQ(d.m_bFileDialogs, 1);
  EXPECT_EQ(d.m_bRetryMenu, 0);
  EXPECT_EQ(d.m_bStoryRetry, 0);
  EXPECT_EQ(d.m_bStoryToMap, 0);
  EXPECT_EQ(d.m_bStorySlots, 0);
  EXPECT_EQ(d.m_bOptionHelp, 0);
  EXPECT_EQ(d.m_bCarryTestPlay, 1);
  EXPECT_EQ(d.m_nFontFace, 60);
  EXPECT_EQ(d.m_nFontOptionB, 0);
  EXPECT_EQ(d.m_byTransG, 177);
  EXPECT_EQ(d.m_nScreenDepthDD, 2);
  EXPECT_EQ(d.m_strOptionHelp, DefaultOptionHelp());

  // Every switch is on except those set only for a range of later versions.
  for (auto [row, member] : kIntRows) {
    // Rows below 38 are the general options and rows 95 to 97 close the list; neither group
    // follows the rule checked here.
    if (row < 38 || row > 94) continue;
    if (row == 41 || row == 42 || row == 43 || row == 45) continue;  // not switches
    // These are Compat833, Compat845D, Compat894, Compat896 and Compat981. Version 150 lies before
    // each of their ranges, so they stay 0; RangeSwitchesFollowTheFileVersion covers the ranges
    // themselves.
    const bool rangeOnly = row == 76 || row == 83 || row == 86 || row == 88 || row == 93;
    EXPECT_EQ(d.*member, rangeOnly ? 0 : 1) << "row " << row;
  }

  // New flags appear at indices 9, 15 and 18 with the values 0, 0 and 1, and 22 + 3 makes the full
  // 25. The old flags keep their order around them.
  EXPECT_EQ(d.m_vCarryFlags, (cVector<int8_t>{10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 19, 20, 21,
                                               22, 23, 0, 24, 25, 1, 26, 27, 28, 29, 30, 31}));
  // The second flag list is stored from version 501 on, so all its 25 entries come from the
  // loader.
  EXPECT_EQ(d.m_vCarryFlags2, cVector<int8_t>(25, 0));
  EXPECT_EQ(d.m_vUnlimitedLives, (cVector<int32_t>{0, 0, 0, 1}));
  // Version 150 stores three ints for each of these entries. The show-value switch, the limit and
  // the percent switch therefore come from the loader, not from the zeros set above.
  EXPECT_EQ(d.m_vHudItems.At(0).m_bShowValue, 1);
  EXPECT_EQ(d.m_vHudItems.At(2).m_nLimit, 33);
  EXPECT_EQ(d.m_vHudItems.At(3).m_bLimitPercent, 1);
  EXPECT_EQ(d.m_vHudItems.At(4).m_nLimit, 0);
  // Rank settings are stored from version 186 on. An older file ends up with three tables for
  // setting 0, while a fresh object has five.
  EXPECT_EQ(d.m_vRankSettings.At(0).m_vRankTables, (cVector<int8_t>{1, 1, 1, 0, 0}));
  // The old list has four entries, and the two new places repeat the fourth.
  EXPECT_EQ(d.m_vSceneMusic, (cVector<int32_t>{1, 2, 3, 4, 4, 4}));
  EXPECT_EQ(d.m_vSceneMusicKeep, cVector<int8_t>(6, 1));

  // The 21 old texts keep their order and 18 new ones are inserted: two at 8, three at 14, six at
  // 22 and seven at 32, which makes 39. A wrong insertion point would shift the texts after it.
  const std::vector<std::string> texts = {
      "A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "残りHP", "残りSP", "A8", "A9", "A10", "A11",
      "オートセーブＯＮ", "オートセーブＯＦＦ", "保存先が不明です！一度は「セーブ」して下さい！",
      "A12", "A13", "A14", "A15", "A16", "マップへ戻る", "次のリプレイへ", "前のリプレイへ",
      "リプレイの選択へ", "リトライ", "マップへ戻る", "A17", "A18", "A19", "A20",
      "Cキー：ソートの切り替え", "Vキー：エクスプローラーで開く", "Aキー：ファイル情報の更新",
      "更新日時順↓（推奨）", "更新日時順↑", "ファイル名順↓", "ファイル名順↑"};
  EXPECT_EQ(std::vector<std::string>(d.m_vSysTexts.begin(), d.m_vSysTexts.end()), texts);

  // Turns a menu into pairs, so that one comparison covers the switch, the caption and the order
  // together.
  auto menu = [](const cVector<cCmd>& m) {
    std::vector<std::pair<int, std::string>> v;
    for (const cCmd& c : m) v.emplace_back(c.m_nEnable, c.m_strCaption);
    return v;
  };
  EXPECT_EQ(menu(d.m_vMapMenu),
            (std::vector<std::pair<int, std::string>>{{1, "M0"}, {1, "オートセーブ"}, {0, "M1"}, {1, "M2"}}));
  // Six commands become ten. The gamepad command goes in at index 1 switched on, the three replay
  // commands at 6 to 8 switched off, and O5 moves from index 5 to 9.
  EXPECT_EQ(menu(d.m_vOptionMenu), (std::vector<std::pair<int, std::string>>{
                                       {1, "O0"}, {1, "ゲームパッド"}, {1, "O1"}, {1, "O2"}, {1, "O3"},
                                       {1, "O4"}, {0, "リプレイ自動保存"}, {0, "リプレイ再生順"},
                                       {0, "リプレイのメッセージ自動進行秒数"}, {1, "O5"}}));

  // Seven keys become eleven. The new ones stand around K0 to K4, the string key K4 lands at index
  // 8, and K5 and K6 are no longer there. The value 5 of K2 is turned into 2.
  std::vector<std::tuple<int, int, std::string>> keys;
  for (const cOptionEntry& k : d.m_vIniKeys) keys.emplace_back(k.m_nKind, k.m_nValue, k.m_strKey);
  EXPECT_EQ(keys, (std::vector<std::tuple<int, int, std::string>>{
                      {0, 1, "Direct3D"}, {0, 1, "K0"}, {0, 0, "K1"}, {0, 2, "K2"},
                      {0, 0, "D3D_FontCache"}, {0, 1, "DD_FontCache"}, {0, 0, "DD_VideoStretch"},
                      {0, 1, "K3"}, {1, 0, "K4"}, {0, 0, "English"}, {0, 1, "Midi_DirectMusic"}}));
}

// The switches whose rule depends on a range of versions.
TEST_F(SystemDataTest, RangeSwitchesFollowTheFileVersion) {
  // The plain values in these files are all 0, so a stored switch reads 0 and each 1 must come
  // from the loader. Compat833, for example, is 0 at 816, becomes 1 from 817 to 832, and at 833 is
  // read from the file as 0.
  struct Case {
    int version;
    int c637, c833, c845D, c894, c896, c981, c986;
  };
  // Most versions stand in pairs on either side of a change, such as 616 and 617 for Compat637.
  // Compat981 is 1 at 980 alone: 979 is still 0, and 981 stores the row itself.
  const Case cases[] = {
      {616, 1, 0, 0, 0, 0, 0, 1}, {617, 0, 0, 0, 0, 0, 0, 1}, {655, 0, 0, 0, 0, 0, 0, 1},
      {656, 0, 0, 1, 0, 0, 0, 1}, {816, 0, 0, 1, 0, 0, 0, 1}, {817, 0, 1, 1, 0, 0, 0, 1},
      {832, 0, 1, 1, 1, 0, 0, 1}, {833, 0, 0, 1, 1, 0, 0, 1}, {844, 0, 0, 1, 1, 0, 0, 1},
      {845, 0, 0, 0, 1, 0, 0, 1}, {889, 0, 0, 0, 1, 0, 0, 1}, {890, 0, 0, 0, 1, 1, 0, 1},
      {893, 0, 0, 0, 1, 1, 0, 1}, {894, 0, 0, 0, 0, 1, 0, 1}, {895, 0, 0, 0, 0, 1, 0, 1},
      {896, 0, 0, 0, 0, 0, 0, 1}, {979, 0, 0, 0, 0, 0, 0, 1}, {980, 0, 0, 0, 0, 0, 1, 1},
      {981, 0, 0, 0, 0, 0, 0, 1}, {986, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SysFile f;
    f.version = c.version;
    // A new object for each version, so that no switch can keep its value from the case before.
    cSystemData d;
    ASSERT_EQ(LoadBytes(d, f.Bytes()), 1) << c.version;
    EXPECT_EQ(d.Compat637, c.c637) << c.version;
    EXPECT_EQ(d.Compat833, c.c833) << c.version;
    EXPECT_EQ(d.Compat845D, c.c845D) << c.version;
    EXPECT_EQ(d.Compat894, c.c894) << c.version;
    EXPECT_EQ(d.Compat896, c.c896) << c.version;
    EXPECT_EQ(d.Compat981, c.c981) << c.version;
    EXPECT_EQ(d.Compat986, c.c986) << c.version;
  }
}

TEST_F(SystemDataTest, Version250CarriesADiscardedValue) {
  // The row after Compat214 is stored up to 259, so 250 has it and 260 does not. If the loader
  // failed to skip it at 250, or skipped one at 260, the title and the texts behind it would be
  // read from the wrong place.
  for (int version : {250, 260}) {
    SysFile f;
    f.version = version;
    f.plain[37] = 1;      // Compat214, just before the discarded value
    f.plain[38] = 12345;  // read by 221..259 only
    f.title = "T";
    f.texts = {"x"};
    cSystemData d;
    ASSERT_EQ(LoadBytes(d, f.Bytes()), 1) << version;
    EXPECT_EQ(d.Compat214, 1);
    EXPECT_EQ(d.m_bBonusLife, 0) << version;
    EXPECT_EQ(bQuit, 0) << version;
    EXPECT_EQ(d.m_strTitle, "T") << version;
    EXPECT_EQ(d.m_vSysTexts.At(0), "x") << version;
    EXPECT_EQ(d.Compat261, 1) << version;
  }
}

// An insertion moves the later entries up and drops the last one.
TEST_F(SystemDataTest, InsertionsDropTheLastEntry) {
  SysFile f;
  f.version = 931;
  // The menu is already full with ten commands. Four are inserted, so O6 to O9 fall off the end
  // and the length stays ten.
  for (int i = 0; i < 10; ++i) f.optionMenu.push_back({1, "O" + std::to_string(i)});
  // The fourth entry is repeated in places five and six, which pushes out 5 and 6. The keep flags
  // below follow the same pattern: the 1 in place four replaces the 0 and the 1 behind it.
  f.music = {1, 2, 3, 4, 5, 6};
  f.musicKeep = {0, 0, 0, 1, 0, 1};
  cSystemData d;
  ASSERT_EQ(LoadBytes(d, f.Bytes()), 1);
  std::vector<std::string> captions;
  for (const cCmd& c : d.m_vOptionMenu) captions.push_back(c.m_strCaption);
  EXPECT_EQ(captions, (std::vector<std::string>{"O0", "ゲームパッド", "O1", "O2", "O3", "O4",
                                                "リプレイ自動保存", "リプレイ再生順",
                                                "リプレイのメッセージ自動進行秒数", "O5"}));
  EXPECT_EQ(d.m_vSceneMusic, (cVector<int32_t>{1, 2, 3, 4, 4, 4}));
  EXPECT_EQ(d.m_vSceneMusicKeep, (cVector<int8_t>{0, 0, 0, 1, 1, 1}));
}

TEST_F(SystemDataTest, ShortListsArePaddedAndValuesClamped) {
  // Starts from a complete file and shortens single lists, so that the other sections stay valid
  // and any surprise points to the list that was changed.
  SysFile f = DistinctFile();
  f.plain[5] = 500;     // m_nFontFace
  f.plain[21] = 5000;   // m_nChallengeStages
  f.texts = {"a", "b", "c"};
  f.titleMenu = {{1, "new"}, {1, "cont"}};
  f.keys.clear();
  f.carry = {1, 1};
  f.music.clear();  // count 0 keeps the list
  f.hud.resize(2);
  f.rank = {{1, {1, 1}}, {1, {}}};
  f.sounds.clear();
  f.replayOrder.clear();
  cSystemData d;
  // The file has no music entries, and a value other than the default shows that the object's own
  // list survives the load.
  d.m_vSceneMusic.assign(6, 3);
  ASSERT_EQ(LoadBytes(d, f.Bytes()), 1);

  // A stored face number is brought down to the last entry of the table. FontFaceName treats 500
  // differently and gives the default name.
  EXPECT_EQ(d.m_nFontFace, kFontFaceCount - 1);
  EXPECT_EQ(d.m_nChallengeStages, 999);
  ASSERT_EQ(d.m_vSysTexts.Count(), 39);
  EXPECT_EQ(d.m_vSysTexts.At(2), "c");
  // Missing entries come from the defaults at the same index: the file supplies texts 0 to 2, the
  // default list supplies 3 to 38.
  EXPECT_EQ(d.m_vSysTexts.At(3), "ハイスコア");
  ASSERT_EQ(d.m_vTitleMenu.Count(), 7);
  EXPECT_EQ(d.m_vTitleMenu.At(1).m_strCaption, "cont");
  // The five padded commands do not count, although the list has seven entries.
  EXPECT_EQ(GetCmdCount(d.m_vTitleMenu), 2);
  EXPECT_EQ(d.m_vIniKeys.Count(), 11);
  EXPECT_EQ(d.m_vIniKeys.At(10).m_strKey, "Midi_DirectMusic");
  EXPECT_EQ(d.m_vCarryFlags.Count(), 25);
  // The file had two flags, and the 1 at index 13 is the one from the default list, so the padding
  // is not plain zeros.
  EXPECT_EQ(d.m_vCarryFlags.At(13), 1);
  EXPECT_EQ(d.m_vSceneMusic, cVector<int32_t>(6, 3));
  EXPECT_EQ(d.m_vHudItems.Count(), 5);
  EXPECT_EQ(d.m_vHudItems.At(4).m_strCaption, "人");
  ASSERT_EQ(d.m_vRankSettings.Count(), 4);
  // Inside a stored setting the missing table flags become 0 and are not taken from the defaults,
  // unlike the carry flags above.
  EXPECT_EQ(d.m_vRankSettings.At(0).m_vRankTables, (cVector<int8_t>{1, 1, 0, 0, 0}));
  EXPECT_EQ(d.m_vRankSettings.At(1).m_vRankTables, cVector<int8_t>(5, 0));
  EXPECT_EQ(d.m_vSysSoundNames.Count(), 17);
  EXPECT_EQ(d.m_vReplayOrderTexts.At(2), "同じリプレイをリピート");

  // Covers a value below the range and the two that lie exactly on its bounds, 0 and 999, which
  // must pass unchanged. The same object is loaded again each time.
  for (int stages : {-3, 999, 0}) {
    f.plain[21] = stages;
    ASSERT_EQ(LoadBytes(d, f.Bytes()), 1);
    EXPECT_EQ(d.m_nChallengeStages, stages < 0 ? 0 : stages);
  }
}

TEST_F(SystemDataTest, MusicOutsideTheDefinitionsBecomesZero) {
  // With three definitions the valid numbers are 0 to 2. This replaces the fixture's ten, and
  // TearDown resets the database afterwards.
  g_Database.m_vBgm.assign(3, cBgmDef());
  SysFile f = DistinctFile();
  f.music = {-1, 2, 3, 0, 1, 7};
  cSystemData d;
  ASSERT_EQ(LoadBytes(d, f.Bytes()), 1);
  EXPECT_EQ(d.m_vSceneMusic, (cVector<int32_t>{0, 2, 0, 0, 1, 0}));

  // The number 3 is the first one past the end. CheckValues applies the same rule to a value set
  // in memory, with no file involved.
  d.m_vSceneMusic.At(1) = 3;
  d.CheckValues();
  EXPECT_EQ(d.m_vSceneMusic.At(1), 0);
}

TEST_F(SystemDataTest, DamagedOrNewerFilesFail) {
  const std::string good = DistinctFile().Bytes();
  cSystemData d;
  // The last key has an empty text, stored as four bytes. Cutting nine also removes the end of its
  // name, so the file breaks off in the middle of a string.
  EXPECT_EQ(LoadBytes(d, good.substr(0, good.size() - 9)), 0);
  // Replaces just the four version bytes with 989, one above the current version; the rest of the
  // file is unchanged.
  EXPECT_EQ(LoadBytes(d, I32(989) + good.substr(4)), 0);
  EXPECT_EQ(d.m_vTitleMenu.Count(), 7);
}

TEST(SystemDataHelpers, CountRankTablesNeedsTheRankingOn) {
  cSystemData d;
  d.m_vRankSettings.At(1).m_vRankTables = {1, 0, 1, 1, 0};
  EXPECT_EQ(CountRankTables(d, 1), 3);
  // The three flags stay set; switching the ranking off alone brings the count to 0.
  d.m_vRankSettings.At(1).m_bRanking = 0;
  EXPECT_EQ(CountRankTables(d, 1), 0);
}

// The result is the centre minus 8 for each character of the longest text in the range, with one
// more character for the marker. The second text is six bytes but three characters, so 320 becomes
// 296; counting bytes would give 272. With an empty range just the marker remains, and 100 becomes
// 92.
TEST(SystemDataHelpers, CenterMenuXCountsCharactersAndTheMarker) {
  cSystemData d;
  d.m_vSysTexts.At(0) = "ab";
  d.m_vSysTexts.At(1) = "あいう";  // three double-byte characters
  d.m_vSysTexts.At(2) = "abcdefgh";
  EXPECT_EQ(d.CenterMenuX(320, 0, 2, 0), 320 - 3 * 8);
  EXPECT_EQ(d.CenterMenuX(320, 0, 2, 1), 320 - 4 * 8);
  EXPECT_EQ(d.CenterMenuX(100, 0, 3, 0), 100 - 8 * 8);
  EXPECT_EQ(d.CenterMenuX(100, 5, 0, 1), 100 - 8);
}

TEST(SystemDataHelpers, CheckThreshold) {
  cSystemData d;
  d.m_vHudItems.At(HUD_HP).m_nLimit = 10;
  d.m_vHudItems.At(HUD_SP).m_nLimit = 33;
  d.m_vHudItems.At(HUD_SP).m_bLimitPercent = 1;
  struct Case {
    int item, value, maximum, expected;
  };
  // The limit itself still counts as reached: 10 passes and 11 does not. For percentages 1 of 3
  // must fail at 33, since 33.3 is above the limit; an integer division would round it down and
  // pass. A maximum of 0 gives 0 for any value tried here.
  const Case cases[] = {
      {HUD_HP, 10, 100, 1}, {HUD_HP, 11, 100, 0}, {HUD_SP, 33, 100, 1}, {HUD_SP, 34, 100, 0},
      {HUD_SP, 1, 4, 1},    {HUD_SP, 1, 3, 0},    {HUD_SP, 0, 0, 0},    {HUD_SP, 5, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(d.CheckThreshold(c.item, c.value, c.maximum), c.expected)
        << c.item << " " << c.value << "/" << c.maximum;
}
