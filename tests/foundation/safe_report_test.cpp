// The report stays readable and honest: names cannot start lines of their own,
// failed saves and lost report lines are told, and a damaged record file that
// stops the program is named.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/player_file_read.h"
#include "foundation/record_file.h"
#include "foundation/report_text.h"
#include "foundation/write_limits.h"
#include "platform/files/file.h"
#include "platform/files/file_faults.h"
#include "platform/files/write_guard.h"
#include "support/record_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

namespace {

std::vector<std::string> g_boxes;
void RecordBox(const char* text) { g_boxes.push_back(text); }

class SafeReport : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    g_boxes.clear();
    SetErrorBoxHook(RecordBox);
    ASSERT_EQ(OpenReport("Report_Game.txt"), 1);
    nDataVersion = DATA_VERSION;
    bQuit = 0;
  }
  void TearDown() override {
    plat::ClearFileFaults();
    plat::ConfineWritesTo("");
    plat::SetWriteRefusalHook(nullptr);
    SetErrorBoxHook(nullptr);
    bQuit = 0;
    TakePendingCloseRequest();
  }
  static std::string Report() { return ReadAll("Report_Game.txt"); }
  static bool Has(const std::string& text) { return Report().find(text) != std::string::npos; }
  TempDir dir_;
};

TEST(ReportText, NamesHaveTheirControlCharactersEscapedTheFormatKeepsItsOwn) {
  auto format = [](const char* f, ...) {
    va_list args;
    va_start(args, f);
    std::string s = FormatReportText(f, args);
    va_end(args);
    return s;
  };
  EXPECT_EQ(format("%s を開けません\n次の行", "a\nb\rc\td\x01\x7F" "e"),
            "a\\nb\\rc\\td\\x01\\x7Fe を開けません\n次の行");
  // Every other conversion is the C library's.
  EXPECT_EQ(format("%d|%5.2f|%-4s|%u|%x|%lld|%zu|%c|%%|%*d|%.2s|%ld", -3, 1.5, "ab", 7u, 255u, -9ll, size_t{12}, 'q',
                   4, 5, "xyz", 123456789L),
            "-3| 1.50|ab  |7|ff|-9|12|q|%|   5|xy|123456789");
  // A Shift-JIS name whose second byte is a backslash stays whole.
  EXPECT_EQ(format("%s", "\x95\x5C"), "\x95\x5C");
}

TEST_F(SafeReport, ANameCannotStartAReportLine) {
  EXPECT_EQ(WriteReportF("%s の読み込みに失敗しました！", "bmp\\x.bmp\nApp : ver 999"), 1);
  EXPECT_EQ(WriteReportLogF("Midi %s Init", "a\r\nb"), 1);
  EXPECT_EQ(Report(), "bmp\\x.bmp\\nApp : ver 999 の読み込みに失敗しました！\r\nMidi a\\r\\nb Init\r\n");
}

TEST_F(SafeReport, RefusedWritesAreReported) {
  TempDir outside;
  fs::create_symlink(outside.path(), "user_data");
  const cProjectWriteLimit limit;
  ASSERT_TRUE(limit.Active());
  testing_support::cSampleRecord r;
  EXPECT_EQ(r.SaveFile("user_data\\Free.dat"), 0);
  EXPECT_TRUE(fs::is_empty(outside.path()));
  EXPECT_TRUE(Has("プロジェクトフォルダの外には書き込みません : user_data/Free.dat"));
  EXPECT_TRUE(Has("user_data/Free.dat の保存に失敗しました。"));

  // A link's name is written with its control characters escaped.
  fs::create_symlink(outside.path() / "x", "Game\nname.lock");
  EXPECT_EQ(plat::OpenFile("Game\nname.lock", plat::FileMode::Create), nullptr);
  EXPECT_TRUE(Has("リンクを通しては書き込みません : Game\\nname.lock\r\n"));
}

TEST_F(SafeReport, FailedSavesNameTheFileAndKeepTheOldOne) {
  testing_support::cSampleRecord r;
  WriteAll("user_data/Option.dat", "old");
  fs::permissions("user_data/Option.dat", fs::perms::owner_read);
  EXPECT_EQ(r.SaveFile("user_data\\Option.dat"), 0);   // read-only
  // The disk fills up: files are limited to 4 KiB (the report stays below).
  WriteAll("user_data/Replay.dat", "old");
  r.m_strNote = std::string(100000, 'n');
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{}, small{};
  getrlimit(RLIMIT_FSIZE, &saved);
  small = saved;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const int result = r.SaveFile("user_data\\Replay.dat");
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadAll("user_data/Option.dat"), "old");
  EXPECT_EQ(ReadAll("user_data/Replay.dat"), "old");
  EXPECT_TRUE(Has("user_data/Option.dat の保存に失敗しました。以前のファイルはそのまま残っています。"));
  EXPECT_TRUE(Has("user_data/Replay.dat の保存に失敗しました。"));
  bQuit = 1;   // the fatal path saves nothing on purpose: not a failure
  EXPECT_EQ(r.SaveFile("user_data\\Other.dat"), 0);
  EXPECT_FALSE(Has("Other.dat"));
}

TEST_F(SafeReport, ALostReportLineIsToldOnceAtTheEnd) {
  ShowReportWriteFailure();
  EXPECT_TRUE(g_boxes.empty());
  plat::FileFaults full;
  full.writeBudget = 0;
  plat::SetFileFaults(full);
  EXPECT_EQ(WriteReport("lost"), 0);
  WriteReportLogF("lost %d", 2);
  plat::ClearFileFaults();
  EXPECT_TRUE(ReportWriteFailed());
  ShowReportWriteFailure();
  ShowReportWriteFailure();
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("Report_Game.txt に書き込めませんでした。"), std::string::npos);
}

// Surplus blocks take the fatal path once per file; the file is named in the
// report and a box, once. (A player's file is refused instead: player_file_test.)
TEST_F(SafeReport, DamagedRecordFileOnTheFatalPathIsNamed) {
  testing_support::cSampleRecord good;
  fs::create_directories("data");
  ASSERT_EQ(good.SaveFile("data\\System.dat"), 1);
  std::string bytes = ReadAll("data/System.dat");
  bytes[4] = 9;  // nine blocks for six declared
  WriteAll("data/System.dat", bytes);

  testing_support::cSampleRecord r;
  r.LoadFile("data\\System.dat");
  EXPECT_EQ(bQuit, 1);
  EXPECT_TRUE(Has("err V[6] ( 6 , "));
  EXPECT_FALSE(Has("err V[7] ( 6 , "));  // once per file
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "data/System.dat の読み込みに失敗しました！\nファイルが壊れています。");

  // A bad index outside any file read names no file.
  g_boxes.clear();
  cVector<int32_t> v(2);
  v.At(5);
  EXPECT_TRUE(g_boxes.empty());
}

// A bad index of the program's own while a player's file is open is no
// damage of that file: it takes the fatal path, and the file reads on.
TEST_F(SafeReport, ABadIndexWhileAPlayersFileIsOpenIsNoDamageOfTheFile) {
  testing_support::cSampleRecord good;
  fs::create_directories("user_data");
  ASSERT_EQ(good.SaveFile("user_data\\Option.dat"), 1);
  PlayerRead result = PlayerRead::Loaded;
  std::unique_ptr<cDataFile> file = OpenPlayerDataFile("user_data\\Option.dat", PlayerFileKind::Options, true, result);
  ASSERT_TRUE(file);
  cVector<int32_t> v(2);
  v.At(5);
  EXPECT_EQ(bQuit, 1);
  EXPECT_TRUE(Has("err V[5] ( 2 , 4 )"));
  EXPECT_FALSE(file->Failed());
  EXPECT_TRUE(g_boxes.empty());
  CloseDataFile(file);
}

}  // namespace
