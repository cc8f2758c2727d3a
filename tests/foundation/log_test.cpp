/*
 * Checks the report and the debug log by reading back their exact bytes. The report must first be
 * created by OpenReport; each write then appends to it. The debug log writes only after SetLogFile
 * has switched it on. Path, switch and hooks stay set between calls, so each test sets its own and
 * takes its box hook away again.
 */
#include "foundation/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "foundation/containers.h"
#include "foundation/fatal.h"
#include "support/temp_dir.h"

using testing_support::ReadAll;
using testing_support::TempDir;

namespace {
std::string g_boxText;
void RecordBox(const char* text) { g_boxText = text; }
}  // namespace

TEST(ReportLog, ExactBytes) {
  TempDir dir;
  std::string path = (dir.path() / "Report_Game.txt").string();
  ASSERT_EQ(OpenReport(path.c_str()), 1);
  EXPECT_EQ(ReadAll(path), "");
  EXPECT_EQ(WriteReportF("App : ver %s", "988"), 1);
  // WriteReport takes plain text, so the percent sign stays. The line break inside becomes CR LF,
  // like the one added at the end.
  EXPECT_EQ(WriteReport("two\nlines 100%"), 1);
  EXPECT_EQ(ReadAll(path), "App : ver 988\r\ntwo\r\nlines 100%\r\n");
}

TEST(ReportLog, AppendNeverCreatesTheFile) {
  TempDir dir;
  std::string path = (dir.path() / "Report_Game.txt").string();
  ASSERT_EQ(OpenReport(path.c_str()), 1);
  std::filesystem::remove(path);
  EXPECT_EQ(WriteReport("x"), 0);
  EXPECT_EQ(WriteReportLogF("%d", 1), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ReportLog, OpenFailsWhereNothingCanBeCreated) {
  TempDir dir;
  EXPECT_EQ(OpenReport((dir.path() / "missing" / "Report_Game.txt").string().c_str()), 0);
}

TEST(ReportLog, ErrorTextGoesToTheBoxAndIsCut) {
  TempDir dir;
  std::string path = (dir.path() / "Report_Game.txt").string();
  ASSERT_EQ(OpenReport(path.c_str()), 1);
  SetErrorBoxHook(RecordBox);
  EXPECT_EQ(WriteReportErrF("bad %s", "file"), 1);
  EXPECT_EQ(g_boxText, "bad file");
  // 2000 characters come out as the first 1023, and the line still gets its CR LF.
  std::string longText(2000, 'y');
  WriteReportLogF("%s", longText.c_str());
  SetErrorBoxHook(nullptr);
  EXPECT_EQ(ReadAll(path), "bad file\r\n" + std::string(1023, 'y') + "\r\n");
}

TEST(ReportLog, ErrorTextIsShownEvenWhenTheReportCannotBeOpened) {
  TempDir dir;
  std::string path = (dir.path() / "Report_Game.txt").string();
  ASSERT_EQ(OpenReport(path.c_str()), 1);
  std::filesystem::remove(path);
  g_boxText.clear();
  SetErrorBoxHook(RecordBox);
  EXPECT_EQ(WriteReportErrF("bad %s", "file"), 0);
  SetErrorBoxHook(nullptr);
  EXPECT_EQ(g_boxText, "bad file");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ReportLog, OneFormatWritesAThousandLinesAtMost) {
  TempDir dir;
  std::string path = (dir.path() / "Report_Game.txt").string();
  ASSERT_EQ(OpenReport(path.c_str()), 1);
  for (int i = 0; i < 1500; i++) WriteReportLogF("missing %d.wav", i);
  EXPECT_EQ(WriteReportF("App : ver %s", "988"), 1);  // another format still writes
  const std::string report = ReadAll(path);
  // 1000 lines numbered 0 to 999, one notice, and the line of the other format. Lines are counted
  // by format, not by their finished text, which differs each time.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1002);
  EXPECT_NE(report.find("missing 999.wav\r\nReport : more than 1000 lines of \"missing %d.wav\"; the rest are "
                        "left out\r\nApp : ver 988\r\n"),
            std::string::npos);
  // A new report starts counting again.
  ASSERT_EQ(OpenReport(path.c_str()), 1);
  EXPECT_EQ(WriteReportLogF("missing %d.wav", 0), 1);
}

TEST(DebugLog, OffWritesNothingAndFirstWriteTruncates) {
  TempDir dir;
  std::string path = (dir.path() / "EC_Game.txt").string();
  testing_support::WriteAll(path, "old contents\r\n");
  SetLogFile(0, path.c_str());
  EXPECT_EQ(WriteLog("ignored"), 0);
  EXPECT_EQ(ReadAll(path), "old contents\r\n");

  SetLogFile(1, path.c_str());
  // The first write removes the old contents; the second is added after it.
  WriteLog("first 50%");
  WriteLogF("second %d", 2);
  EXPECT_EQ(ReadAll(path), "first 50%\r\nsecond 2\r\n");
  SetLogFile(0, path.c_str());
}

TEST(DebugLog, WriteLogAndQuitSetsQuitWhateverTheSwitch) {
  bQuit = 0;
  SetLogFile(0, "unused.txt");
  WriteLogAndQuit(nullptr, "fatal %d", 1);
  EXPECT_EQ(bQuit, 1);
  // This test sets no close hook, so the request is kept as pending. Taking it also keeps it from
  // reaching a later test.
  EXPECT_TRUE(TakePendingCloseRequest());
  bQuit = 0;
}
