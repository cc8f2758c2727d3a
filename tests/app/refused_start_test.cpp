// A start the program refuses ends with exit code 1 in every mode it runs
// in: headless, headless with a script, and a script in a window. The box
// that tells why is on the error output, in UTF-8 as a terminal reads it,
// and a script's steps that never ran are not blamed for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/game_program.h"
#include "support/own_x_server.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

class RefusedStart : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::WriteNoAskBootData();
    WriteAll("steps.txt", "wait frames 10\n");
  }

  // Runs the game in each mode; each run must end with 1 and the box's text
  // (UTF-8) on the error output.
  void ExpectRefusedEverywhere(const std::string& box) {
    testing_support::OwnXServer server(640, 480);
    struct Mode {
      const char* name;
      std::vector<std::string> args;
      bool window;
    };
    const Mode modes[] = {
        {"headless", {"-headless"}, false},
        {"headless with a script", {"-headless", "-script", "steps.txt"}, false},
        {"a stage with a script", {"-headless", "-stage", "data\\stg4\\Stage1.stg4", "-script", "steps.txt"}, false},
        {"a script in a window", {"-script", "steps.txt"}, true},
    };
    for (const Mode& m : modes) {
      SCOPED_TRACE(m.name);
      if (m.window && server.Display().empty()) {
        ADD_FAILURE() << "no X server of its own (Xvfb)";
        continue;
      }
      const auto result = testing_support::RunGameProgram(
          m.args, {{"DISPLAY", m.window ? server.Display() : ""}, {"SDL_AUDIODRIVER", "dummy"}});
      EXPECT_EQ(result.exitCode, 1) << result.errors;
      EXPECT_NE(result.errors.find(box), std::string::npos) << result.errors;
      EXPECT_EQ(result.errors.find("script step"), std::string::npos) << result.errors;
    }
  }

  testing_support::TempDir dir_;
};

TEST_F(RefusedStart, ADamagedGameFileEndsEveryModeWithOne) {
  const std::string sound = ReadAll("data/database/Sound.dat");
  ASSERT_GT(sound.size(), 40u);
  WriteAll("data/database/Sound.dat", sound.substr(0, 40));
  ExpectRefusedEverywhere(Utf8(u8"data/database/Sound.dat の読み込みに失敗しました！\n"));
}

// Without data\ the start asks to make it from default\; a run nobody can
// answer takes no. The question is on the error output too.
TEST_F(RefusedStart, DataThatIsNotMadeEndsEveryModeWithOne) {
  fs::remove_all("data");
  ExpectRefusedEverywhere(
      Utf8(u8"データが存在しません！デフォルトデータを作成しますか？\n\n"
           u8"「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。\n"));
}

}  // namespace
