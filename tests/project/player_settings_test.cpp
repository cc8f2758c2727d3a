/*
 * Checks how three settings records turn into bytes and back, and how start-up and exit treat
 * their files. The record tests work in memory, on input built as a version number followed by
 * ints and strings. The last test uses real files in a temporary directory and the program's
 * global records: what loading decides about a file there governs whether the save at exit may
 * replace it.
 */
#include "project/player_settings.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "database/layout_bytes.h"
#include "foundation/player_file_damage.h"
#include "progress_bytes.h"
#include "project/progress_globals.h"
#include "support/temp_dir.h"

using namespace progress_bytes;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

TEST(OptionData, DefaultsAreTheseBytes) {
  const unsigned char expected[] = {0xDC, 0x03, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
                                    0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x15, 0x00, 0x00,
                                    0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x61, 0x61, 0x61, 0x00};
  cOptionData options;
  // The length is passed explicitly because the array contains zero bytes, at which a string built
  // from the pointer alone would end.
  EXPECT_EQ(layout_bytes::SaveToBytes(options), std::string(reinterpret_cast<const char*>(expected), 52));
}

TEST(OptionData, OlderVersionsAreConverted) {
  struct Case {
    int version;
    std::vector<int32_t> ints;  // as the version stores them
    int32_t joystick, bgm, se, autoSave, order, message;
  } cases[] = {
      // colour, bgm, se, rank mode
      {900, {0, 1, 5, 0}, 1, 7, 6, 0, 2, 21},
      {900, {0, 0, 3, 0}, 1, 0, 3, 0, 2, 21},
      // + auto save, order
      {932, {0, 3, 10, 1, 1, 1}, 1, 7, 10, 1, 1, 21},
      // + message advance; joystick not stored yet: the object's value stays
      {940, {0, 4, 9, 0, 2, 0, 5}, 1, 7, 10, 2, 0, 5},
      {985, {0, 7, 9, 0, 0, 0, 5}, 0, 7, 10, 0, 0, 5},
      {985, {0, 7, 3, 0, 0, 0, 5}, 0, 7, 3, 0, 0, 5},
      {985, {0, 7, INT32_MAX, 0, 0, 0, 5}, 0, 7, 10, 0, 0, 5},  // the step up held in range
  };
  for (const Case& c : cases) {
    std::vector<int32_t> ints = c.ints;
    // The joystick value comes first from version 952 on, so the 985 row {0, 7, 9, ...} is loaded
    // as {0, 0, 7, 9, ...}. For older rows it is only the expected result, never part of the
    // input.
    if (c.version >= 952) ints.insert(ints.begin(), c.joystick);
    cOptionData options;
    layout_bytes::LoadFromBytes(options, I32(c.version) + Body(ints, {"bob"}));
    EXPECT_EQ(options.m_bJoystick, c.joystick) << c.version;
    EXPECT_EQ(options.m_nBgmVolume, c.bgm) << c.version;
    EXPECT_EQ(options.m_nSeVolume, c.se) << c.version;
    EXPECT_EQ(options.m_nReplayAutoSave, c.autoSave) << c.version;
    EXPECT_EQ(options.m_nReplayOrder, c.order) << c.version;
    EXPECT_EQ(options.m_nMessageAuto, c.message) << c.version;
    EXPECT_EQ(options.m_strRankName, "bob");
  }
}

TEST(OptionData, ValuesAreClampedAndTheNameCutOnACharacter) {
  // "あいう" are three double-byte characters; "abcd" is cut to three.
  struct Case {
    const char* name;
    const char* kept;
  } names[] = {{"abcd", "abc"}, {"あいうえ", "あいう"}, {"aあい", "aあい"}, {"", ""}};
  for (const Case& c : names) {
    cOptionData options;
    // Each int lies outside its range, some above and some below: 5 comes down to 1 and 99 to 23,
    // while -3 and -1 come up to 0.
    layout_bytes::LoadFromBytes(options, I32(988) + Body({5, 99, -3, 11, 4, 3, -1, 22}, {c.name}));
    EXPECT_EQ(options.m_strRankName, c.kept);
    EXPECT_EQ(options.m_bJoystick, 1);
    EXPECT_EQ(options.m_nColour, 23);
    EXPECT_EQ(options.m_nBgmVolume, 0);
    EXPECT_EQ(options.m_nSeVolume, 10);
    EXPECT_EQ(options.m_nRankMode, 3);
    EXPECT_EQ(options.m_nReplayAutoSave, 2);
    EXPECT_EQ(options.m_nReplayOrder, 0);
    EXPECT_EQ(options.m_nMessageAuto, 21);
  }
}

TEST(PlayerSettings, ListRecordsAndTheirFiles) {
  cReplayInfo replay;
  replay.m_nLastRow = 4;
  replay.m_nSortOrder = 2;
  replay.m_strLastFile = "x.rpl4_988";
  EXPECT_EQ(layout_bytes::SaveToBytes(replay), I32(988) + Body({4, 2}, {"x.rpl4_988"}));
  cFreeData free;
  layout_bytes::LoadFromBytes(free, I32(988) + Body({7, 1}, {"s.stg4_000"}));
  EXPECT_EQ(free.m_nLastRow, 7);
  EXPECT_EQ(free.m_nFreeSpare, 1);
  EXPECT_EQ(free.m_strLastFile, "s.stg4_000");
}

TEST(PlayerSettings, StartUpLoadsAndShutDownKeepsRefusedFiles) {
  TempDir dir;
  dir.ChangeInto();
  // Free.dat from a newer version, Replay.dat missing, Option.dat readable.
  const std::string newer = I32(2000) + Body({9, 9}, {"new"});
  // Version 2000 is above the 988 this program writes, which is what gets the file refused.
  WriteAll("user_data/Free.dat", newer);
  WriteAll("user_data/Option.dat", I32(988) + Body({0, 1, 2, 3, 1, 1, 1, 4}, {"me"}));
  LoadPlayerSettings();
  EXPECT_TRUE(IsRefusedPlayerFile("user_data\\Free.dat"));
  EXPECT_EQ(g_FreeData.m_nLastRow, 0);
  // A missing file is not a refused one, so the save at exit is still free to create it.
  EXPECT_FALSE(IsRefusedPlayerFile("user_data\\Replay.dat"));
  EXPECT_EQ(g_ReplayInfo.m_strLastFile, "");
  EXPECT_EQ(g_OptionData.m_bJoystick, 0);
  EXPECT_EQ(g_OptionData.m_strRankName, "me");

  // Both records are changed after loading, so an untouched Free.dat shows that its save was held
  // back, not that there was nothing new to write.
  g_FreeData.m_nLastRow = 3;
  g_ReplayInfo.m_nLastRow = 5;
  SavePlayerSettingsAtExit();
  EXPECT_EQ(ReadAll("user_data/Free.dat"), newer);
  EXPECT_EQ(ReadAll("user_data/Replay.dat"), I32(988) + Body({5, 0}, {""}));
}
