// Ranking sets: the file layout written by hand, the conversion of old and
// damaged files, positions and insertion in both orders, and the file paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/record_file.h"
#include "frontend/rankings.h"
#include "support/temp_dir.h"

using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

// Built byte by byte, so zero bytes inside the data are kept.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(char(b));
  return s;
}

// Stores the low byte first: 988 is 0x3DC and becomes DC 03 00 00.
std::string Int(int32_t v) { return Bytes({v & 255, (v >> 8) & 255, (v >> 16) & 255, int((uint32_t(v) >> 24) & 255)}); }

// One table as stored: its order and entries {used, value, name}.
struct StoredEntry {
  int used;
  int value;
  std::string name;
};
// Writes the stored form by hand instead of through SaveUserFile, so the loader is checked against
// bytes that do not depend on the saving code. The head is a count of one number, the order, no
// strings and the number of entries.
std::string Table(int order, const std::vector<StoredEntry>& entries) {
  std::string s = Int(1) + Int(order) + Int(0) + Int(int(entries.size()));
  for (const StoredEntry& e : entries) {
    s += Int(2) + Int(e.used) + Int(e.value) + Int(1);
    // The stored length includes the closing zero, so "ab" has length 3. An empty name is the
    // length 1 with no byte after it; an extra zero here would shift everything that follows.
    s += e.name.empty() ? Int(1) : Int(int(e.name.size()) + 1) + e.name + std::string(1, '\0');
  }
  return s;
}
// A negative count writes the true number of tables. Any other value goes into the head as it is,
// which lets a test claim tables that do not follow.
std::string SetFile(int version, const std::vector<std::string>& tables, int count = -1) {
  std::string s = Int(version) + Int(0) + Int(0) + Int(count < 0 ? int(tables.size()) : count);
  for (const std::string& t : tables) s += t;
  return s;
}

// Gives a test its own folder with the three mode folders in it. Files are written there by hand
// or by SaveUserFile, and the tests compare the bytes, the loaded set and the quit flag.
class RankingFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ranking paths are relative and start with user_data, so the current folder has to be the
    // test's own before any load or save.
    dir_.ChangeInto();
    ASSERT_EQ(OpenReport("Report_Game.txt"), 1);
    // Saved files carry this version, and the tests below count on it being 988.
    nDataVersion = DATA_VERSION;
    for (const char* f : {"story", "challenge", "free"})
      std::filesystem::create_directories(dir_.path() / "user_data" / f);
    bQuit = 0;
  }
  void TearDown() override { bQuit = 0; }
  std::string Report() { return ReadAll(dir_.path() / "Report_Game.txt"); }
  testing_support::TempDir dir_;
};

cRankEntry Entry(int used, const std::string& name, int value) {
  cRankEntry e;
  e.m_bUsed = used;
  e.m_strName = name;
  e.m_nValue = value;
  return e;
}

// What a new or failed set looks like: five tables of twenty unused entries. Just the third table,
// the times, has order 0, where the smaller value ranks first. A failed ASSERT leaves this helper
// but not the test that called it.
void ExpectDefaultTables(const cRankSet& set) {
  ASSERT_EQ(set.m_vTables.Count(), 5);
  const int orders[5] = {1, 1, 0, 1, 1};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(set.m_vTables[i].m_nOrder, orders[i]) << i;
    ASSERT_EQ(set.m_vTables[i].m_vEntries.Count(), 20) << i;
    for (const cRankEntry& e : set.m_vTables[i].m_vEntries) EXPECT_EQ(e.m_bUsed, 0);
  }
}

TEST_F(RankingFiles, OneTableOfOneEntrySavesByteForByteAndLoadsAsFiveTables) {
  cRankSet set;
  set.m_vTables.resize(1);
  set.m_vTables[0].m_nOrder = 1;
  set.m_vTables[0].m_vEntries = {Entry(1, "abc", 7)};
  // The folders before the last separator are dropped and the name's closing dot is kept, so
  // adding rkg gives c01.rkg. Mode 1 selects the challenge folder.
  ASSERT_EQ(SaveUserFile(set, 1, "data\\stg4\\c01.", 0, 0, 0), 1);
  const std::string expected = Bytes({
      0xDC, 0x03, 0x00, 0x00,  // data version 988
      0x00, 0x00, 0x00, 0x00,  // the set: no blocks
      0x00, 0x00, 0x00, 0x00,  // no strings
      0x01, 0x00, 0x00, 0x00,  // one table
      0x01, 0x00, 0x00, 0x00,  // one block
      0x01, 0x00, 0x00, 0x00,  // order 1
      0x00, 0x00, 0x00, 0x00,  // no strings
      0x01, 0x00, 0x00, 0x00,  // one entry
      0x02, 0x00, 0x00, 0x00,  // two blocks
      0x01, 0x00, 0x00, 0x00,  // used
      0x07, 0x00, 0x00, 0x00,  // value 7
      0x01, 0x00, 0x00, 0x00,  // one string
      0x04, 0x00, 0x00, 0x00,  // "abc" and its zero
      0x61, 0x62, 0x63, 0x00,
  });
  EXPECT_EQ(ReadAll(dir_.path() / "user_data/challenge/c01.rkg"), expected);

  cRankSet loaded;
  ASSERT_EQ(LoadUserFile(loaded, 1, "data\\stg4\\c01.", 0, 0, 0), 1);
  ASSERT_EQ(loaded.m_vTables.Count(), 5);
  // A loaded table keeps the number of entries it was stored with. It is not filled up to twenty;
  // that holds just for the tables added as defaults.
  ASSERT_EQ(loaded.m_vTables[0].m_vEntries.Count(), 1);
  EXPECT_EQ(loaded.m_vTables[0].m_nOrder, 1);
  EXPECT_EQ(loaded.m_vTables[0].m_vEntries[0].m_strName, "abc");
  EXPECT_EQ(loaded.m_vTables[0].m_vEntries[0].m_nValue, 7);
  // The missing tables are the defaults of their places.
  EXPECT_EQ(loaded.m_vTables[2].m_nOrder, 0);
  EXPECT_EQ(loaded.m_vTables[4].m_vEntries.Count(), 20);
}

TEST_F(RankingFiles, Version180FileOfThreeTablesLoadsAsFiveRankingTablesThreeAndFourGreaterFirst) {
  // Stored with order 0, so an order of 1 in tables 3 and 4 can come from the conversion alone.
  const std::string t = Table(0, {{1, 9, "x"}, {0, 0, ""}});
  WriteAll(dir_.path() / "user_data/free/s.rkg", SetFile(180, {Table(1, {{1, 50, "long name"}}), t, t}));
  cRankSet set;
  ASSERT_EQ(LoadUserFile(set, 2, "s.", 0, 0, 0), 1);
  ASSERT_EQ(set.m_vTables.Count(), 5);
  EXPECT_EQ(set.m_vTables[0].m_vEntries[0].m_strName, "long name");  // kept as stored
  EXPECT_EQ(set.m_vTables[1].m_vEntries.Count(), 2);
  EXPECT_EQ(set.m_vTables[3].m_nOrder, 1);
  EXPECT_EQ(set.m_vTables[4].m_nOrder, 1);
  EXPECT_EQ(set.m_vTables[3].m_vEntries.Count(), 20);
  // Seven tables of an old file are cut to five; a new file keeps them.
  std::vector<std::string> seven(7, t);
  WriteAll(dir_.path() / "user_data/free/s.rkg", SetFile(180, seven));
  ASSERT_EQ(LoadUserFile(set, 2, "s.", 0, 0, 0), 1);
  EXPECT_EQ(set.m_vTables.Count(), 5);
  EXPECT_EQ(set.m_vTables[3].m_nOrder, 1);
  // The same seven tables under the current version: no conversion, so the count and the stored
  // order 0 stay.
  WriteAll(dir_.path() / "user_data/free/s.rkg", SetFile(988, seven));
  ASSERT_EQ(LoadUserFile(set, 2, "s.", 0, 0, 0), 1);
  EXPECT_EQ(set.m_vTables.Count(), 7);
  EXPECT_EQ(set.m_vTables[3].m_nOrder, 0);
}

// Whatever the bytes are, five tables must come out, since registration writes into them by index.
// The return value tells whether the file was accepted; a file without tables is accepted and
// filled with defaults.
TEST_F(RankingFiles, BadFilesGiveAUsableSet) {
  const std::string one = Table(1, {{1, 5, "ab"}});
  const std::string good = SetFile(988, {one, one});
  struct Case {
    const char* what;
    std::string bytes;
    int loaded;  // what LoadUserFile answers
    // 1 means the first table came from the file, 20 that it is a default. A truncated file gives
    // 20, so nothing read before the failure is kept.
    int firstEntries;
  } cases[] = {
      {"two tables of a current file", good, 1, 1},
      {"no tables", SetFile(988, {}), 1, 20},
      {"truncated", good.substr(0, good.size() - 3), 0, 20},
      {"newer version", SetFile(989, {one}), 0, 20},
      {"huge table count", SetFile(988, {one}, 0x7FFFFFFF), 0, 20},
      {"huge entry count", SetFile(988, {Int(1) + Int(1) + Int(0) + Int(0x40000000)}), 0, 20},
      {"empty file", "", 0, 20},
  };
  for (const Case& c : cases) {
    WriteAll(dir_.path() / "user_data/story/w1.rkg", c.bytes);
    cRankSet set;
    // Emptied first, so the five tables checked below must come from the load and not from the
    // constructor.
    set.m_vTables.clear();
    EXPECT_EQ(LoadUserFile(set, 0, "w1.", 0, 0, 0), c.loaded) << c.what;
    ASSERT_EQ(set.m_vTables.Count(), 5) << c.what;
    EXPECT_EQ(set.m_vTables[0].m_vEntries.Count(), c.firstEntries) << c.what;
    // Registration reaches every table without leaving the set.
    for (int i = 0; i < 5; ++i) set.m_vTables.At(i).Add("zz", 1);
    EXPECT_EQ(bQuit, 0) << c.what;
  }
  cRankSet missing;
  // An entry from before must not survive a missing file, or one stage would show another's
  // ranking.
  missing.m_vTables[0].m_vEntries[0] = Entry(1, "old", 3);
  EXPECT_EQ(LoadUserFile(missing, 1, "none.", 0, 0, 0), 0);
  ExpectDefaultTables(missing);
}

// A new value goes below equal ones and takes the first unused line it meets. With the greater
// first, 400 against 500, 300, 100 passes 500 and beats 300, so it lands at 1, 300 moves to 2 and
// 100 drops out.
TEST(RankTable, FindPosAndAddOverBothOrders) {
  struct Case {
    const char* what;
    int order;
    std::vector<std::pair<int, int>> entries;  // {used, value}
    int value;
    int pos;
    std::vector<int> after;  // values after Add (unused: 0)
  } cases[] = {
      {"all unused", 1, {{0, 0}, {0, 0}, {0, 0}}, 5, 0, {5, 0, 0}},
      {"greater first, below an equal", 1, {{1, 500}, {1, 300}, {0, 0}}, 300, 2, {500, 300, 300}},
      {"greater first, beats the second", 1, {{1, 500}, {1, 300}, {1, 100}}, 400, 1, {500, 400, 300}},
      {"smaller first, a hundredth less than a minute", 0, {{1, 6000}, {0, 0}}, 5999, 0, {5999, 6000}},
      {"smaller first, equal goes below", 0, {{1, 10}, {1, 20}, {1, 30}}, 20, 2, {10, 20, 20}},
      {"full table beaten by nothing", 1, {{1, 9}, {1, 8}, {1, 7}}, 7, -1, {9, 8, 7}},
      {"full time table beaten by nothing", 0, {{1, 1}, {1, 2}}, 3, -1, {1, 2}},
      {"an unused line before a used one", 0, {{1, 1}, {0, 0}, {1, 2}}, 99, 1, {1, 99, 0}},
      {"no entries", 1, {}, 1, -1, {}},
  };
  for (const Case& c : cases) {
    cRankTable table;
    table.m_nOrder = c.order;
    table.m_vEntries.clear();
    for (auto [used, value] : c.entries) table.m_vEntries.push_back(Entry(used, used ? "n" : "", value));
    EXPECT_EQ(table.FindPos(c.value), c.pos) << c.what;
    table.Add("new", c.value);
    // The table keeps its length: what is pushed past the end is lost, and with no place found
    // nothing changes.
    ASSERT_EQ(table.m_vEntries.Count(), int(c.after.size())) << c.what;
    for (size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(table.m_vEntries[i].m_nValue, c.after[i]) << c.what << i;
    // Without a place pos is -1, which is no index.
    if (c.pos >= 0) {
      EXPECT_EQ(table.m_vEntries[c.pos].m_strName, "new") << c.what;
      EXPECT_EQ(table.m_vEntries[c.pos].m_bUsed, 1) << c.what;
    }
  }
}

TEST(RankTable, ResetMakesExactlyTwentyEmptyEntries) {
  // An empty, a shorter and a longer table, so Reset has to grow as well as cut.
  for (int n : {0, 3, 25}) {
    cRankTable table;
    table.m_nOrder = 1;
    table.m_vEntries.assign(n, Entry(1, "abcd", 4));
    table.Reset();
    EXPECT_EQ(table.m_nOrder, 0);
    ASSERT_EQ(table.m_vEntries.Count(), 20) << n;
    for (const cRankEntry& e : table.m_vEntries) {
      EXPECT_EQ(e.m_bUsed, 0);
      EXPECT_EQ(e.m_strName, "");
    }
  }
  // Table.Reset leaves order 0 everywhere. The set's Reset has to bring the count to five and then
  // give each place its own order.
  cRankSet set;
  set.m_vTables.resize(2);
  set.Reset();
  ExpectDefaultTables(set);
}

TEST_F(RankingFiles, PathsByModeAndStageName) {
  struct Case {
    int mode;
    const char* stage;
    // The suffix is added when a is not 0: b with three digits after _c, then c, so 1, 12, 3 gives
    // _c012_3. With a at 0 the other two are ignored.
    int a, b, c;
    int ok;
    const char* path;
  } cases[] = {
      {1, "data\\stg4\\c01.", 0, 0, 0, 1, "user_data\\challenge\\c01.rkg"},
      {0, "data\\stg4\\w2.", 1, 12, 3, 1, "user_data\\story\\w2_c012_3.rkg"},
      {0, "data\\stg4\\w2.", 0, 12, 3, 1, "user_data\\story\\w2.rkg"},
      {2, "free.", 1, 2, 3, 1, "user_data\\free\\free.rkg"},  // the suffix is for the story only
      {3, "data\\stg4\\c01.", 0, 0, 0, 0, ""},
      {-1, "x.", 0, 0, 0, 0, ""},
      // A name ending in a separator has no file-name part: refused, not a
      // file in the folder above or in a sub-folder.
      {2, "data\\..\\", 0, 0, 0, 0, ""},
      {1, "a/b/", 0, 0, 0, 0, ""},
      // 0x5C as the second byte of a double-byte character is no separator.
      {2, "x\\\x83\x5c", 0, 0, 0, 1, "user_data\\free\\\x83\x5crkg"},
  };
  for (const Case& c : cases) {
    // A refused path must come back empty, not with its old content.
    std::string path = "old";
    EXPECT_EQ(UserFilePath(path, c.mode, c.stage, c.a, c.b, c.c), c.ok) << c.mode << c.stage;
    EXPECT_EQ(path, c.path) << c.mode << c.stage;
  }
  // A mode without ranking files neither loads nor saves.
  cRankSet set;
  EXPECT_EQ(LoadUserFile(set, 3, "c01.", 0, 0, 0), 0);
  EXPECT_EQ(SaveUserFile(set, 3, "c01.", 0, 0, 0), 0);
  ExpectDefaultTables(set);
}

TEST_F(RankingFiles, PathOf260BytesIsRefusedWithAReportLine) {
  // "user_data\free\" (15) + name + "rkg" (3): 242 bytes of name make 260.
  const std::string longName = std::string(241, 'a') + ".";
  const std::string fits = std::string(240, 'a') + ".";
  std::string path;
  EXPECT_EQ(UserFilePath(path, 2, fits, 0, 0, 0), 1);
  EXPECT_EQ(path.size(), 259u);
  EXPECT_EQ(UserFilePath(path, 2, longName, 0, 0, 0), 0);
  EXPECT_NE(Report().find("aaa.rkg"), std::string::npos) << Report();
  cRankSet set;
  set.m_vTables[0].m_vEntries[0] = Entry(1, "old", 3);
  EXPECT_EQ(SaveUserFile(set, 2, longName, 0, 0, 0), 0);
  // Being refused counts as a failed load, so the old entry is replaced by the defaults.
  EXPECT_EQ(LoadUserFile(set, 2, longName, 0, 0, 0), 0);
  ExpectDefaultTables(set);
  // The folder must stay empty: no file under a shortened name either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path() / "user_data/free"),
                          std::filesystem::directory_iterator()),
            0);
}

TEST_F(RankingFiles, NothingIsWrittenWhileTheQuitFlagIsSet) {
  cRankSet set;
  // After a bounds error the data in memory may be wrong, and saving it would overwrite a good
  // ranking file.
  bQuit = 1;
  EXPECT_EQ(SaveUserFile(set, 1, "c01.", 0, 0, 0), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "user_data/challenge/c01.rkg"));
}

// Counts how often the second argument occurs in the list: -1 stands there three times. An empty
// list gives 0.
TEST(RankSet, CountValueCountsTheKey) {
  EXPECT_EQ(CountValue({-1, 3, -1, 0, -1}, -1), 3);
  EXPECT_EQ(CountValue({}, 0), 0);
}

}  // namespace
