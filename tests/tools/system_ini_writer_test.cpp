/*
 * Checks the System.ini text against exact strings and expected refusals, then by a round trip:
 * settings become lines, text and a file in a temporary folder, which ReadSystemIni parses again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "app/ini/system_ini.h"
#include "support/temp_dir.h"
#include "tools/builder/ini/system_ini_writer.h"

namespace {

TEST(SystemIniWriter, LinesEndWithExitAndALineFeed) {
  EXPECT_EQ(builder::SystemIniText({{"Direct3D", "1"}, {"FreeStage", "data\\stg4\\a.stg4"}}),
            "Direct3D=1\nFreeStage=data\\stg4\\a.stg4\nExit\n");
  EXPECT_EQ(builder::SystemIniText({}), "Exit\n");
}

TEST(SystemIniWriter, RefusesWhatTheReaderWouldCutShort) {
  // One offending character per value; the backslash in the paths above is accepted, the forward
  // slash is not.
  for (const char* value : {"a b", "a/b", "a\tb", "a\r", "a\nb"})
    EXPECT_THROW(builder::SystemIniText({{"FreeStage", value}}), std::invalid_argument) << value;
  // Written out this would be A=B=1, which could equally mean key A with value B=1.
  EXPECT_THROW(builder::SystemIniText({{"A=B", "1"}}), std::invalid_argument);
  EXPECT_THROW(builder::SystemIniText({{"", "1"}}), std::invalid_argument);
}

TEST(SystemIniWriter, SettingsReadBackUnchanged) {
  testing_support::TempDir dir;
  SysIniSettings out{};
  SetSystemIniDefaults(out, DefaultIniKeys());
  out.m_nDirect3D = 0;
  out.m_nWindowMode = 2;
  out.m_nShowFps = 2;
  std::strcpy(out.m_szFreeStage, "data\\stg4\\x.stg4");
  out.m_Replay[kIniReplayAutomaticSave] = {1, 2};
  testing_support::WriteAll(dir.path() / "System.ini", builder::SystemIniText(builder::SystemIniLines(out)));

  // Starts from the defaults again, so values that differ from them can only come from the file.
  SysIniSettings in{};
  SetSystemIniDefaults(in, DefaultIniKeys());
  ASSERT_EQ(ReadSystemIni((dir.path() / "System.ini").c_str(), in, DefaultIniKeys()), 1);
  EXPECT_EQ(in.m_nDirect3D, 0);
  EXPECT_EQ(in.m_nWindowMode, 2);
  EXPECT_EQ(in.m_nShowFps, 2);
  EXPECT_STREQ(in.m_szFreeStage, "data\\stg4\\x.stg4");
  EXPECT_EQ(in.m_Replay[kIniReplayAutomaticSave].m_bGiven, 1);
  EXPECT_EQ(in.m_Replay[kIniReplayAutomaticSave].m_nValue, 2);
  // A replay key never set must not come back as given.
  EXPECT_EQ(in.m_Replay[kIniReplayOn].m_bGiven, 0);
}

}  // namespace
