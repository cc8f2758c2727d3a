// The game window uncovered while it is in the background, on an X server of
// the test's own without a window manager: nothing keeps the pixels of a
// covered window there, and the game, standing still while it has no focus,
// hands over no frame that would draw them. The focus taken from the first
// copy (as when the player clicks another program), a second copy started in
// the folder covers its title with its question and takes the focus;
// answered No, the question goes and gives the focus back to where it was:
// the first copy's window shows the title again, read from the server's
// screen, while the focus stays away from it. In each drawing mode.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/game_windows.h"

namespace {

using testing_support::GameProcess;
using testing_support::kGameTitle;
using testing_support::kGuard;
using testing_support::kSecondCopyTitle;
using testing_support::XInput;

struct Mode {
  const char* name;
  const char* direct3d;  // System.ini's choice: no drawing-mode question
};
const Mode kModes[] = {{"DirectDraw", "0"}, {"Direct3D", "1"}};

// The part of a grab of the window under the area (on the window as a whole).
std::vector<uint32_t> Under(const std::vector<uint32_t>& grab, const XInput::Shown& window, const XInput::Shown& area) {
  std::vector<uint32_t> part;
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x)
      part.push_back(grab[size_t(y - window.y) * size_t(window.width) + size_t(x - window.x)]);
  return part;
}

int Differ(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  int differ = 0;
  for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
  return differ;
}

class BackgroundRedraw : public testing_support::GameWindowTest, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string ini = testing_support::ReadAll("System.ini");
    const size_t at = ini.find("Direct3D=");
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, ini.find('\n', at) - at, std::string("Direct3D=") + GetParam().direct3d);
    testing_support::WriteAll("System.ini", ini);
    // The frame-rate text would move while the title stands still.
    testing_support::TurnOffFrameRateText();
  }
};

TEST_P(BackgroundRedraw, TheTitleComesBackWhenASecondCopysQuestionGoes) {
  GameProcess first(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown window;
  ASSERT_TRUE(WaitForGameWindow(first, true, &window)) << "the first copy did not start";
  // The title once faded in (its menu's cursor, an arrow of 110 pixels, is
  // drawn then; before, the window may stand black for a while), and the
  // same pixels in two grabs apart.
  std::vector<uint32_t> title;
  ASSERT_TRUE(first.WaitFor(kGuard, [&] {
    title = user_.Grab(window);
    const testing_support::GameScreen screen{title, window};
    return screen.Count(192, 240, 32, 32, testing_support::DemoYellow) >= 100 * screen.Scale() * screen.Scale();
  })) << "the title's menu did not show its cursor";
  ASSERT_TRUE(first.WaitFor(kGuard, [&] {
    const std::vector<uint32_t> last = title;
    ::usleep(300000);
    title = user_.Grab(window);
    return !title.empty() && title == last;
  })) << "the title did not stand still";

  ASSERT_TRUE(user_.FocusNone());
  GameProcess second(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown box{};
  ASSERT_TRUE(second.WaitFor(kGuard, [&] { return user_.FindShown(kSecondCopyTitle, &box); }))
      << "the second copy did not ask";
  ASSERT_TRUE(WaitForDrawnDialog(second, box, &box)) << "the question was not drawn";
  ASSERT_TRUE(box.x >= window.x && box.y >= window.y && box.x + box.width <= window.x + window.width &&
              box.y + box.height <= window.y + window.height)
      << "the question is not over the title";
  const std::vector<uint32_t> titleUnderBox = Under(title, window, box);
  ASSERT_NE(user_.Grab(box), titleUnderBox) << "the question does not cover the title";
  ASSERT_NE(user_.FocusedTitle(), kGameTitle) << "the first copy kept the focus";
  // No: Right moves the focus to it (seen on the question), Return answers.
  const std::vector<uint32_t> onYes = user_.Grab(box);
  ASSERT_TRUE(user_.Key("Right"));
  ASSERT_TRUE(second.WaitFor(kGuard, [&] { return user_.Grab(box) != onYes; })) << "Right did not move to No";
  ASSERT_TRUE(user_.Key("Return"));
  ASSERT_TRUE(second.WaitForEnd(kGuard)) << "No left the second copy running";
  EXPECT_EQ(second.ExitCode(), 1);

  // The title where the question was, while the first copy has no focus.
  std::vector<uint32_t> shown;
  const bool back = first.WaitFor(kGuard, [&] { return (shown = user_.Grab(box)) == titleUnderBox; });
  EXPECT_TRUE(back) << Differ(shown, titleUnderBox) << " of the " << titleUnderBox.size()
                    << " pixels where the question was are not the title's";
  shown = user_.Grab(window);
  EXPECT_TRUE(shown == title) << Differ(shown, title) << " pixels of the window are not the title's";
  EXPECT_NE(user_.FocusedTitle(), kGameTitle) << "the first copy got the focus back";

  ::kill(first.Pid(), SIGTERM);
  ASSERT_TRUE(first.WaitForEnd(kGuard));
  EXPECT_EQ(first.ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, BackgroundRedraw, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
