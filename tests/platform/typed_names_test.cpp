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
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The argument as the program takes it, its text read as UTF-8 (the C locale).
std::string Taken(const std::string& typed) {
  const char* locale = getenv("LC_ALL");
  const std::string kept = locale ? locale : "";
  setenv("LC_ALL", "C", 1);
  const char* argv[] = {"game", typed.c_str()};
  std::vector<std::string> args;
  std::string error;
  const bool taken = plat::ArgumentsToCp932(2, argv, &args, &error);
  locale ? setenv("LC_ALL", kept.c_str(), 1) : unsetenv("LC_ALL");
  EXPECT_TRUE(taken) << error;
  return taken ? args[0] : "";
}

TEST(TypedNames, EitherFormOfACharacterShiftJisReadsBackAsAnotherFindsTheFile) {
  testing_support::TempDir dir;
  dir.ChangeInto();
  struct Twins {
    const char8_t* typed;  // no exact Shift-JIS form
    const char8_t* game;   // what its Shift-JIS form reads back as
  };
  const Twins twins[] = {
      {u8"\u301C", u8"\uFF5E"}, {u8"\u2016", u8"\u2225"}, {u8"\u2212", u8"\uFF0D"}, {u8"\u00A2", u8"\uFFE0"},
      {u8"\u00A3", u8"\uFFE1"}, {u8"\u00AC", u8"\uFFE2"}, {u8"\u2014", u8"\u2015"},
  };
  struct Case {
    std::string onDisk, typed;  // UTF-8; '/' between names on disk, '\\' typed
  };
  std::vector<Case> cases;
  for (const Twins& t : twins) {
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

}  // namespace
