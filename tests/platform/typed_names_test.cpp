// Names typed on the command line find the files they name: a character whose
// Shift-JIS form reads back as another (U+301C WAVE DASH, what input methods
// type for 〜, reads back as U+FF5E) keeps its bytes, and the file layer finds
// a file named with either form from either.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/file.h"
#include "platform/text/arguments.h"
#include "platform/text/shown_text.h"
#include "support/temp_dir.h"
#include "support/text_parts.h"

namespace {

namespace fs = std::filesystem;

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The argument as the program takes a file's name, its text read as UTF-8 (the C locale).
std::string Taken(const std::string& typed) {
  const char* locale = getenv("LC_ALL");
  const std::string kept = locale ? locale : "";
  setenv("LC_ALL", "C", 1);
  const char* argv[] = {"game", typed.c_str()};
  std::vector<std::string> args;
  std::string error;
  const bool taken = plat::ArgumentsToUtf8(2, argv, &args, &error);
  locale ? setenv("LC_ALL", kept.c_str(), 1) : unsetenv("LC_ALL");
  EXPECT_TRUE(taken) << error;
  return taken ? plat::ArgumentToGame(args[0], true) : "";
}

TEST(TypedNames, EitherFormOfACharacterShiftJisReadsBackAsAnotherFindsTheFile) {
  testing_support::TempDir dir;
  dir.ChangeInto();
  struct Case {
    std::string onDisk, typed;  // UTF-8; '/' between names on disk, '\\' typed
  };
  std::vector<Case> cases;
  for (const testing_support::ShiftJisTwin& t : testing_support::kShiftJisTwins) {
    const std::string typed = Utf8(t.typed), game = Utf8(t.game);
    cases.push_back({"a" + typed + "1.txt", "a" + typed + "1.txt"});
    cases.push_back({"a" + typed + "1.txt", "a" + game + "1.txt"});
    cases.push_back({"a" + game + "1.txt", "a" + typed + "1.txt"});
    cases.push_back({"a" + game + "1.txt", "a" + game + "1.txt"});
  }
  // The two whose form reads back as ASCII (a backslash, a tilde): as typed.
  cases.push_back({Utf8(u8"a\u00A51.txt"), Utf8(u8"a\u00A51.txt")});
  cases.push_back({Utf8(u8"a\u203E1.txt"), Utf8(u8"a\u203E1.txt")});
  // In a folder's name, before a backslash.
  cases.push_back({Utf8(u8"f\u301C/a.txt"), Utf8(u8"f\u301C\\a.txt")});
  cases.push_back({Utf8(u8"f\u301C/a.txt"), Utf8(u8"f\uFF5E\\a.txt")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + " for the file " + c.onDisk);
    if (const fs::path folder = fs::path(c.onDisk).parent_path(); !folder.empty()) fs::create_directories(folder);
    testing_support::WriteAll(c.onDisk, "x");
    EXPECT_EQ(plat::ToNativePath(Taken(c.typed)), c.onDisk);
    fs::remove(c.onDisk);
  }
}

// A name kept in its bytes is told as it was typed or listed (or as it names
// a file on disk), though its bytes also read as Shift-JIS ("a〜b" as
// "a縲彙"), and a file made under a typed one takes it as typed; the game's own Shift-JIS text around it reads
// as Shift-JIS. An argument that names no file is the game's text.
TEST(TypedNames, KeptNamesAreToldAsTypedOrListedAndNameTheFilesMade) {
  testing_support::TempDir dir;
  dir.ChangeInto();
  for (const testing_support::ShiftJisTwin& t : testing_support::kShiftJisTwins) {
    const std::string c = Utf8(t.typed), sjis = t.sjis;
    SCOPED_TRACE(c);
    // In a folder typed with '\\', which the game path has as '/'.
    const std::string typed = "data\\f" + c + "b\\a" + c + "b.txt";
    EXPECT_EQ(plat::ShownGameText("[" + sjis + "] " + Taken(typed) + " [" + sjis + "]"),
              "[" + Utf8(t.game) + "] " + typed + " [" + Utf8(t.game) + "]");

    const std::string listed = "l" + c + "b.txt";
    testing_support::WriteAll(listed, "x");
    std::vector<plat::FolderEntry> entries;
    ASSERT_TRUE(plat::ListFolder(".", entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(plat::ShownGameText(entries[0].name + " " + sjis), listed + " " + Utf8(t.game));
    fs::remove(listed);

    // Raw bytes a stored file holds, once they have opened the file they
    // name, whether or not they also read as Shift-JIS.
    for (const std::string& stored : {"s" + c + "b.txt", "t" + c + "1.txt"}) {
      testing_support::WriteAll(stored, "x");
      EXPECT_TRUE(plat::OpenFile(stored, plat::FileMode::Read));
      EXPECT_EQ(plat::ShownGameText(stored), stored);
      fs::remove(stored);
    }

    const std::string made = "n" + c + "b.txt";
    EXPECT_EQ(plat::ToNativePath(Taken(made)), made);

    EXPECT_EQ(plat::ArgumentToGame("-a" + c + "b", false), "-a" + sjis + "b");
  }
}

}  // namespace
