// Files and paths: taking paths apart, relative and full paths, existence,
// times, listings, numbered names and deleting folder trees.
#include "foundation/paths.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <cstring>
#include <filesystem>

#include "foundation/path_scan.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

namespace {

// Being a macro, it joins the literals beside it. Its escapes end at its own closing quote, so a
// letter such as b right after it is not read as another hex digit.
#define HYO "\x95\x5C"             // 表 in Shift-JIS: its second byte is a backslash
// The same character in UTF-8, as names on the disk have it. Tests create files with this form and
// pass HYO to the functions.
#define HYO_UTF8 "\xE8\xA1\xA8"

const std::string kLong = std::string(250, 'd') + "\\file.txt";   // 259 bytes: the limit is 259
// 251 + 1 + 8 = 260 bytes, one past the limit.
const std::string kTooLong = std::string(251, 'd') + "\\file.txt";

// Runs a buffer form on a copy of text in a kMaxPath buffer (longer texts in a bigger one).
template <typename F>
std::string InBuffer(const std::string& text, F form) {
  // The buffer forms get a bare pointer and no size, so the buffer must hold at least kMaxPath
  // bytes. kTooLong needs 261 with its terminator; the larger buffer lets a test see it refused
  // without writing outside.
  std::vector<char> buf(std::max<size_t>(kMaxPath, text.size() + 1));
  std::memcpy(buf.data(), text.c_str(), text.size() + 1);
  form(buf.data());
  return buf.data();
}

TEST(PathText, StripPathAndStripFileName) {
  struct Case {
    std::string path, stripPath, stripFileName;
  } cases[] = {
      {"data\\stg4\\a.stg4_988", "a.stg4_988", "data\\stg4\\"},
      {"bmp\\" HYO "x.bmp", HYO "x.bmp", "bmp\\"},   // 表 stays whole
      {"bmp\\" HYO, HYO, "bmp\\"},
      {"a\\b\\", "b\\", "a\\b\\"},                   // the last character is not examined
      {"/home/x/a.txt", "a.txt", "/home/x/"},
      {"name", "name", ""},
      {kTooLong, kTooLong, kTooLong},                 // never cut into another name
  };
  // Each case goes through the buffer form and the string form, which must agree.
  for (const Case& c : cases) {
    EXPECT_EQ(InBuffer(c.path, [](char* b) { StripPath(b); }), c.stripPath) << c.path;
    EXPECT_EQ(InBuffer(c.path, [](char* b) { StripFileName(b); }), c.stripFileName) << c.path;
    std::string s = c.path;
    StripPath(s);
    EXPECT_EQ(s, c.stripPath);
    s = c.path;
    StripFileName(s);
    EXPECT_EQ(s, c.stripFileName);
  }
}

// A path shown to the player has '/' for every separator; the backslash that
// is the second byte of a double-byte character stays.
TEST(PathText, ShownPathsSeparateWithSlashes) {
  EXPECT_EQ(ShownPath("user_data\\story\\Story02.dat"), "user_data/story/Story02.dat");
  EXPECT_EQ(ShownPath("bmp\\" HYO "\\" HYO ".bmp"), "bmp/" HYO "/" HYO ".bmp");
  EXPECT_EQ(ShownPath("/home/x/a.txt"), "/home/x/a.txt");
  EXPECT_EQ(ShownPath("a\\"), "a/");
}

// A null extension removes the old one, and a dot at the very end counts as an empty extension, so
// "x." becomes "x.ogg". A dot in a folder name is ignored. When nothing can be changed the result
// is 0, but the destination still receives a copy of the source.
TEST(PathText, ExtensionsAreLookedForInTheLastComponentOnly) {
  struct Case {
    std::string src;
    const char* ext;
    int result;
    std::string changed;
  } cases[] = {
      {"bgm\\song.MID", "mid", 1, "bgm\\song.mid"},
      {"a.b.c", nullptr, 1, "a.b"},
      {"a.b\\c", "txt", 0, "a.b\\c"},
      {"/home/u/.local/game/x", "txt", 0, "/home/u/.local/game/x"},
      {HYO ".stg4_988", "stg4", 1, HYO ".stg4"},
      {"x.", "ogg", 1, "x.ogg"},
      {kLong, "txtx", 0, kLong},   // the result would pass the limit: the copy stays
      {kLong, "tx", 1, std::string(250, 'd') + "\\file.tx"},
  };
  for (const Case& c : cases) {
    char dst[kMaxPath] = "junk";
    EXPECT_EQ(ChangeExt(dst, c.src.c_str(), c.ext), c.result) << c.src;
    EXPECT_EQ(std::string(dst), c.changed) << c.src;
    std::string s;
    EXPECT_EQ(ChangeExt(s, c.src, c.ext), c.result);
    EXPECT_EQ(s, c.changed);
  }
  char dst[kMaxPath] = "junk";
  // A source that is itself too long is not even copied: the destination keeps its old text,
  // unlike in the cases that return 0 above.
  EXPECT_EQ(ChangeExt(dst, kTooLong.c_str(), "x"), 0);
  EXPECT_STREQ(dst, "junk");

  std::string path = "data\\stg4\\a.stg4_988";
  EXPECT_EQ(StripExt(path), 1);
  EXPECT_EQ(path, "data\\stg4\\a");
  path = "a.b\\c";
  EXPECT_EQ(StripExt(path), 0);
  EXPECT_EQ(path, "a.b\\c");
  path = kTooLong + ".x";
  EXPECT_EQ(StripExt(path), 0);

  std::string ext = "old";
  EXPECT_EQ(GetExt(ext, "bgm\\" HYO ".ogg"), 1);
  EXPECT_EQ(ext, "ogg");
  // On failure the output keeps the extension found before.
  EXPECT_EQ(GetExt(ext, "a.b\\c"), 0);
  EXPECT_EQ(ext, "ogg");
  char buf[kMaxPath] = "rpl\\x.rpl4_988";
  // Source and destination are the same buffer, so the extension is moved to the front of the text
  // it is read from.
  EXPECT_EQ(GetExt(buf, buf), 1);
  EXPECT_STREQ(buf, "rpl4_988");
}

// The number goes before the extension. A name without an extension is refused, as is an extension
// of 32 characters, while 31 still work. After a refusal the destination is empty here.
TEST(PathText, MakeNumberedName) {
  struct Case {
    std::string src;
    int n, result;
    std::string name;
  } cases[] = {
      {"rpl\\x.rpl4_988", 3, 1, "rpl\\x (3).rpl4_988"},
      {"a.b\\x", 2, 0, ""},
      {"x." + std::string(31, 'e'), 999, 1, "x (999)." + std::string(31, 'e')},
      {"x." + std::string(32, 'e'), 2, 0, ""},
      {std::string(254, 'd') + ".x", 999, 0, ""},   // 262 bytes with " (999)"
  };
  for (const Case& c : cases) {
    char dst[kMaxPath] = "";
    EXPECT_EQ(MakeNumberedName(dst, c.src.c_str(), c.n), c.result) << c.src;
    EXPECT_EQ(std::string(dst), c.name) << c.src;
    std::string s;
    EXPECT_EQ(MakeNumberedName(s, c.src, c.n), c.result);
    EXPECT_EQ(s, c.name);
  }
}

// The working folder is the temporary one, so relative game paths resolve inside it. Put and
// Exists take names exactly as they are on the disk, while the functions under test get game paths
// with backslashes and any case.
class PathsOnDisk : public ::testing::Test {
 protected:
  void SetUp() override { dir_.ChangeInto(); }
  void Put(const std::string& native, const std::string& bytes = "x") { WriteAll(dir_.path() / native, bytes); }
  // symlink_status looks at the link itself, so a link counts as existing whatever its target is.
  bool Exists(const std::string& native) const { return fs::exists(fs::symlink_status(dir_.path() / native)); }
  TempDir dir_;
};

TEST_F(PathsOnDisk, FullAndRelativePaths) {
  const std::string cwd = dir_.str();   // ASCII, so the game path is the same
  const std::string parent = dir_.path().parent_path().string();
  struct Full {
    std::string path;
    int result;
    std::string full;
  } full[] = {
      {"data\\x.stg4", 1, cwd + "/data/x.stg4"},
      {".\\a\\..\\b\\", 1, cwd + "/b/"},
      {"..\\" HYO, 1, parent + "/" HYO},
      {"/abs\\olute", 1, "/abs\\olute"},
      {kTooLong, 0, kTooLong},
      {std::string(258, 'x'), 0, std::string(258, 'x')},   // the full path would pass the limit
  };
  // A relative path is resolved and gets slashes, but one that is already full stays as it is,
  // backslash included. On failure the text is unchanged: 258 bytes fit alone but not with the
  // folder in front.
  for (const Full& c : full) {
    std::string s = c.path;
    EXPECT_EQ(ToFullPath(s), c.result) << c.path;
    EXPECT_EQ(s, c.full) << c.path;
  }

  std::string upperCwd = cwd;
  // toupper is undefined for negative values, which a plain char can have, hence the cast to
  // unsigned char.
  for (char& ch : upperCwd) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  struct Rel {
    std::string path;
    int stripDot, result;
    std::string rel;
  } rel[] = {
      {cwd + "\\data\\x.stg4", 1, 1, "data\\x.stg4"},
      {cwd + "/data/x.stg4", 0, 1, ".\\data\\x.stg4"},
      {upperCwd + "\\Data", 1, 1, "Data"},        // compared ignoring case, as resolved
      {parent + "/other/" HYO, 1, 1, "..\\other\\" HYO},
      {parent, 0, 1, ".."},
      {cwd + "/", 1, 1, "."},
      {"data\\x", 0, 1, "data\\x"},               // already relative
      {"/" + kTooLong, 1, 0, "/" + kTooLong},
  };
  // Results are written with backslashes. Without stripDot, a path below the working folder starts
  // with ".\"; ".." and a path that was relative already gain nothing. The folder itself becomes
  // ".", even with stripDot.
  for (const Rel& c : rel) {
    std::string s = c.path;
    EXPECT_EQ(ToRelativePath(s, c.stripDot), c.result) << c.path;
    EXPECT_EQ(s, c.rel) << c.path;
  }
  // There and back in one buffer must give the starting text again.
  char buf[kMaxPath] = "stage\\a.stg4_988";
  ASSERT_EQ(ToFullPath(buf), 1);
  ASSERT_EQ(ToRelativePath(buf, 1), 1);
  EXPECT_STREQ(buf, "stage\\a.stg4_988");
}

TEST_F(PathsOnDisk, ExistenceAndTimes) {
  Put("Data/Stage.stg4_988");
  EXPECT_TRUE(FileExists("data\\STAGE.stg4_988"));
  EXPECT_TRUE(FileExists("DATA"));
  EXPECT_FALSE(FileExists("data\\none"));
  EXPECT_FALSE(FileExists(""));

  // utimbuf holds the access time first, then the modification time.
  utimbuf times{1000000000, 1200000000};
  ASSERT_EQ(::utime((dir_.path() / "Data/Stage.stg4_988").c_str(), &times), 0);
  plat::FileTime created = 0, accessed = 0, written = 0;
  ASSERT_EQ(GetFileTimes("data\\stage.STG4_988", &created, &accessed, &written), 1);
  // File times count units of 100 nanoseconds from 1601. 11644473600 is the number of seconds from
  // then to 1970, and a second has 10000000 units.
  EXPECT_EQ(written, (1200000000ull + 11644473600ull) * 10000000ull);
  EXPECT_EQ(accessed, (1000000000ull + 11644473600ull) * 10000000ull);
  // utime cannot set a creation time, so only a value other than 0 is expected.
  EXPECT_NE(created, 0u);
  // A null pointer means that this time is not wanted.
  EXPECT_EQ(GetFileTimes("data\\stage.stg4_988", nullptr, nullptr, &written), 1);
  EXPECT_EQ(GetFileTimes("data", &created, &accessed, &written), 0);   // a folder is no file
  EXPECT_EQ(GetFileTimes("data\\none", &created, &accessed, &written), 0);
}

TEST_F(PathsOnDisk, ListFilesAppendsFolderAndNameInListingOrder) {
  for (const char* n : {"b.stg4_988", "A.STG4_988", "c.txt", "x.stg4"}) Put(std::string("Data/Stg4/") + n);
  fs::create_directory(dir_.path() / "Data/Stg4/d.stg4_dir");
  Put(HYO_UTF8 "/z.stg4");
  std::vector<std::string> list{"kept"};
  EXPECT_EQ(ListFiles(list, "data\\stg4\\", "stg4*"), 1);
  // New entries follow what the list held, sorted without regard to case, and a matching folder is
  // listed too. The folder part is the caller's text, data\stg4\, not the disk's Data/Stg4.
  EXPECT_EQ(list, (std::vector<std::string>{"kept", "data\\stg4\\A.STG4_988", "data\\stg4\\b.stg4_988",
                                            "data\\stg4\\d.stg4_dir", "data\\stg4\\x.stg4"}));
  list.clear();
  EXPECT_EQ(ListFiles(list, "data/stg4", "txt"), 1);   // a backslash is added
  EXPECT_EQ(list, (std::vector<std::string>{"data/stg4\\c.txt"}));
  list.clear();
  EXPECT_EQ(ListFiles(list, HYO, "stg4"), 1);   // 表 ends in 0x5C but is no separator
  EXPECT_EQ(list, (std::vector<std::string>{HYO "\\z.stg4"}));

  // No match and a missing folder both return 0 and leave the list alone.
  list = {"kept"};
  EXPECT_EQ(ListFiles(list, "data\\stg4", "rpl4*"), 0);
  EXPECT_EQ(ListFiles(list, "missing", "*"), 0);
  EXPECT_EQ(list, (std::vector<std::string>{"kept"}));
}

// Only three digits after the underscore count, so 990 wins although st.stg4_9999 exists, and x99
// is passed over.
TEST_F(PathsOnDisk, FindLastNumberedTakesTheHighestExistingNumber) {
  for (const char* n : {"st.stg4_003", "ST.STG4_990", "st.stg4_988", "st.stg4_9999", "st.stg4_x99", "plain_005"}) {
    Put(std::string("Data/") + n);
  }
  std::string found = "old";
  EXPECT_EQ(FindLastNumbered(found, "data\\st.stg4_988", "stg4"), 1);
  // The disk has ST.STG4_990; the result keeps the caller's spelling and takes only the number
  // from the file found.
  EXPECT_EQ(found, "data\\st.stg4_990");
  // The path's own extension is replaced by the one given, so st.other finds the same files.
  EXPECT_EQ(FindLastNumbered(found, "data\\st.other", "stg4"), 1);
  EXPECT_EQ(found, "data\\st.stg4_990");
  EXPECT_EQ(FindLastNumbered(found, "data\\plain", "stg4"), 1);   // no extension: the path itself
  EXPECT_EQ(found, "data\\plain_005");
  char buf[kMaxPath] = "data\\st.stg4";
  EXPECT_EQ(FindLastNumbered(buf, buf, "stg4"), 1);   // in place
  EXPECT_STREQ(buf, "data\\st.stg4_990");

  found = "old";
  EXPECT_EQ(FindLastNumbered(found, "data\\none.stg4", "stg4"), 0);
  EXPECT_EQ(FindLastNumbered(found, "data.d\\st", "stg4"), 0);   // the folder's dot is no extension
  EXPECT_EQ(found, "old");
}

TEST_F(PathsOnDisk, DeleteFolderRemovesTheTree) {
  Put("Tree/a.txt");
  Put("Tree/Sub/Deeper/b.txt");
  Put("Tree/" HYO_UTF8 "/c.txt");
  fs::create_directory(dir_.path() / "Tree/Empty");
  EXPECT_EQ(DeleteFolder("tree"), 1);
  EXPECT_FALSE(Exists("Tree"));
  fs::create_directory(dir_.path() / "Tree2");
  // Case does not matter and a separator at the end is accepted.
  EXPECT_EQ(DeleteFolder("TREE2\\"), 1);
  EXPECT_FALSE(Exists("Tree2"));
}

// Deleting is not undone on failure: folder a is already gone when the read-only file stops the
// work, and Tree stays with what is left.
TEST_F(PathsOnDisk, DeleteFolderStopsAtAReadOnlyFile) {
  Put("Tree/a/1.txt");
  Put("Tree/b/locked.txt", "keep");
  ASSERT_TRUE(plat::SetReadOnly("tree\\b\\locked.txt", true));
  EXPECT_EQ(DeleteFolder("tree"), 0);
  EXPECT_FALSE(Exists("Tree/a"));   // deleted before the stop
  EXPECT_EQ(ReadAll(dir_.path() / "Tree/b/locked.txt"), "keep");
  EXPECT_TRUE(Exists("Tree"));
}

TEST_F(PathsOnDisk, DeleteFolderNeverFollowsLinks) {
  Put("Outside/keep.txt", "keep");
  Put("Tree/x.txt");
  fs::create_directory_symlink(dir_.path() / "Outside", dir_.path() / "Tree/dirlink");
  fs::create_symlink(dir_.path() / "Outside/keep.txt", dir_.path() / "Tree/filelink");
  fs::create_directory_symlink(dir_.path() / "Outside", dir_.path() / "Link");
  EXPECT_EQ(DeleteFolder("link"), 0);   // the folder given is itself a link
  // Links inside the tree are removed as links, so the tree can go completely while the folder and
  // file they point to stay.
  EXPECT_EQ(DeleteFolder("tree"), 1);
  EXPECT_FALSE(Exists("Tree"));
  EXPECT_EQ(ReadAll(dir_.path() / "Outside/keep.txt"), "keep");
  EXPECT_TRUE(Exists("Link"));
}

TEST_F(PathsOnDisk, DeleteFolderRefusesRootsDotsAndNonFolders) {
  Put("Sub/keep.txt");
  Put("file.txt");
  // "sub\.." names the working folder and "sub\." names Sub itself. Both are refused by their last
  // component, so neither can delete the files checked below.
  for (const char* path : {"", "/", "\\", ".", "..", ".\\", "sub\\..", "sub\\.", "file.txt", "missing"}) {
    EXPECT_EQ(DeleteFolder(path), 0) << path;
  }
  EXPECT_EQ(DeleteFolder(nullptr), 0);
  EXPECT_EQ(DeleteFolder(kTooLong.c_str()), 0);
  EXPECT_TRUE(Exists("Sub/keep.txt"));
  EXPECT_TRUE(Exists("file.txt"));
}

}  // namespace
