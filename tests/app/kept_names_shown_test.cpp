// What a player sees of a file named with characters that have no exact
// Shift-JIS form: the game keeps such a name in its UTF-8 bytes, which also
// read as Shift-JIS ("a〜b" as "a縲彙", the 'b' taken into a pair), and shows it
// as it is listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/game_program.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The built program headless in the demo, its second stage file renamed to
// the name given (UTF-8): the free-play list's frame once it has faded in.
std::string FreePlayListShown(const std::string& name) {
  testing_support::TempDir dir;
  dir.ChangeInto();
  testing_support::WriteDemoPlayFolder();
  testing_support::WriteNoAskBootData();
  testing_support::TurnOffFrameRateText();
  fs::rename(fs::path("data") / "stg4" / "Stage2.stg4_000", fs::path("data") / "stg4" / name);
  // The title opens on its first entry; free play is the fourth.
  testing_support::WriteAll("steps.txt",
                            "wait scene title\n"
                            "press DOWN\npress DOWN\npress DOWN\npress Z\n"
                            "wait scene free\n"
                            "shot free.bmp\n");
  const testing_support::GameProgramResult run =
      testing_support::RunGameProgram({"-headless", "-script", "steps.txt", "-frames", "2000"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  return testing_support::ReadAll("free.bmp");
}

// A stage file named with 〜 ¢ £ ¬ —: the free-play list shows the frame of
// the same name in the characters their Shift-JIS forms read as (～ ￠ ￡ ￢
// ―), which the game's Gothic face draws with the same glyphs, and not that
// of another name.
TEST(KeptNamesShown, TheFreePlayListShowsAStageFileAsListed) {
  const std::string listed = FreePlayListShown(Utf8(u8"Stage\u301C\u00A2\u00A3\u00AC\u20142.stg4_000"));
  const std::string twins = FreePlayListShown(Utf8(u8"Stage\uFF5E\uFFE0\uFFE1\uFFE2\u20152.stg4_000"));
  const std::string other = FreePlayListShown(Utf8(u8"Stage\uFF5E\uFFE0\uFFE1\uFFE2\u20153.stg4_000"));
  ASSERT_GT(listed.size(), 640u * 480u * 3u);
  EXPECT_TRUE(listed == twins) << "the name is not shown as listed";
  EXPECT_FALSE(twins == other) << "the list shows no names";
}

}  // namespace
