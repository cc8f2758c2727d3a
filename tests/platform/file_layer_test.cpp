// The file layer: resolving CP932 game paths against the disk, listings,
// folders, attributes and saving through a temporary file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>
#include <fstream>

#include "platform/files/file.h"
#include "platform/files/file_faults.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

namespace {

// Names as the program holds them (CP932 bytes) and as they lie on disk (UTF-8).
#define HYO_SJIS "\x95\x5C"      // 表: second byte is a backslash
#define SO_SJIS "\x83\x5C"       // ソ: second byte is a backslash
#define FW_A_SJIS "\x82\x60"     // full-width Ａ
#define HYO_UTF8 "\xE8\xA1\xA8"
#define SO_UTF8 "\xE3\x82\xBD"
#define FW_A_LOWER_UTF8 "\xEF\xBD\x81"   // full-width ａ
#define WAVE_DASH_UTF8 "\xE3\x80\x9C"    // 〜: its CP932 form reads back as another character
#define WAVE_DASH_SJIS "\x81\x60"        // that form

class FileLayer : public ::testing::Test {
 protected:
  void SetUp() override { dir_.ChangeInto(); }
  void TearDown() override { plat::ClearFileFaults(); }
  fs::path At(const std::string& native) const { return dir_.path() / native; }
  void Put(const std::string& native, const std::string& bytes = "x") { WriteAll(At(native), bytes); }
  TempDir dir_;
};

// Names of a listing, in order.
std::vector<std::string> Names(const std::vector<plat::FolderEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.name);
  return out;
}

// Makes creating entries in a folder fail: by permission bits where they are
// enforced, else (running as root) by the layer's fault switch.
void MakeFolderRefuseCreation(const fs::path& folder) {
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  std::ofstream probe(folder / "probe");
  if (probe.is_open()) {
    probe.close();
    fs::remove(folder / "probe");
    plat::FileFaults faults;
    faults.failCreate = true;
    plat::SetFileFaults(faults);
  }
}

TEST_F(FileLayer, ResolvesGamePathsIgnoringCaseAndDoubleByteBackslashes) {
  Put("Data/Stage.stg4");
  Put(HYO_UTF8 "/" SO_UTF8 ".txt");
  Put("a.b/c.d/e");
  Put(FW_A_LOWER_UTF8 ".txt");
  Put("\xFF\xFE.bin");   // a raw-byte name: neither UTF-8 nor CP932
  Put(WAVE_DASH_UTF8 ".txt");
  struct Case {
    std::string game, native;
  } cases[] = {
      {"data\\STAGE.stg4", "Data/Stage.stg4"},
      {"DATA/stage.STG4", "Data/Stage.stg4"},
      {"data\\\\stage.stg4\\", "Data/Stage.stg4"},
      {HYO_SJIS "\\" SO_SJIS ".TXT", HYO_UTF8 "/" SO_UTF8 ".txt"},
      {"A.B\\C.D\\E", "a.b/c.d/e"},
      {FW_A_SJIS ".txt", FW_A_LOWER_UTF8 ".txt"},
      {"\xFF\xFE.bin", "\xFF\xFE.bin"},
      {"\xFF\xFE.BIN", "\xFF\xFE.bin"},
      {WAVE_DASH_UTF8 ".txt", WAVE_DASH_UTF8 ".txt"},
      {WAVE_DASH_SJIS ".txt", WAVE_DASH_UTF8 ".txt"},  // the game's 〜 reads back as U+FF5E
      // What is not on disk keeps its converted name below the part that is.
      {"data\\" HYO_SJIS "\\New.txt", "Data/" HYO_UTF8 "/New.txt"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::ToNativePath(c.game), c.native) << c.game;
  std::string absolute = dir_.str() + "\\DATA\\stage.stg4";
  EXPECT_EQ(plat::ToNativePath(absolute), dir_.str() + "/Data/Stage.stg4");
  EXPECT_TRUE(plat::IsAbsolutePath(absolute));
  EXPECT_FALSE(plat::IsAbsolutePath("\\data"));
}

TEST_F(FileLayer, FromNativePathKeepsRawBytesOfNamesWithoutExactCp932Form) {
  EXPECT_EQ(plat::FromNativePath("/x/" HYO_UTF8 "/a.txt"), "/x/" HYO_SJIS "/a.txt");
  EXPECT_EQ(plat::FromNativePath("\xFF/" WAVE_DASH_UTF8), "\xFF/" WAVE_DASH_UTF8);
}

// A typed path's names as a listing gives them; a '\\' after a raw name (whose
// last byte would pair with it) becomes '/'.
TEST_F(FileLayer, TypedPathsNameWhatListingsShow) {
  EXPECT_EQ(plat::TypedPathToGame("data\\" HYO_UTF8 "/a.txt"), "data\\" HYO_SJIS "/a.txt");
  EXPECT_EQ(plat::TypedPathToGame("data\\" WAVE_DASH_UTF8 "\\a\\" WAVE_DASH_UTF8),
            "data\\" WAVE_DASH_UTF8 "/a\\" WAVE_DASH_UTF8);
  Put(WAVE_DASH_UTF8 "/" HYO_UTF8 ".txt");
  EXPECT_EQ(plat::ToNativePath(plat::TypedPathToGame(WAVE_DASH_UTF8 "\\" HYO_UTF8 ".txt")),
            WAVE_DASH_UTF8 "/" HYO_UTF8 ".txt");
}

TEST_F(FileLayer, OpensFilesButNeverFoldersOrReadOnlyFilesForWriting) {
  Put("Bmp/Chara.bmp", "BM12");
  auto f = plat::OpenFile("bmp\\CHARA.BMP", plat::FileMode::Read);
  ASSERT_TRUE(f);
  char buf[8] = {};
  EXPECT_EQ(f->Read(buf, sizeof buf), 4u);
  EXPECT_EQ(std::string(buf), "BM12");
  EXPECT_EQ(f->Size(), 4);
  EXPECT_FALSE(plat::OpenFile("bmp", plat::FileMode::Read));
  EXPECT_FALSE(plat::OpenFile("missing.bin", plat::FileMode::Read));

  ASSERT_TRUE(plat::SetReadOnly("bmp\\chara.bmp", true));
  EXPECT_TRUE(plat::OpenFile("bmp\\chara.bmp", plat::FileMode::Read));
  EXPECT_FALSE(plat::OpenFile("bmp\\chara.bmp", plat::FileMode::Update));
  EXPECT_FALSE(plat::OpenFile("bmp\\chara.bmp", plat::FileMode::Create));
  EXPECT_EQ(ReadAll(At("Bmp/Chara.bmp")), "BM12");
}

// The position is counted along reads; seeks, writes and short reads at the
// end must leave it and the size where the stream is.
TEST_F(FileLayer, PositionAndSizeFollowReadsSeeksAndWrites) {
  Put("data.bin", "0123456789");
  auto f = plat::OpenFile("data.bin", plat::FileMode::Update);
  ASSERT_TRUE(f);
  char buf[16] = {};
  EXPECT_EQ(f->Tell(), 0);
  EXPECT_EQ(f->Read(buf, 3), 3u);
  EXPECT_EQ(f->Tell(), 3);
  EXPECT_EQ(f->Size(), 10);  // asking the size moves nothing
  EXPECT_EQ(f->Read(buf, 2), 2u);
  EXPECT_EQ(std::string(buf, 2), "34");
  EXPECT_TRUE(f->Seek(2, plat::SeekFrom::Current));
  EXPECT_EQ(f->Tell(), 7);
  EXPECT_EQ(f->Read(buf, 16), 3u);  // a short read at the end
  EXPECT_EQ(f->Tell(), 10);
  EXPECT_TRUE(f->Seek(-4, plat::SeekFrom::End));
  EXPECT_EQ(f->Read(buf, 1), 1u);
  EXPECT_EQ(buf[0], '6');
  EXPECT_EQ(f->Tell(), 7);
  EXPECT_TRUE(f->Seek(0, plat::SeekFrom::End));
  EXPECT_TRUE(f->Write("ab", 2));
  EXPECT_EQ(f->Tell(), 12);
  EXPECT_EQ(f->Size(), 12);  // written bytes count at once
  EXPECT_TRUE(f->Seek(8, plat::SeekFrom::Begin));
  EXPECT_EQ(f->Read(buf, 16), 4u);
  EXPECT_EQ(std::string(buf, 4), "89ab");
  EXPECT_EQ(f->Tell(), 12);
  EXPECT_TRUE(f->Close());
  EXPECT_EQ(f->Tell(), -1);
  EXPECT_EQ(ReadAll(At("data.bin")), "0123456789ab");
}

TEST_F(FileLayer, CachedListingFollowsChangesMadeThroughTheLayer) {
  Put("Save/Old.dat");
  EXPECT_EQ(plat::ToNativePath("save\\old.dat"), "Save/Old.dat");   // listing now cached
  auto f = plat::OpenFile("save\\Made.dat", plat::FileMode::Create);
  ASSERT_TRUE(f);
  f.reset();
  EXPECT_EQ(plat::ToNativePath("SAVE\\MADE.DAT"), "Save/Made.dat");
  ASSERT_TRUE(plat::RenameFile("save\\old.dat", "save\\Renamed.dat"));
  EXPECT_EQ(plat::ToNativePath("save\\RENAMED.dat"), "Save/Renamed.dat");
  EXPECT_FALSE(fs::exists(At("Save/Old.dat")));
  ASSERT_TRUE(plat::RemoveFile("save\\renamed.DAT"));
  EXPECT_EQ(plat::ToNativePath("save\\renamed.dat"), "Save/renamed.dat");
  ASSERT_TRUE(plat::MakeFolder("save\\Sub"));
  EXPECT_EQ(plat::ToNativePath("save\\SUB"), "Save/Sub");
  // A file another program made under the exact name is found at once.
  Put("Save/Outside.dat");
  EXPECT_EQ(plat::ToNativePath("save\\Outside.dat"), "Save/Outside.dat");
}

TEST_F(FileLayer, ListsFoldersSortedIgnoringCaseWithCp932Names) {
  for (const char* name : {"b.txt", "_x", "A.txt", HYO_UTF8 ".txt", "C.txt", "a\\b"}) Put(std::string("L/") + name);
  fs::create_directory(At("L/Sub"));
  fs::create_symlink("/", At("L/link"));
  std::vector<plat::FolderEntry> list;
  ASSERT_TRUE(plat::ListFolder("l", list));
  // Upper-cased order: '_' (0x5F) after the letters.
  // The name with a backslash inside cannot be addressed and is left out.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A.txt", "b.txt", "C.txt", "link", "Sub", "_x", HYO_SJIS ".txt"}));
  EXPECT_EQ(list[3].kind, plat::EntryKind::Link);
  EXPECT_EQ(list[4].kind, plat::EntryKind::Folder);
  EXPECT_EQ(list[0].kind, plat::EntryKind::File);
  EXPECT_FALSE(plat::ListFolder("l\\a.txt", list));
  EXPECT_FALSE(plat::ListFolder("missing", list));
}

TEST_F(FileLayer, ListingGivesEachEntrysLastWriteTime) {
  Put("T/a.rpl");
  Put("T/b.rpl");
  fs::create_symlink(At("T/a.rpl"), At("T/link.rpl"));
  fs::create_symlink(At("T/none"), At("T/dangling.rpl"));
  const auto setWritten = [&](const char* native, time_t sec, long nsec) {
    timespec times[2] = {{1000000000, 0}, {sec, nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, At(native).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  };
  setWritten("T/a.rpl", 1200000000, 123456789);
  setWritten("T/b.rpl", 1300000000, 0);
  setWritten("T/link.rpl", 1400000000, 0);   // the link's own time is not the file's
  std::vector<plat::FolderEntry> list;
  ASSERT_TRUE(plat::FindFiles("t\\*.RPL", list));
  ASSERT_EQ(Names(list), (std::vector<std::string>{"a.rpl", "b.rpl", "dangling.rpl", "link.rpl"}));
  constexpr uint64_t k1601 = 11644473600ull;
  EXPECT_EQ(list[0].lastWrite, (1200000000ull + k1601) * 10000000ull + 1234567);
  EXPECT_EQ(list[1].lastWrite, (1300000000ull + k1601) * 10000000ull);
  EXPECT_EQ(list[2].lastWrite, 0u);   // nothing to read
  EXPECT_EQ(list[3].lastWrite, list[0].lastWrite);
  // The same time as the entry's own information.
  plat::FileInfo info;
  ASSERT_TRUE(plat::GetFileInfo("t\\A.rpl", info));
  EXPECT_EQ(list[0].lastWrite, info.lastWrite);
}

TEST_F(FileLayer, FindsFilesByPatternIgnoringCase) {
  for (const char* name : {"x.STG4_988", "y.stg4", "w.txt", "ab.txt", HYO_UTF8 ".txt", "a.b.stg4_1"}) {
    Put(std::string("Stg/") + name);
  }
  fs::create_directory(At("Stg/z.stg4_dir"));
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"stg\\*.stg4*", {"a.b.stg4_1", "x.STG4_988", "y.stg4", "z.stg4_dir"}},
      {"STG\\?.TXT", {"w.txt", HYO_SJIS ".txt"}},   // a double-byte character is one character
      {"stg\\*", {"a.b.stg4_1", "ab.txt", "w.txt", "x.STG4_988", "y.stg4", "z.stg4_dir", HYO_SJIS ".txt"}},
      {"stg\\*.mid", {}},
  };
  for (const Case& c : cases) {
    std::vector<plat::FolderEntry> found;
    EXPECT_TRUE(plat::FindFiles(c.pattern, found)) << c.pattern;
    EXPECT_EQ(Names(found), c.names) << c.pattern;
  }
  std::vector<plat::FolderEntry> found;
  EXPECT_FALSE(plat::FindFiles("missing\\*", found));
}

TEST_F(FileLayer, FoldersAndFilesAreMadeRemovedAndRenamedAsGamesExpect) {
  EXPECT_TRUE(plat::MakeFolder("Dir"));
  EXPECT_FALSE(plat::MakeFolder("dir"));   // already there
  Put("Dir/a.txt");
  EXPECT_FALSE(plat::RemoveFolder("dir"));   // not empty
  EXPECT_FALSE(plat::RemoveFile("dir"));     // a folder is no file
  Put("b.txt", "b");
  EXPECT_FALSE(plat::RenameFile("b.txt", "dir\\A.TXT"));   // the new name exists
  EXPECT_EQ(ReadAll(At("Dir/a.txt")), "x");
  ASSERT_TRUE(plat::SetReadOnly("dir\\a.txt", true));
  EXPECT_FALSE(plat::RemoveFile("dir\\a.txt"));   // refused even for root
  EXPECT_TRUE(fs::exists(At("Dir/a.txt")));
  ASSERT_TRUE(plat::SetReadOnly("dir\\a.txt", false));
  EXPECT_TRUE(plat::RemoveFile("dir\\a.txt"));
  EXPECT_TRUE(plat::RemoveFolder("dir"));
  EXPECT_FALSE(fs::exists(At("Dir")));

  // Removing a link removes the link, never what it points to.
  Put("target.txt", "keep");
  fs::create_symlink(At("target.txt"), At("link.txt"));
  ASSERT_TRUE(plat::SetReadOnly("target.txt", true));
  EXPECT_TRUE(plat::RemoveFile("LINK.txt"));
  EXPECT_EQ(ReadAll(At("target.txt")), "keep");
}

TEST_F(FileLayer, ReportsAttributesTimesSpaceAndTheCurrentFolder) {
  Put("f.bin", "12345");
  utimbuf times{1000000000, 1200000000};
  ASSERT_EQ(::utime(At("f.bin").c_str(), &times), 0);
  plat::FileInfo info;
  ASSERT_TRUE(plat::GetFileInfo("F.BIN", info));
  EXPECT_FALSE(info.isFolder);
  EXPECT_FALSE(info.readOnly);
  EXPECT_EQ(info.size, 5);
  EXPECT_EQ(info.lastWrite, (1200000000ull + 11644473600ull) * 10000000ull);
  EXPECT_EQ(info.lastAccess, (1000000000ull + 11644473600ull) * 10000000ull);
  EXPECT_GT(info.creation, (1600000000ull + 11644473600ull) * 10000000ull);   // made by this test
  ASSERT_TRUE(plat::SetReadOnly("f.bin", true));
  ASSERT_TRUE(plat::GetFileInfo("f.bin", info));
  EXPECT_TRUE(info.readOnly);
  EXPECT_TRUE(plat::GetFileInfo(".", info) && info.isFolder);
  EXPECT_FALSE(plat::GetFileInfo("none", info));
  fs::create_symlink(At("none"), At("dangling"));
  EXPECT_FALSE(plat::GetFileInfo("dangling", info));

  int space = plat::GetFreeDiskSpace("");
  EXPECT_GT(space, 0);
  EXPECT_LE(space, 0x7FFFFFFF);
  EXPECT_EQ(plat::GetFreeDiskSpace("no\\such\\folder"), 0);

  fs::create_directory(At(HYO_UTF8));
  ASSERT_TRUE(plat::SetCurrentFolder(HYO_SJIS));
  EXPECT_EQ(plat::GetCurrentFolder(), plat::FromNativePath(dir_.str()) + "/" HYO_SJIS);
  EXPECT_FALSE(plat::SetCurrentFolder("missing"));
}

// --- Saving

class Saving : public FileLayer {
 protected:
  // Saves bytes to path through the layer; true when committed.
  static bool Save(const std::string& path, const std::string& bytes) {
    auto f = plat::BeginSave(path);
    if (!f) return false;
    if (!f->Write(bytes.data(), bytes.size())) return false;
    return f->Commit();
  }
  // The folder holds only the given names (no temporary file left behind).
  void ExpectOnly(const std::string& folder, std::vector<std::string> names) {
    std::vector<std::string> seen;
    for (const auto& e : fs::directory_iterator(At(folder))) seen.push_back(e.path().filename().string());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, names);
  }
};

TEST_F(Saving, ReplacesTheFileKeepingItsModes) {
  Put("User/Option.dat", "old");
  fs::permissions(At("User/Option.dat"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(Save("user\\option.dat", "new data"));
  EXPECT_EQ(ReadAll(At("User/Option.dat")), "new data");
  EXPECT_EQ(fs::status(At("User/Option.dat")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(Save("user\\New.dat", "made"));
  EXPECT_EQ(ReadAll(At("User/New.dat")), "made");
  ExpectOnly("User", {"New.dat", "Option.dat"});
}

TEST_F(Saving, AFailedWriteOrCloseKeepsTheOldFile) {
  struct Case {
    const char* what;
    plat::FileFaults faults;
  } cases[] = {
      {"full disk at the first write", {false, 0, false}},
      {"full disk part-way", {false, 3, false}},
      {"close fails", {false, -1, true}},
  };
  for (const Case& c : cases) {
    Put("Save.dat", "old");
    plat::SetFileFaults(c.faults);
    auto f = plat::BeginSave("save.dat");
    ASSERT_TRUE(f) << c.what;
    f->Write("ne", 2);
    f->Write("w!", 2);
    EXPECT_FALSE(f->Commit()) << c.what;
    EXPECT_FALSE(f->Commit()) << c.what;
    f.reset();
    plat::ClearFileFaults();
    EXPECT_EQ(ReadAll(At("Save.dat")), "old") << c.what;
    ExpectOnly(".", {"Save.dat"});
  }
}

// A save of the bytes the file already holds leaves the file itself in place
// (same inode, same time: nothing flushed or renamed), still tells a failed
// close, and a file that another name links to is replaced as always; the
// next save that changes a byte, or only the length, replaces it.
TEST_F(Saving, ASaveThatChangesNothingLeavesTheFileInPlace) {
  auto inode = [&](const char* name) {
    struct stat st {};
    return ::stat(At(name).c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  const std::string bytes(10000, 'a');  // longer than one comparison block
  Put("Save.dat", bytes);
  const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(At("Save.dat"), old);
  const ino_t kept = inode("Save.dat");
  ASSERT_TRUE(Save("save.dat", bytes));
  EXPECT_EQ(inode("Save.dat"), kept);
  EXPECT_EQ(fs::last_write_time(At("Save.dat")), old);
  ExpectOnly(".", {"Save.dat"});

  plat::FileFaults faults;
  faults.failClose = true;
  plat::SetFileFaults(faults);
  EXPECT_FALSE(Save("save.dat", bytes));
  plat::ClearFileFaults();
  EXPECT_EQ(inode("Save.dat"), kept);
  ExpectOnly(".", {"Save.dat"});

  for (const std::string& changed : {bytes.substr(0, 9999) + "b", bytes + "a"}) {
    const ino_t before = inode("Save.dat");
    ASSERT_TRUE(Save("save.dat", changed));
    EXPECT_EQ(ReadAll(At("Save.dat")), changed);
    EXPECT_NE(inode("Save.dat"), before);
  }

  fs::create_hard_link(At("Save.dat"), At("Twin.dat"));
  ASSERT_TRUE(Save("save.dat", ReadAll(At("Save.dat"))));
  EXPECT_NE(inode("Save.dat"), inode("Twin.dat"));
  ExpectOnly(".", {"Save.dat", "Twin.dat"});
}

TEST_F(Saving, AbandonedSaveKeepsTheOldFile) {
  Put("Save.dat", "old");
  {
    auto f = plat::BeginSave("save.dat");
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->Write("new", 3));
  }
  EXPECT_EQ(ReadAll(At("Save.dat")), "old");
  ExpectOnly(".", {"Save.dat"});
}

TEST_F(Saving, ReadOnlyFolderFailsAndKeepsTheOldFile) {
  Put("Locked/Save.dat", "old");
  MakeFolderRefuseCreation(At("Locked"));
  EXPECT_FALSE(Save("locked\\save.dat", "new"));
  EXPECT_FALSE(plat::MakeFolder("locked\\sub"));
  EXPECT_EQ(ReadAll(At("Locked/Save.dat")), "old");
  ExpectOnly("Locked", {"Save.dat"});
}

// The switch for one folder: that folder and what lies inside it cannot be
// created or saved (named in any case, made absolute or not); a sibling whose
// name merely begins the same, and the parent, can.
TEST_F(Saving, OneFolderRefusesCreationAndTheRestDoesNot) {
  Put("User/Rpl/Old.rpl", "old");
  Put("User/RplX/Keep.dat", "old");
  plat::FileFaults faults;
  faults.failCreateIn = "user\\rpl";
  plat::SetFileFaults(faults);
  const std::string absolute = At("User").string() + "/rpl/abs.rpl";
  for (const std::string& path : {std::string("user\\rpl\\new.rpl"), std::string("USER/RPL/new.rpl"), absolute}) {
    EXPECT_FALSE(Save(path, "new")) << path;
    EXPECT_FALSE(plat::OpenFile(path, plat::FileMode::Create)) << path;
  }
  EXPECT_FALSE(Save("user\\rpl\\old.rpl", "new"));
  EXPECT_FALSE(plat::MakeFolder("user\\rpl\\sub"));
  EXPECT_EQ(ReadAll(At("User/Rpl/Old.rpl")), "old");
  ExpectOnly("User/Rpl", {"Old.rpl"});

  EXPECT_TRUE(Save("user\\rplx\\keep.dat", "new"));
  EXPECT_TRUE(Save("user\\Free.dat", "made"));
  EXPECT_TRUE(plat::MakeFolder("user\\rpl2"));
  ExpectOnly("User", {"Free.dat", "Rpl", "RplX", "rpl2"});
}

// A save that keeps the old file under an aside name fails, and leaves the
// old file as it was, when the aside name cannot be given for any cause but
// the target's own absence: without hard links, the copy removed by another
// program (a cleaner of temporary files) just before its rename; an aside
// name in a folder that is not there, linked or copied. Only a target gone
// before the commit leaves nothing to keep: then the save writes.
TEST_F(Saving, AKeepingSaveFailsWhenTheOldFileCannotTakeItsAsideName) {
  const std::string old = "\xDC\x03old bytes";
  const struct {
    const char* what;
    bool noLinks;
    bool copyGone;      // the copy removed as the second aside name is asked for
    const char* aside;  // the aside names' folder and name
  } cases[] = {
      {"without hard links, the copy removed before its rename", true, true, "user\\option.dat.damaged"},
      {"without hard links, the aside name's folder missing", true, false, "user\\missing\\option.dat.damaged"},
      {"a link into a missing folder", false, false, "user\\missing\\option.dat.damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(At("User"));
    Put("User/Option.dat", old);
    Put("User/Option.dat.damaged", "an older one");  // the first aside name is taken
    plat::FileFaults faults;
    faults.refuseLinks = c.noLinks;
    plat::SetFileFaults(faults);
    auto f = plat::BeginSaveKeepingOld("user\\option.dat");
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->Write("new", 3));
    bool removed = false;
    const auto asideName = [&](int n) {
      if (n == 2 && c.copyGone)
        for (const auto& e : fs::directory_iterator(At("User")))
          if (e.path().filename().string().find(".saving-") != std::string::npos && ReadAll(e.path()) == old)
            removed = fs::remove(e.path());
      return c.aside + (n > 1 ? std::to_string(n) : std::string());
    };
    std::string oldFileAside = "unset";
    EXPECT_EQ(f->CommitKeepingOld(asideName, oldFileAside), plat::SaveFile::KeepingCommit::OldNotKept);
    EXPECT_EQ(oldFileAside, "");
    EXPECT_EQ(removed, c.copyGone);
    f.reset();
    plat::ClearFileFaults();
    EXPECT_EQ(ReadAll(At("User/Option.dat")), old);
    EXPECT_EQ(ReadAll(At("User/Option.dat.damaged")), "an older one");
    ExpectOnly("User", {"Option.dat", "Option.dat.damaged"});
  }

  fs::remove_all(At("User"));
  Put("User/Option.dat", old);
  auto f = plat::BeginSaveKeepingOld("user\\option.dat");
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->Write("new", 3));
  fs::remove(At("User/Option.dat"));
  std::string oldFileAside = "unset";
  EXPECT_EQ(f->CommitKeepingOld([](int n) { return "user\\option.dat.damaged" + std::to_string(n); }, oldFileAside),
            plat::SaveFile::KeepingCommit::Saved);
  EXPECT_EQ(oldFileAside, "");
  EXPECT_EQ(ReadAll(At("User/Option.dat")), "new");
  ExpectOnly("User", {"Option.dat"});
}

TEST_F(Saving, RefusesReadOnlyFilesFoldersAndMissingFolders) {
  Put("Replay.rpl", "old");
  ASSERT_TRUE(plat::SetReadOnly("replay.rpl", true));
  EXPECT_FALSE(plat::BeginSave("REPLAY.RPL"));
  EXPECT_EQ(ReadAll(At("Replay.rpl")), "old");
  fs::create_directory(At("Folder"));
  EXPECT_FALSE(plat::BeginSave("folder"));
  EXPECT_FALSE(plat::BeginSave("missing\\x.dat"));
  ExpectOnly(".", {"Folder", "Replay.rpl"});
}

}  // namespace
