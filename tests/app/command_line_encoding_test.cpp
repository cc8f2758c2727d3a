// The built program started from a shell as a person starts it: its
// arguments come in the locale's encoding (UTF-8, also in the C locale, as a
// terminal or a script writes them today) and the game reads them as its own
// Shift-JIS text. An argument that cannot be read so ends every kind of run
// with exit code 2 and is named on the error output; a headless or scripted
// run refuses a switch it does not know the same way, while a window run goes
// on past what it does not read. An empty or blank switch value, or an empty
// argument of a headless or scripted run, is refused the same way. A name
// whose Shift-JIS form would read back as another character finds its file.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/game_program.h"
#include "support/temp_dir.h"
#include "support/text_parts.h"
#include "support/whole_program.h"

namespace {

using testing_support::ReadAll;
using testing_support::RunGameProgram;

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The hexadecimal code point of a UTF-8 character, for a row's name.
std::string CodePointOf(const char8_t* utf8) {
  const auto* b = reinterpret_cast<const unsigned char*>(utf8);
  const unsigned code = b[0] < 0xE0 ? (b[0] & 0x1Fu) << 6 | (b[1] & 0x3Fu)
                                    : (b[0] & 0x0Fu) << 12 | (b[1] & 0x3Fu) << 6 | (b[2] & 0x3Fu);
  char text[8];
  std::snprintf(text, sizeof text, "%04X", code);
  return text;
}

// True when the bytes of the UTF-8 text would also read as Shift-JIS text.
bool ReadsAsShiftJis(const std::string& utf8) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == iconv_t(-1)) return false;
  std::string in = utf8, out(utf8.size() * 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  size_t left = in.size(), room = out.size();
  const bool read = iconv(cd, &src, &left, &dst, &room) != size_t(-1) && left == 0;
  iconv_close(cd);
  return read;
}

// The locales a run is started in: the C locale (LANG unset, as a build
// pipeline often runs) and C.UTF-8.
constexpr const char* kLocales[] = {"C", "C.UTF-8"};

// The program on SDL's dummy video driver: a window run's drawing-mode
// question, the first thing it asks in this folder, is answered at once by
// its Cancel (exit code 1), so that a window run that went on ends.
std::vector<std::pair<std::string, std::string>> Environment(const char* locale) {
  return {{"LC_ALL", locale},
          {"LANG", locale},
          {"LC_CTYPE", ""},
          {"DISPLAY", ""},
          {"WAYLAND_DISPLAY", ""},
          {"SDL_VIDEODRIVER", "dummy"},
          {"SDL_AUDIODRIVER", "dummy"}};
}

// What a run must end with: its exit code and a line of its error output.
struct Ending {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  std::string line;  // UTF-8
};

class CommandLineEncoding : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::WriteAll("steps.txt", "wait frames 10\n");
  }

  // In each locale, or in the C locale alone where the locale plays no part.
  static void ExpectEnds(const Ending& ending, bool everyLocale = true) {
    for (const char* locale : kLocales) {
      if (!everyLocale && locale != kLocales[0]) continue;
      SCOPED_TRACE(std::string(ending.name) + " in the locale " + locale);
      const auto result = RunGameProgram(ending.args, Environment(locale), 60);
      EXPECT_EQ(result.exitCode, ending.exitCode)
          << (result.exitCode == -1 ? "it ran until it was killed\n" : "") << result.errors;
      EXPECT_NE(result.errors.find(ending.line + "\n"), std::string::npos) << ending.line << "\n" << result.errors;
    }
  }

  testing_support::TempDir dir_;
};

// A stage name in UTF-8 is the game's Shift-JIS name: the error output tells
// it in UTF-8 again, the report in Shift-JIS.
TEST_F(CommandLineEncoding, AStageNameInUtf8IsToldRightOnTheErrorOutputAndInTheReport) {
  for (const char* locale : kLocales) {
    SCOPED_TRACE(locale);
    const auto result =
        RunGameProgram({"-headless", "-stage", Utf8(u8"data\\stg4\\ないステージ")}, Environment(locale), 60);
    EXPECT_EQ(result.exitCode, 2) << result.errors;
    EXPECT_NE(result.errors.find(Utf8(u8"the stage file data\\stg4\\ないステージ is not found\n")), std::string::npos)
        << result.errors;
    // な い ス テ ー ジ
    const std::string cp932 = "\x82\xC8\x82\xA2\x83\x58\x83\x65\x81\x5B\x83\x57";
    EXPECT_NE(ReadAll("Report_Game.txt").find("\r\nthe stage file data\\stg4\\" + cp932 + " is not found\r\n"),
              std::string::npos)
        << ReadAll("Report_Game.txt");
  }
}

TEST_F(CommandLineEncoding, AnArgumentThatDoesNotConvertEndsEveryRunWithTwoNamingIt) {
  const std::string latin1 = "data\\stg4\\caf\xE9.stg4";  // not UTF-8
  const std::string notUtf8 = "is not valid UTF-8";
  const std::string noForm = "has a character with no Shift-JIS form";
  const Ending endings[] = {
      {"headless, not UTF-8",
       {"-headless", "-stage", latin1},
       2,
       Utf8(u8"the command line's argument 3, \"data\\stg4\\caf\uFFFD.stg4\", ") + notUtf8},
      {"headless, an emoji",
       {"-headless", "-stage", Utf8(u8"data\\stg4\\\U0001F600.stg4")},
       2,
       Utf8(u8"the command line's argument 3, \"data\\stg4\\\U0001F600.stg4\", ") + noForm},
      {"a script in a window, an emoji",
       {"-script", Utf8(u8"\U0001F600.txt")},
       2,
       Utf8(u8"the command line's argument 2, \"\U0001F600.txt\", ") + noForm},
      {"a window run's stage file, not UTF-8",
       {"-editor", latin1},
       2,
       Utf8(u8"the command line's argument 2, \"data\\stg4\\caf\uFFFD.stg4\", ") + notUtf8},
      {"a window run's argument it does not read, an emoji",
       {Utf8(u8"\U0001F600")},
       2,
       Utf8(u8"the command line's argument 1, \"\U0001F600\", ") + noForm},
  };
  for (const Ending& ending : endings) ExpectEnds(ending);
}

TEST_F(CommandLineEncoding, AHeadlessOrScriptedRunRefusesASwitchItDoesNotKnow) {
  const std::string refused = ": a headless or scripted run has no such switch";
  const Ending endings[] = {
      {"headless", {"-headless", "-nosuchswitch"}, 2, "-nosuchswitch" + refused},
      {"headless, the switch before -headless",
       {"-nosuchswitch", "-headless", "-stage", "data\\stg4\\Stage1.stg4", "-frames", "60"},
       2,
       "-nosuchswitch" + refused},
      {"a script in a window", {"-script", "steps.txt", Utf8(u8"-ステージ")}, 2, Utf8(u8"-ステージ") + refused},
      // A window run reads "-editor" and its file only: it goes on to its
      // drawing-mode question (answered by its Cancel).
      {"a window run",
       {"-nosuchswitch"},
       1,
       Utf8(u8"Demo Quest: 描画モード 詳細な設定は環境設定ファイル「System.ini」で行って下さい。 (not shown: SDL's "
            u8"video driver \"dummy\" shows no window; answered \"ゲーム中止\")")},
  };
  for (const Ending& ending : endings) ExpectEnds(ending);
}

TEST_F(CommandLineEncoding, AnEmptyOrBlankArgumentIsRefusedNamingIt) {
  const std::string refused = ": a headless or scripted run has no such switch";
  const std::vector<std::string> headless = {"-headless", "-frames", "30"};
  auto with = [&](std::vector<std::string> args) {
    args.insert(args.begin(), headless.begin(), headless.end());
    return args;
  };
  const Ending endings[] = {
      {"an empty script", with({"-script", ""}), 2, "-script needs a file, not \"\""},
      {"an empty stage", with({"-stage", ""}), 2, "-stage needs a file, not \"\""},
      {"an empty replay", with({"-replay", ""}), 2, "-replay needs a file, not \"\""},
      {"an empty digest", with({"-digest", ""}), 2, "-digest needs a file, not \"\""},
      {"an empty key script", with({"-keys", ""}), 2, "-keys needs a file, not \"\""},
      // Else a player's run would start.
      {"an empty script in a window", {"-script", ""}, 2, "-script needs a file, not \"\""},
      {"a stage of a space", with({"-stage", " "}), 2, "-stage needs a file, not \" \""},
      {"a stage of a full-width space", with({"-stage", Utf8(u8"\u3000")}), 2,
       Utf8(u8"-stage needs a file, not \"\u3000\"")},
      {"an empty argument", with({""}), 2, "\"\"" + refused},
      {"an argument of a space", with({" "}), 2, "\" \"" + refused},
  };
  for (const Ending& ending : endings) ExpectEnds(ending, false);
}

// A name typed with 〜 as input methods type it (U+301C WAVE DASH, whose
// Shift-JIS form reads back as U+FF5E) plays the stage file named with it, or
// with the form the game's own names give; one that is not there is told as
// it was typed. (Every such character: tests/platform/typed_names_test.cpp.)
TEST_F(CommandLineEncoding, AStageNameTypedWithAWaveDashFindsItsFile) {
  namespace fs = std::filesystem;
  const fs::path folder = "data/stg4";
  const fs::path stage = folder / "Stage1.stg4_000";
  ASSERT_TRUE(fs::exists(stage));
  struct Case {
    std::string onDisk, typed;  // under data/stg4, UTF-8, '/' between names on disk, '\\' typed
  };
  const Case cases[] = {
      {Utf8(u8"s\u301C1.stg4"), Utf8(u8"s\u301C1.stg4")},
      {Utf8(u8"s\uFF5E1.stg4"), Utf8(u8"s\u301C1.stg4")},
      {Utf8(u8"f\u301C/s.stg4"), Utf8(u8"f\u301C\\s.stg4")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + " for the file " + c.onDisk);
    const fs::path file = folder / fs::path(c.onDisk);
    fs::create_directories(file.parent_path());
    fs::copy_file(stage, file);
    const auto result = RunGameProgram({"-headless", "-stage", "data\\stg4\\" + c.typed, "-frames", "30", "-digest",
                                        "digest.txt", "-digest-text", "-no-pixels"},
                                       Environment("C"), 60);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(ReadAll("digest.txt").find(" heroes=1 "), std::string::npos) << result.errors;
    fs::remove(file);
    fs::remove("digest.txt");
  }
  const auto missing = RunGameProgram({"-headless", "-stage", Utf8(u8"data\\stg4\\x\u301C1.stg4"), "-frames", "30"},
                                      Environment("C"), 60);
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.errors.find(Utf8(u8"the stage file data\\stg4\\x\u301C1.stg4 is not found\n")), std::string::npos)
      << missing.errors;
}

// Each character whose Shift-JIS form reads back as another, in names whose
// UTF-8 bytes also read as Shift-JIS text ("a〜b" as "a縲彙"): a name that
// names a file keeps its bytes and is told as typed, byte for byte, in a
// folder typed with '\\' too; its file is found and played, and a file it names
// is made under it. An argument that names no file is the game's Shift-JIS
// text: an unknown switch is told as the game reads it.
class TypedNamesOnTheCommandLine : public CommandLineEncoding,
                                   public ::testing::WithParamInterface<testing_support::ShiftJisTwin> {};

TEST_P(TypedNamesOnTheCommandLine, AreToldAndMadeAsTyped) {
  namespace fs = std::filesystem;
  const fs::path stage = "data/stg4/Stage1.stg4_000";
  ASSERT_TRUE(fs::exists(stage));
  const std::string c = Utf8(GetParam().typed), name = "a" + c + "b", folder = "f" + c + "b";
  const std::string typed = "data\\stg4\\" + folder + "\\" + name + ".stg4", digest = "d" + c + "b.txt";
  ASSERT_TRUE(ReadsAsShiftJis(typed));

  const auto missing = RunGameProgram({"-headless", "-stage", typed, "-frames", "30"}, Environment("C"), 60);
  EXPECT_EQ(missing.exitCode, 2) << missing.errors;
  EXPECT_NE(missing.errors.find("the stage file " + typed + " is not found\n"), std::string::npos) << missing.errors;

  fs::create_directories("data/stg4/" + folder);
  fs::copy_file(stage, "data/stg4/" + folder + "/" + name + ".stg4");
  const auto played = RunGameProgram(
      {"-headless", "-stage", typed, "-frames", "30", "-digest", digest, "-digest-text", "-no-pixels"},
      Environment("C"), 60);
  EXPECT_EQ(played.exitCode, 0) << played.errors;
  EXPECT_TRUE(fs::exists(digest)) << "the digest is not made under the name typed";
  EXPECT_NE(ReadAll(digest).find(" heroes=1 "), std::string::npos) << played.errors;

  const auto unknown = RunGameProgram({"-headless", "-" + name}, Environment("C"), 60);
  EXPECT_EQ(unknown.exitCode, 2) << unknown.errors;
  EXPECT_NE(unknown.errors.find("-a" + Utf8(GetParam().game) + "b: a headless or scripted run has no such switch\n"),
            std::string::npos)
      << unknown.errors;
}

INSTANTIATE_TEST_SUITE_P(Twins, TypedNamesOnTheCommandLine, ::testing::ValuesIn(testing_support::kShiftJisTwins),
                         [](const auto& info) { return "U" + CodePointOf(info.param.typed); });

}  // namespace
