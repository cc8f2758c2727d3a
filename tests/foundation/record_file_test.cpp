// Record files: the stored bytes, versions, damaged files and safe saving.
#include "foundation/record_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <thread>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/record.h"
#include "support/record_fixtures.h"
#include "support/temp_dir.h"

using testing_support::cSampleChild;
using testing_support::cSampleRecord;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

namespace {

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// A record of the current version as the file holds it, written out by hand.
const std::string kCurrentFile = Bytes({
    0xDC, 0x03, 0x00, 0x00,                          // data version 988
    0x06, 0x00, 0x00, 0x00,                          // 6 blocks
    0xFF,                                            // int8 -1
    0x34, 0x12, 0xFE, 0xFF,                          // int16[2] {0x1234, -2}
    0x04, 0x03, 0x02, 0x01,                          // int32 0x01020304
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,  // double 1.5
    0x05, 0x00, 0x00, 0x00,                          // int32 5 (from version 968)
    0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // int64 -2
    0x02, 0x00, 0x00, 0x00,                          // 2 strings
    0x04, 0x00, 0x00, 0x00, 'a', 'b', 'c', 0x00,     // "abc"
    0x01, 0x00, 0x00, 0x00,                          // ""
    0x02, 0x00, 0x00, 0x00,                          // 2 children
    0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
});

void FillCurrent(cSampleRecord& r) {
  r.m_cByte = -1;
  r.m_asPair[0] = 0x1234;
  r.m_asPair[1] = -2;
  r.m_nValue = 0x01020304;
  r.m_dRate = 1.5;
  r.m_nAdded = 5;
  r.m_llBig = -2;
  r.m_strName = std::string("abc\0zz", 6);  // saved up to the zero byte
  r.m_strNote = "";
  r.m_vChild.assign(2, cSampleChild());
  r.m_vChild[1].m_nValue = 0x100;
}

std::string g_box;
void CatchBox(const char* text) { g_box = text; }

class RecordFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    ASSERT_EQ(OpenReport("Report_Game.txt"), 1);
    nDataVersion = DATA_VERSION;
    bStripCR = 1;
  }
  void TearDown() override {
    bQuit = 0;
    TakePendingCloseRequest();
    SetErrorBoxHook(nullptr);
  }
  TempDir dir_;
};

}  // namespace

TEST_F(RecordFile, SavesTheCurrentLayoutByteForByte) {
  cSampleRecord r;
  FillCurrent(r);
  EXPECT_EQ(r.SaveFile("rec.dat"), 1);
  EXPECT_EQ(ReadAll("rec.dat"), kCurrentFile);
  EXPECT_EQ(r.m_strName, "abc");  // the cut applies in memory too
}

TEST_F(RecordFile, LoadsTheStoredBytes) {
  WriteAll("rec.dat", kCurrentFile);
  cSampleRecord r;
  r.m_nNotStored = 8;
  r.m_strNote = "old";
  ASSERT_EQ(r.LoadFile("rec.dat"), 1);
  EXPECT_EQ(r.m_cByte, -1);
  EXPECT_EQ(r.m_asPair[0], 0x1234);
  EXPECT_EQ(r.m_asPair[1], -2);
  EXPECT_EQ(r.m_nValue, 0x01020304);
  EXPECT_EQ(r.m_dRate, 1.5);
  EXPECT_EQ(r.m_nAdded, 5);
  EXPECT_EQ(r.m_llBig, -2);
  EXPECT_EQ(r.m_strName, "abc");
  EXPECT_EQ(r.m_strNote, "");
  EXPECT_EQ(r.m_nNotStored, 8);
  ASSERT_EQ(r.m_vChild.size(), 2u);
  EXPECT_EQ(r.m_vChild[0].m_nValue, 7);
  EXPECT_EQ(r.m_vChild[1].m_nValue, 0x100);
}

TEST_F(RecordFile, LongStringsAreStoredWhole) {
  cSampleRecord r, loaded;
  r.m_strNote = std::string(6000, 'x') + "end";
  ASSERT_EQ(r.SaveFile("long.dat"), 1);
  EXPECT_EQ(ReadAll("long.dat").substr(45, 4), Bytes({0x74, 0x17, 0x00, 0x00}));  // 6004
  ASSERT_EQ(loaded.LoadFile("long.dat"), 1);
  EXPECT_EQ(loaded.m_strNote, r.m_strNote);
}

TEST_F(RecordFile, CarriageReturnsAreStrippedWhenAsked) {
  const std::string file = Bytes({0xDC, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // no blocks
                                  0x01, 0x00, 0x00, 0x00,                          // 1 string
                                  0x05, 0x00, 0x00, 0x00, 'a', '\r', '\n', 'b', 0x00,
                                  0x00, 0x00, 0x00, 0x00});                        // no children
  WriteAll("rec.dat", file);
  for (int strip : {1, 0}) {
    bStripCR = strip;
    cSampleRecord r;
    ASSERT_EQ(r.LoadFile("rec.dat"), 1);
    EXPECT_EQ(r.m_strName, strip ? "a\nb" : "a\r\nb");
  }
}

// The same record as a file of version 900 holds it.
const std::string kVersion900File = Bytes({
    0x84, 0x03, 0x00, 0x00,  // data version 900
    0x05, 0x00, 0x00, 0x00,  // 5 blocks: no int32 of version 968
    0x01, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // 1.0
    0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // int64 9
    0x00, 0x00, 0x00, 0x00,                          // no strings
    0x00, 0x00, 0x00, 0x00,                          // no children
});

TEST_F(RecordFile, OlderVersionKeepsDefaultsAndSavesTheCurrentLayout) {
  WriteAll("old.dat", kVersion900File);
  cSampleRecord r;
  r.m_strName = "kept";
  DataFileHead head;
  EXPECT_EQ(OpenDataFile("old.dat", &head)->Version(), 900);
  EXPECT_EQ(head.version, 900);
  EXPECT_FALSE(head.newer);
  ASSERT_EQ(r.LoadFile("old.dat"), 1);
  EXPECT_EQ(r.m_nAdded, 99);
  EXPECT_EQ(r.m_nValue, 4);
  EXPECT_EQ(r.m_llBig, 9);
  EXPECT_EQ(r.m_strName, "kept");
  EXPECT_EQ(r.Members().Count(), 6);  // declared for the current version again

  ASSERT_EQ(r.SaveFile("old.dat"), 1);
  EXPECT_EQ(ReadAll("old.dat"),
            Bytes({0xDC, 0x03, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x03,
                   0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0,
                   0x3F, 0x63, 0x00, 0x00, 0x00,  // 99
                   0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
                   0x05, 0x00, 0x00, 0x00, 'k', 'e', 'p', 't', 0x00, 0x01, 0x00, 0x00, 0x00,
                   0x00, 0x00, 0x00, 0x00}));
}

// Files open at once are each read at their own version: the older file
// opened first and read after the current one was opened, on another thread.
TEST_F(RecordFile, EachOpenFileIsReadAtItsOwnVersion) {
  WriteAll("old.dat", kVersion900File);
  WriteAll("rec.dat", kCurrentFile);
  std::unique_ptr<cDataFile> older = OpenDataFile("old.dat");
  std::unique_ptr<cDataFile> current = OpenDataFile("rec.dat");
  ASSERT_TRUE(older && current);
  cSampleRecord a, b;
  std::thread([&] { a.Load(*older); }).join();
  b.Load(*current);
  EXPECT_EQ(CloseDataFile(older), 1);
  EXPECT_EQ(CloseDataFile(current), 1);
  EXPECT_EQ(a.m_nAdded, 99);  // not stored at version 900
  EXPECT_EQ(a.m_nValue, 4);
  EXPECT_EQ(a.m_llBig, 9);
  EXPECT_EQ(b.m_nAdded, 5);
  EXPECT_EQ(b.m_llBig, -2);
}

TEST_F(RecordFile, NewerVersionsAreRefused) {
  SetErrorBoxHook(CatchBox);
  for (const std::string& head : {Bytes({0xDD, 0x03, 0x00, 0x00}), Bytes({0xFF, 0xFF, 0xFF, 0xFF})}) {
    WriteAll("new.dat", head + Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    cSampleRecord r;
    r.m_nValue = 12;
    EXPECT_EQ(r.LoadFile("new.dat"), 0);
    EXPECT_EQ(r.m_nValue, 12);
    DataFileHead told;
    EXPECT_EQ(OpenDataFile("new.dat", &told), nullptr);
    EXPECT_TRUE(told.newer);
    EXPECT_EQ(static_cast<uint32_t>(told.version), static_cast<uint32_t>(head[0] & 0xFF) | (head[1] & 0xFF) << 8 |
                                                       (head[2] & 0xFF) << 16 | uint32_t(head[3] & 0xFF) << 24);
    ShowLoadFailure("data\\new.dat", told);
    EXPECT_EQ(g_box,
              "data/new.dat の読み込みに失敗しました！\n"
              "実行ファイル(.exe)より上位のバージョンのファイルは使用できません。");
  }
}

// A missing file tells nothing of a version, one too short for its version
// opens nothing; an empty path opens "err" and names nothing in the box.
TEST_F(RecordFile, MissingAndTooShortFilesOpenNothingAndAnEmptyPathOpensErr) {
  SetErrorBoxHook(CatchBox);
  DataFileHead told{5, true};
  EXPECT_EQ(OpenDataFile("missing.dat", &told), nullptr);
  EXPECT_EQ(told.version, 0);
  EXPECT_FALSE(told.newer);
  cSampleRecord r;
  WriteAll("err", kCurrentFile);
  EXPECT_EQ(r.LoadFile(""), 1);
  ShowLoadFailure("");
  EXPECT_EQ(g_box, " の読み込みに失敗しました！");
  EXPECT_NE(ReadAll("Report_Game.txt").find(" の読み込みに失敗しました！\r\n"), std::string::npos);

  WriteAll("tiny.dat", Bytes({0xDC, 0x03}));  // no whole version
  EXPECT_EQ(OpenDataFile("tiny.dat"), nullptr);
}

TEST_F(RecordFile, AFileCutShortFailsTheLoad) {
  // Cut anywhere after its version (the version alone included), a whole
  // file fails: a count, a block or a string it ends before is missing.
  for (size_t cut = 4; cut < kCurrentFile.size(); ++cut) {
    WriteAll("cut.dat", kCurrentFile.substr(0, cut));
    cSampleRecord r;
    EXPECT_EQ(r.LoadFile("cut.dat"), 0) << cut;
  }
  WriteAll("cut.dat", kCurrentFile);
  cSampleRecord whole;
  EXPECT_EQ(whole.LoadFile("cut.dat"), 1);

  // The file ends inside the int32 block: the bytes read land, the rest keep
  // their values, and nothing after is read.
  WriteAll("short.dat", Bytes({0xDC, 0x03, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x11, 0x22, 0x00,
                               0x33, 0x00, 0xAA, 0xBB}));
  cSampleRecord r;
  r.m_nValue = 0x7F7F7F7F;
  r.m_dRate = 2.5;
  r.m_strName = "name";
  r.m_vChild.resize(3);
  EXPECT_EQ(r.LoadFile("short.dat"), 0);
  EXPECT_EQ(r.m_cByte, 0x11);
  EXPECT_EQ(r.m_asPair[1], 0x33);
  EXPECT_EQ(r.m_nValue, 0x7F7FBBAA);
  EXPECT_EQ(r.m_dRate, 2.5);
  EXPECT_EQ(r.m_strName, "name");
  EXPECT_TRUE(r.m_vChild.empty());
}

TEST_F(RecordFile, ImpossibleCountsFailTheLoad) {
  const std::string head = Bytes({0xDC, 0x03, 0x00, 0x00});
  const std::string none = Bytes({0x00, 0x00, 0x00, 0x00});
  const struct {
    const char* what;
    std::string body;
  } cases[] = {
      {"negative block count", Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {"more blocks than bytes", Bytes({0x00, 0x01, 0x00, 0x00}) + none},
      {"huge string count", none + Bytes({0xFF, 0xFF, 0xFF, 0x7F})},
      {"string longer than the file", none + Bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10})},
      {"negative string length", none + Bytes({0x01, 0x00, 0x00, 0x00, 0xFB, 0xFF, 0xFF, 0xFF})},
      {"string one byte short", none + Bytes({0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 'a', 'b', 0x00})},
      {"huge child count", none + none + Bytes({0x00, 0x00, 0x00, 0x40})},
      {"negative child count", none + none + Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      // Three children, but the rest holds one child's smallest body (12 bytes).
      // A child body of two empty counts: its int32 is not stored.
      {"child body shorter than its declaration",
       none + none + Bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00})},
      {"more children than their smallest bodies fit",
       none + none + Bytes({0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll("bad.dat", head + c.body);
    cSampleRecord r;
    EXPECT_EQ(r.LoadFile("bad.dat"), 0);
    EXPECT_TRUE(r.m_vChild.empty());
    EXPECT_EQ(r.Members().Count(), 6);
  }
  EXPECT_EQ(bQuit, 0);
}

TEST_F(RecordFile, SurplusMembersAreReportedAndReadIntoTheFirst) {
  // Seven blocks for six declared: the seventh goes to the int8 block.
  std::string file = kCurrentFile;
  file.replace(4, 4, Bytes({0x07, 0x00, 0x00, 0x00}));
  file.insert(37, Bytes({0x5A}));
  WriteAll("surplus.dat", file);
  cSampleRecord r;
  EXPECT_EQ(r.LoadFile("surplus.dat"), 1);
  EXPECT_EQ(r.m_cByte, 0x5A);
  EXPECT_EQ(r.m_strName, "abc");
  EXPECT_EQ(r.m_vChild.size(), 2u);
  EXPECT_EQ(bQuit, 1);

  // A record without strings reads surplus strings and drops them.
  WriteAll("child.dat", Bytes({0xDC, 0x03, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x2A, 0x00, 0x00,
                               0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 'x', 'y', 0x00}));
  cSampleChild child;
  EXPECT_EQ(child.LoadFile("child.dat"), 1);
  EXPECT_EQ(child.m_nValue, 42);
  const std::string report = ReadAll("Report_Game.txt");
  EXPECT_NE(report.find("err V[6] ( 6 , 16 )"), std::string::npos);
  EXPECT_NE(report.find("err V[0] ( 0 , 8 )"), std::string::npos);

  // Without any declared block a surplus block has no known size.
  struct cOnlyText : cRecord {
    std::string m_str;
    void Declare(int) override { AddStrMembers(&m_str); }
  } text;
  WriteAll("text.dat", Bytes({0xDC, 0x03, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x2A, 0x00, 0x00,
                              0x00, 0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(text.LoadFile("text.dat"), 0);
}

TEST_F(RecordFile, SmallestStoredSizeFollowsTheVersion) {
  // Version 988: counts 8, int8 1, int16[2] 4, int32 4, double 8, int32 4,
  // int64 8, two empty strings 8.
  EXPECT_EQ(MinBodySize<cSampleRecord>(988), 45);
  EXPECT_EQ(MinBodySize<cSampleRecord>(900), 41);  // without the int32 of 968
  EXPECT_EQ(MinBodySize<cSampleChild>(988), 12);
  // Working it out leaves a record declared for the current version.
  cSampleRecord r;
  EXPECT_EQ(r.MinStoredSize(900), 41);
  EXPECT_EQ(r.Members().Count(), 6);
}

TEST_F(RecordFile, AListThatEndsEarlyFailsAndKeepsWhatWasRead) {
  // Children with a string: each at least 16 bytes. The first stores an
  // 8-letter text, leaving 10 bytes: too few for the second.
  struct cNote : cRecord {
    int32_t m_nValue = 0;
    std::string m_str;
    void Declare(int) override {
      AddMember32(&m_nValue);
      AddStrMembers(&m_str);
    }
  };
  struct cNotes : cRecord {
    cVector<cNote> m_vNote;
    void Load(cDataFile& file) override {
      cRecord::Load(file);
      LoadRecordList(file, m_vNote);
    }
  } notes;
  WriteAll("notes.dat", Bytes({0xDC, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x02, 0x00, 0x00, 0x00,  // 2 notes
                               0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                               0x09, 0x00, 0x00, 0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x00,
                               0x01, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(notes.LoadFile("notes.dat"), 0);
  ASSERT_EQ(notes.m_vNote.Count(), 1);
  EXPECT_EQ(notes.m_vNote[0].m_nValue, 5);
  EXPECT_EQ(notes.m_vNote[0].m_str, "abcdefgh");
}

TEST_F(RecordFile, SurplusMembersAreReportedOncePerFile) {
  // Two children, each storing a second block for its one int32.
  const std::string child = Bytes({0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00,
                                   0x00, 0x00, 0x00, 0x00, 0x00});
  std::string file = kCurrentFile;
  file.resize(file.size() - 24);
  file += child + child;
  WriteAll("twice.dat", file);
  cSampleRecord r;
  EXPECT_EQ(r.LoadFile("twice.dat"), 1);
  ASSERT_EQ(r.m_vChild.Count(), 2);
  EXPECT_EQ(r.m_vChild[1].m_nValue, 2);  // the surplus block read into the first
  EXPECT_EQ(bQuit, 1);
  EXPECT_EQ(ReadAll("Report_Game.txt"),
            "err V[1] ( 1 , 16 )\r\ntwice.dat の読み込みに失敗しました！\r\nファイルが壊れています。\r\n");
}

TEST_F(RecordFile, FailedSavesKeepTheOldFile) {
  const std::string old = "old contents";
  cSampleRecord r;
  r.m_strNote = std::string(100000, 'n');

  WriteAll("quit.dat", old);
  bQuit = 1;
  EXPECT_EQ(r.SaveFile("quit.dat"), 0);
  EXPECT_EQ(CreateDataFile("new.dat"), nullptr);
  bQuit = 0;
  EXPECT_EQ(ReadAll("quit.dat"), old);
  EXPECT_FALSE(std::filesystem::exists("new.dat"));

  EXPECT_EQ(r.SaveFile("missing\\rec.dat"), 0);

  // A write that fails on the disk: files are limited to 4 KiB.
  WriteAll("full.dat", old);
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{}, small{};
  getrlimit(RLIMIT_FSIZE, &saved);
  small = saved;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  int result = r.SaveFile("full.dat");
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadAll("full.dat"), old);

  // A body the record itself finds damaged is not committed either.
  std::unique_ptr<cDataFile> file = CreateDataFile("full.dat");
  ASSERT_NE(file, nullptr);
  r.Save(*file);
  file->Fail();
  EXPECT_EQ(CloseDataFile(file), 0);
  EXPECT_EQ(ReadAll("full.dat"), old);

  // Nothing but the two old files is left behind.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(".")) entries += e.path() != "./Report_Game.txt";
  EXPECT_EQ(entries, 2);

  r.m_strNote = "short";
  EXPECT_EQ(r.SaveFile("full.dat"), 1);
  EXPECT_NE(ReadAll("full.dat"), old);
}
