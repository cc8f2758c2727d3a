// A run whose window nobody sees (headless, or on SDL's dummy or offscreen
// video driver) never had the player's window place: it leaves Window.dat as
// the player's last run in a real window left it, so that the next start in a
// window comes back at that place and size.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/game_program.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;

std::string I32(int32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

TEST(UnseenWindowPlace, ARunNobodySeesLeavesWindowDatAlone) {
  // Closed at 200% at (300, 200): the version, five blocks (x, y, client
  // width and height, not maximised), the record's end.
  const std::string place = I32(988) + I32(5) + I32(300) + I32(200) + I32(1280) + I32(960) + I32(0) + I32(0);
  const std::vector<std::pair<std::string, std::string>> unseen = {
      {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_AUDIODRIVER", "dummy"}};
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* videoDriver;  // null: left unset
  } cases[] = {
      {"a scripted run on the dummy driver", {"-script", "script.txt"}, "dummy"},
      {"a scripted run on the offscreen driver", {"-script", "script.txt"}, "offscreen"},
      {"a headless run", {"-headless", "-script", "script.txt"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    dir.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::WriteNoAskBootData();
    testing_support::WriteAll("user_data/Window.dat", place);
    testing_support::WriteAll("script.txt", "wait scene title\nwait frames 10\n");
    auto environment = unseen;
    environment.push_back({"SDL_VIDEODRIVER", c.videoDriver ? c.videoDriver : ""});
    const auto result = testing_support::RunGameProgram(c.args, environment, 60);
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(ReadAll("user_data/Window.dat"), place);
    // Nor was anything of the place written beside it.
    for (const auto& entry : fs::directory_iterator("user_data"))
      EXPECT_EQ(entry.path().filename().string().find("Window.dat."), std::string::npos) << entry.path();
  }
}

}  // namespace
