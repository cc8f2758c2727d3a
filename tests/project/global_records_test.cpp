/*
 * Reads the program's global records without calling a loader, so the expected counts and zeros
 * hold only while no earlier test in the same process has changed those globals.
 */
#include <gtest/gtest.h>

#include "database/cmd.h"
#include "project/global_records.h"

// Before start-up reads any file the program-wide records hold their defaults.
TEST(GlobalRecords, DefaultsBeforeAnyFile) {
  EXPECT_EQ(GetCmdCount(g_SystemData.m_vTitleMenu), 7);
  EXPECT_EQ(g_SystemData.m_vSysTexts.Count(), 39);
  EXPECT_EQ(g_SystemData.m_nChallengeStages, 40);
  ASSERT_EQ(g_IntRecList.Count(), 99);
  for (cIntRec& rec : g_IntRecList) {
    EXPECT_EQ(rec.m_nValue, 0);
    EXPECT_EQ(rec.Members().Count(), 1);
  }
  EXPECT_EQ(g_Database.m_vAnime.Count(), 2);
  EXPECT_TRUE(g_SoundEntries.empty());
  EXPECT_TRUE(g_TestPlayPath.empty());
}
