/*
 * Writes short texts to a System.ini in a temporary folder, reads them over a key table's defaults
 * and compares the resulting settings and return code. The key table supplies both the names the
 * reader recognises and the values that stand when no line sets them, so many expected numbers are
 * defaults left untouched. A result of 1 means the reader came to an accepted end, and 0 that the
 * file was missing or ran out first. Values read before such a failure stay in the settings.
 */
#include "app/ini/system_ini.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

#include "support/temp_dir.h"

using testing_support::TempDir;
using testing_support::WriteAll;

namespace {

// Reads the text as System.ini over the defaults; returns the reader's result.
int Read(const std::string& text, SysIniSettings& s, const cIniKeyTable& keys = DefaultIniKeys()) {
  // The folder object must outlive the read, since the file is opened by its bare name relative to
  // the current directory.
  TempDir dir;
  dir.ChangeInto();
  WriteAll(dir.path() / "System.ini", text);
  // The defaults go in before the read; in the other order they would overwrite what the text had
  // set.
  SetSystemIniDefaults(s, keys);
  return ReadSystemIni("System.ini", s, keys);
}

}  // namespace

TEST(SystemIni, DefaultsFromTheKeyTable) {
  SysIniSettings s;
  // The fill pattern exposes a field the defaults skip: it would hold 0x55 bytes, whereas zeroed
  // memory would pass for the many fields whose default is 0.
  std::memset(&s, 0x55, sizeof(s));
  SetSystemIniDefaults(s, DefaultIniKeys());
  EXPECT_EQ(s.m_nDirect3D, 2);
  EXPECT_EQ(s.m_nWindowMode, 0);
  EXPECT_EQ(s.m_nBpp, 0);
  EXPECT_EQ(s.m_nVSync, 2);
  EXPECT_EQ(s.m_nD3DFontCache, 0);
  EXPECT_EQ(s.m_nDDFontCache, 1);
  EXPECT_EQ(s.m_nDDVideoStretch, 0);
  EXPECT_EQ(s.m_nShowFps, 1);
  EXPECT_STREQ(s.m_szFreeStage, "");
  EXPECT_EQ(s.m_nEnglish, 0);
  EXPECT_EQ(s.m_nMidiDirectMusic, 1);
  for (const SysIniReplay& r : s.m_Replay) EXPECT_EQ(r.m_bGiven, 0);

  // The system data's table: its defaults, and its key names.
  cIniKeyTable keys = DefaultIniKeys();
  keys[kIniFreeStage].m_strText = "stage\\first.stg4";
  keys[kIniShowFps].m_nValue = 2;
  // With the key renamed, "Depth=16" sets the depth and "Bpp=32" is an unknown name. Were the old
  // name still matched, the later line would win and give 32.
  keys[kIniBpp].m_strKey = "Depth";
  SetSystemIniKeys(keys);
  ASSERT_EQ(Read("Depth=16\nBpp=32\nExit\n", s, SystemIniKeys()), 1);
  EXPECT_STREQ(s.m_szFreeStage, "stage\\first.stg4");
  EXPECT_EQ(s.m_nShowFps, 2);
  EXPECT_EQ(s.m_nBpp, 16);
}

// An Exit line completed by a line feed, or a NUL, gives result 1; plain end of file gives 0. A
// blank ends a value even directly after '=', so "VSync= 1" stores 0, neither the 1 nor the
// default 2.
TEST(SystemIni, LineTable) {
  struct Case {
    const char* what;
    std::string text;
    int result;
    std::function<void(const SysIniSettings&)> check;
  };
  // The row with the NUL passes its length, 7 + 1 + 6 = 14 characters, because a string built from
  // the bare literal would stop at the NUL and lose the second pair.
  const Case cases[] = {
      {"plain lines, CR LF", "Bpp=16\r\nVSync=0\r\nExit\r\n", 1,
       [](const SysIniSettings& s) {
         EXPECT_EQ(s.m_nBpp, 16);
         EXPECT_EQ(s.m_nVSync, 0);
       }},
      {"blanks inside and around names", "  B p\tp =8\nSho wFps=2\n Exit \n", 1,
       [](const SysIniSettings& s) {
         // Blanks and tabs within a name are dropped, so "  B p\tp " matches Bpp.
         EXPECT_EQ(s.m_nBpp, 8);
         EXPECT_EQ(s.m_nShowFps, 2);
       }},
      {"blank after '=' gives 0", "VSync= 1\nExit\n", 1,
       [](const SysIniSettings& s) { EXPECT_EQ(s.m_nVSync, 0); }},
      {"comments after a value", "Bpp=16/comment\nShowFps=0 // no FPS\nExit\n", 1,
       [](const SysIniSettings& s) {
         EXPECT_EQ(s.m_nBpp, 16);
         EXPECT_EQ(s.m_nShowFps, 0);
       }},
      {"two pairs on a line", "Bpp=32 English=1\nExit\n", 1,
       [](const SysIniSettings& s) {
         EXPECT_EQ(s.m_nBpp, 32);
         // The blank after 32 ends that value, and the rest of the line is read as a new name.
         EXPECT_EQ(s.m_nEnglish, 1);
       }},
      {"'/' in the name phase keeps the name from matching", "/Bpp=16\nExit\n", 1,
       [](const SysIniSettings& s) { EXPECT_EQ(s.m_nBpp, 0); }},
      {"later line wins; unknown names and lines without '=' ignored",
       "Bpp=8\nColour=3\njust text\nBpp=16\nbpp=32\nExit\n", 1,
       [](const SysIniSettings& s) { EXPECT_EQ(s.m_nBpp, 16); }},
      {"no Exit line fails (values read stay)", "Bpp=16\n", 0,
       [](const SysIniSettings& s) { EXPECT_EQ(s.m_nBpp, 16); }},
      {"Exit without a line feed fails", "Bpp=16\nExit", 0, nullptr},
      {"a value ending the file is applied; the read fails", "Bpp=16", 0,
       [](const SysIniSettings& s) { EXPECT_EQ(s.m_nBpp, 16); }},
      {"nothing after Exit is read", "Exit\nBpp=16\n", 1,
       [](const SysIniSettings& s) { EXPECT_EQ(s.m_nBpp, 0); }},
      {"a NUL ends the file properly", std::string("Bpp=16\n\0Bpp=8\n", 14), 1,
       [](const SysIniSettings& s) { EXPECT_EQ(s.m_nBpp, 16); }},
      {"an empty file fails", "", 0, nullptr},
      {"integers saturate", "Bpp=99999999999\nVSync=-99999999999\nShowFps=-7x\nExit\n", 1,
       [](const SysIniSettings& s) {
         EXPECT_EQ(s.m_nBpp, INT32_MAX);
         EXPECT_EQ(s.m_nVSync, INT32_MIN);
         // The number ends at the first character that is not a digit, so "-7x" gives -7.
         EXPECT_EQ(s.m_nShowFps, -7);
       }},
      {"carriage returns belong to the value", "Bpp=16\rEnglish=1\nExit\n", 1,
       [](const SysIniSettings& s) {
         EXPECT_EQ(s.m_nBpp, 16);
         // The value runs on to the line feed as "16\rEnglish=1"; its number stops at the carriage
         // return, and English is never seen as a name.
         EXPECT_EQ(s.m_nEnglish, 0);
       }},
      {"FreeStage 2 to 259 characters", "FreeStage=ab\nExit\n", 1,
       [](const SysIniSettings& s) { EXPECT_STREQ(s.m_szFreeStage, "ab"); }},
      {"FreeStage of 1 character ignored", "FreeStage=ab\nFreeStage=c\nExit\n", 1,
       [](const SysIniSettings& s) { EXPECT_STREQ(s.m_szFreeStage, "ab"); }},
      {"FreeStage of 259", "FreeStage=" + std::string(259, 'x') + "\nExit\n", 1,
       [](const SysIniSettings& s) { EXPECT_EQ(std::string(s.m_szFreeStage), std::string(259, 'x')); }},
      {"FreeStage of 260 ignored", "FreeStage=" + std::string(260, 'x') + "\nExit\n", 1,
       [](const SysIniSettings& s) { EXPECT_STREQ(s.m_szFreeStage, ""); }},
      {"over-long value rejects its line only",
       "Bpp=" + std::string(3000, '1') + "\nVSync=1\nExit\n", 1,
       [](const SysIniSettings& s) {
         // Parsed, 3000 ones would saturate to INT32_MAX; the 0 is the default. VSync=1 differs
         // from its default 2, which proves that reading resumed on the next line.
         EXPECT_EQ(s.m_nBpp, 0);
         EXPECT_EQ(s.m_nVSync, 1);
       }},
      {"over-long name rejects its line only",
       std::string(3000, ' ') + "Bpp" + std::string(2100, 'z') + "=16\nShowFps=0\nExit\n", 1,
       [](const SysIniSettings& s) {
         EXPECT_EQ(s.m_nBpp, 0);
         EXPECT_EQ(s.m_nShowFps, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SysIniSettings s;
    EXPECT_EQ(Read(c.text, s), c.result);
    // Rows that only concern the result carry no check, and calling an empty std::function would
    // throw.
    if (c.check) c.check(s);
  }
}

TEST(SystemIni, ReplayKeys) {
  struct Case {
    const char* text;
    int index;
    int given, value;
  };
  // Too large a value is replaced, not refused: Replay_On=5 becomes 2. For
  // Replay_AutomaticMessageProgress 21 is kept, yet 22 and 25 both become 20, so it is not a plain
  // cut to the highest value.
  const Case cases[] = {
      {"Replay_On=5", kIniReplayOn, 1, 2},
      {"Replay_On=0", kIniReplayOn, 1, 0},
      {"Replay_AutomaticSave=2", kIniReplayAutomaticSave, 1, 2},
      {"Replay_PlaybackOrder=3", kIniReplayPlaybackOrder, 1, 2},
      {"Replay_AutomaticMessageProgress=21", kIniReplayAutomaticMessageProgress, 1, 21},
      {"Replay_AutomaticMessageProgress=22", kIniReplayAutomaticMessageProgress, 1, 20},
      {"Replay_AutomaticMessageProgress=25", kIniReplayAutomaticMessageProgress, 1, 20},
      // A negative value takes back an earlier valid line; its value stays stored.
      {"Replay_AutomaticMessageProgress=7\nReplay_AutomaticMessageProgress=-1",
       kIniReplayAutomaticMessageProgress, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SysIniSettings s{};
    ASSERT_EQ(Read(std::string(c.text) + "\nExit\n", s), 1);
    EXPECT_EQ(s.m_Replay[c.index].m_bGiven, c.given);
    EXPECT_EQ(s.m_Replay[c.index].m_nValue, c.value);
    // A line must mark its own key alone, so a wrong index in the reader shows up here.
    for (int r = 0; r < kIniReplayKeys; ++r)
      if (r != c.index) {
        EXPECT_EQ(s.m_Replay[r].m_bGiven, 0);
      }
  }
}

TEST(SystemIni, TenThousandLinesAtMost) {
  std::string text;
  for (int i = 0; i < 9999; ++i) text += "x\n";
  SysIniSettings s;
  // Line 10000 is still read; after it the reader stops with success.
  EXPECT_EQ(Read(text + "Bpp=16\nVSync=0\n", s), 1);
  EXPECT_EQ(s.m_nBpp, 16);
  EXPECT_EQ(s.m_nVSync, 2);
  // Each pass counts: two pairs on line 9999 fill lines 9999 and 10000.
  std::string shorter;
  for (int i = 0; i < 9998; ++i) shorter += "x\n";
  EXPECT_EQ(Read(shorter + "Bpp=8 ShowFps=0 English=1\n", s), 1);
  EXPECT_EQ(s.m_nBpp, 8);
  EXPECT_EQ(s.m_nShowFps, 0);
  // English would need pass 10001, so it keeps its default 0 although it shares a line with pairs
  // that were applied.
  EXPECT_EQ(s.m_nEnglish, 0);
}

TEST(SystemIni, MissingFile) {
  TempDir dir;
  dir.ChangeInto();
  SysIniSettings s{};
  // The reader is called directly because the Read helper would create the file first.
  EXPECT_EQ(ReadSystemIni("System.ini", s, DefaultIniKeys()), 0);
}
