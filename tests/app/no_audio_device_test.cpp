// The game started where no audio device can be opened plays on silent, and
// its report says why both for the sound effects and for the music, which
// share the one device: a "Sound : " line and a "Music : " line with the
// reason, each once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "support/game_program.h"
#include "support/temp_dir.h"
#include "support/text_parts.h"
#include "support/whole_program.h"

namespace {

using testing_support::Lines;
using testing_support::ReadAll;

TEST(NoAudioDevice, TheReportSaysWhyForSoundAndForMusic) {
  testing_support::TempDir dir;
  dir.ChangeInto();
  testing_support::WriteDemoPlayFolder();
  testing_support::WriteNoAskBootData();
  // A player's run on SDL's dummy video driver (a window nobody sees) and an
  // audio driver SDL does not have: no device opens. The device is opened on
  // a thread of its own; the run is closed by SIGTERM once the report tells
  // of the device.
  testing_support::GameProgram game(
      {}, "errors.txt",
      {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "no-such-driver"}});
  bool told = false;
  for (int i = 0; i < 3000 && !told && game.Running(); ++i) {  // 60 s at most on a loaded machine
    told = ReadAll("Report_Game.txt").find("\r\nSound : ") != std::string::npos;
    if (!told) ::usleep(20000);
  }
  ::kill(game.Pid(), SIGTERM);
  const auto result = game.Wait();
  ASSERT_TRUE(told) << result.errors;
  EXPECT_EQ(result.exitCode, 0) << result.errors;  // the game played on, and closed in order
  const std::string report = ReadAll("Report_Game.txt");
  const std::vector<std::string> lines = Lines(report);
  std::vector<std::string> sound;
  for (const std::string& line : lines)
    if (line.rfind("Sound : ", 0) == 0) sound.push_back(line);
  ASSERT_EQ(sound.size(), 1u) << report;
  EXPECT_NE(sound[0].find("no-such-driver"), std::string::npos) << sound[0];  // the driver not had
  // The music's line gives the same reason (a missing soundfont has a line of its own).
  const std::string music = "Music : " + sound[0].substr(8);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), music), 1) << report;
}

}  // namespace
