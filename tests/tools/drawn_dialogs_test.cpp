// The drawn dialogs of the start as a player sees them: the game in a real
// window on an X server of the test's own, the screen read back from that
// server, keys sent through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/startup/win_main.h"
#include "frontend/front_services.h"
#include "objects/world/object_services.h"
#include "stage/stage_services.h"
#include "support/game_windows.h"

namespace {

namespace fs = std::filesystem;
using testing_support::DemoYellow;
using testing_support::GameProcess;
using testing_support::GameScreen;
using testing_support::kGameTitle;
using testing_support::kGuard;
using testing_support::ReadAll;
using testing_support::XInput;

class DrawnDialogsTest : public testing_support::GameWindowTest {};

int Lightness(uint32_t c) { return int(((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10; }

// The directions (of 72 around the centre) in which no outline pixel lies
// between the radii: a whole circle has none.
int GapsInCircle(const std::vector<uint32_t>& px, int width, float cx, float cy, float inner, float outer) {
  int gaps = 0;
  for (int a = 0; a < 72; ++a) {
    const float angle = float(a) * 3.14159265f / 36.0f;
    bool outline = false;
    for (float r = inner; r <= outer && !outline; r += 0.25f) {
      const int x = int(std::lround(cx + r * std::cos(angle))), y = int(std::lround(cy + r * std::sin(angle)));
      outline = Lightness(px[size_t(y) * size_t(width) + size_t(x)]) < 215;
    }
    gaps += !outline;
  }
  return gaps;
}

// The drawing-mode dialog's two radio buttons: their circles have whole outlines.
TEST_F(DrawnDialogsTest, RadioButtonCirclesHaveWholeOutlines) {
  GameProcess game(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown dialog;
  ASSERT_TRUE(WaitForGameWindow(game, false, &dialog)) << "no drawing-mode dialog";
  ASSERT_TRUE(WaitForDrawnDialog(game, dialog, &dialog)) << "the drawing-mode dialog was not drawn";
  const std::vector<uint32_t> px = user_.Grab(dialog);
  ASSERT_EQ(px.size(), size_t(dialog.width) * size_t(dialog.height));
  // The buttons' places in the dialog (its window is the dialog's client area):
  // left 50 and tops 22 and 40 dialog units (7/4 and 3/2 pixels each); the
  // circle fills a square of the text's line height with its frame (19 pixels).
  const float box = 19, left = 50 * 7 / 4;
  for (int top : {22 * 3 / 2, 40 * 3 / 2}) {
    SCOPED_TRACE(top);
    const float cx = std::round(left + box / 2), cy = std::round(float(top) + box / 2);
    EXPECT_EQ(GapsInCircle(px, dialog.width, cx, cy, box / 2 - 2.5f, box / 2 + 2.0f), 0);
  }
  ASSERT_TRUE(user_.Key("Escape"));  // Cancel: the start ends there
  EXPECT_TRUE(game.WaitForEnd(kGuard));
}

// The share of pixels that differ between two grabs of the same window.
double Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size() || a.empty()) return 1;
  size_t n = 0;
  for (const uint32_t *p = a.data(), *q = b.data(), *end = p + a.size(); p != end; ++p, ++q) n += *p != *q;
  return double(n) / double(a.size());
}

// A drawn title bar that was not there before: the first row with a run of
// the active title bar's colour across the window's middle, 150 pixels or
// more, whose pixels were another colour before. Its left and right end.
struct TitleBar {
  int top = -1, left = 0, right = 0;
};
TitleBar FindNewTitleBar(const std::vector<uint32_t>& before, const std::vector<uint32_t>& px, int w, int h) {
  constexpr uint32_t kTitleBar = 0xD1D1D1;
  auto title = [&](int x, int y) {
    const size_t i = size_t(y) * size_t(w) + size_t(x);
    return px[i] == kTitleBar && before[i] != kTitleBar;
  };
  for (int y = 0; y < h; ++y) {
    if (!title(w / 2, y)) continue;
    int left = w / 2, right = w / 2;
    while (left > 0 && title(left - 1, y)) --left;
    while (right < w && title(right, y)) ++right;
    if (right - left >= 150) return {y, left, right};
  }
  return {};
}

// The text of a drawn box as read back: the box's place below its title bar,
// and its text's ink (dark pixels) between the title bar and the buttons.
struct BoxText {
  int left = 0, right = 0, top = 0, bottom = 0;  // the body, inside the borders
  int buttonTop = -1, buttonBottom = -1, buttonLeft = -1, buttonRight = -1;
  std::vector<std::pair<int, int>> ink;  // x, y in the window
};

BoxText ReadBox(const std::vector<uint32_t>& px, int w, int h, const TitleBar& bar) {
  constexpr uint32_t kBody = 0xF0F0F0;
  auto at = [&](int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; };
  auto blue = [&](int x, int y) {
    const uint32_t c = at(x, y);
    return int(c & 255) > int((c >> 16) & 255) + 60;
  };
  BoxText box;
  box.left = bar.left;
  box.right = bar.right;
  box.top = bar.top;
  // Down the title bar's middle (clear of the caption and the close box) to the body.
  while (box.top < h && at((bar.left + bar.right) / 2, box.top) != kBody) ++box.top;
  box.bottom = box.top;
  while (box.bottom < h && at(bar.left + 2, box.bottom) == kBody) ++box.bottom;
  // The button: the blue in the body (the focused button's face).
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      if (!blue(x, y)) continue;
      if (box.buttonTop < 0) box.buttonTop = y, box.buttonLeft = x, box.buttonRight = x + 1;
      box.buttonBottom = y + 1;
      box.buttonLeft = std::min(box.buttonLeft, x);
      box.buttonRight = std::max(box.buttonRight, x + 1);
    }
  if (box.buttonTop < 0) return box;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      const bool button =
          y >= box.buttonTop - 3 && y < box.buttonBottom + 3 && x >= box.buttonLeft - 3 && x < box.buttonRight + 3;
      if (!button && Lightness(at(x, y)) < 128) box.ink.push_back({x, y});
    }
  return box;
}


// The demo's title's ground is brown, the world map's sea blue.
bool SeaBlue(uint32_t c) { return (c & 255) >= (c >> 16 & 255) + 0x40; }

// The exit question (a Yes/No question: no cancel) is drawn without a close
// box, which would light up under the pointer and do nothing.
TEST_F(DrawnDialogsTest, ExitQuestionHasNoCloseBox) {
  testing_support::WriteNoAskBootData();
  GameProcess game(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown window;
  ASSERT_TRUE(WaitForGameWindow(game, true, &window));
  ASSERT_TRUE(testing_support::PointerInto(game, user_, &window, window.width / 2, window.height / 2));
  // From the title to the world map, each key sent once the screen shows the
  // game ready for it. A menu draws its cursor once its scene has faded in
  // (a key pressed before that goes by), and takes a button pressed anew only
  // after a frame without one.
  std::vector<uint32_t> shown;
  // Waits for atLeast of the game's pixels in the rectangle to pass the test.
  auto showing = [&](int left, int top, int width, int height, bool (*pass)(uint32_t), int atLeast) {
    return game.WaitFor(kGuard, [&] {
      shown = user_.Grab(window);
      const GameScreen screen{shown, window};
      return screen.Count(left, top, width, height, pass) >= atLeast * screen.Scale() * screen.Scale();
    });
  };
  // The title's cursor (an arrow of 110 pixels) before its first entry (new game).
  ASSERT_TRUE(showing(192, 240, 32, 32, DemoYellow, 100)) << "the title's menu did not show its cursor";
  ASSERT_TRUE(user_.Key("z", 30));
  // The story's slots, the cursor (42 pixels) on the first: Down moves it to
  // the second on a frame without Z, and Z starts the story there.
  ASSERT_TRUE(showing(160, 160, 16, 16, DemoYellow, 40)) << "Z on new game showed no slots";
  ASSERT_TRUE(user_.Key("Down"));
  ASSERT_TRUE(showing(160, 176, 16, 16, DemoYellow, 40)) << "Down did not move to the second slot";
  ASSERT_TRUE(user_.Key("z", 30));
  // The world map (its sea where the title has its ground) is the scene once
  // it shows: there a close asks first.
  ASSERT_TRUE(showing(8, 420, 142, 50, SeaBlue, 142 * 50 * 9 / 10)) << "Z on a slot did not lead to the world map";
  ASSERT_TRUE(user_.RequestClose());
  TitleBar bar;
  std::vector<uint32_t> asked;
  ASSERT_TRUE(game.WaitFor(kGuard, [&] {
    asked = user_.Grab(window);
    bar = FindNewTitleBar(shown, asked, window.width, window.height);
    return bar.top >= 0;
  })) << "no exit question";
  // Its drawing holds still (the map behind it may move a little).
  ASSERT_TRUE(game.WaitFor(kGuard, [&] {
    const std::vector<uint32_t> last = asked;
    ::usleep(150000);
    return Changed(last, asked = user_.Grab(window)) < 0.01;
  }));
  // The title bar's right end, where a close box would be: nothing dark there.
  int dark = 0;
  for (int y = bar.top + 1; y < bar.top + 18; ++y)
    for (int x = bar.right - 24; x < bar.right - 1; ++x)
      dark += Lightness(asked[size_t(y) * size_t(window.width) + size_t(x)]) < 100;
  EXPECT_EQ(dark, 0) << "a close box at the title bar's end";
  // No (Right moves to it, seen as the focused button's face moving; Return
  // answers): the question goes and the game goes on, asking again at the
  // next close.
  const BoxText question = ReadBox(asked, window.width, window.height, bar);
  ASSERT_GE(question.buttonTop, 0) << "no focused button";
  ASSERT_TRUE(user_.Key("Right"));
  ASSERT_TRUE(game.WaitFor(kGuard, [&] {
    const BoxText now = ReadBox(user_.Grab(window), window.width, window.height, bar);
    return now.buttonLeft != question.buttonLeft;
  })) << "Right did not move to No";
  ASSERT_TRUE(user_.Key("Return"));
  ASSERT_TRUE(game.WaitFor(kGuard, [&] {
    return FindNewTitleBar(shown, user_.Grab(window), window.width, window.height).top < 0;
  })) << "No left the question up";
  ASSERT_TRUE(user_.RequestClose());
  EXPECT_TRUE(game.WaitFor(kGuard, [&] {
    return FindNewTitleBar(shown, user_.Grab(window), window.width, window.height).top >= 0;
  })) << "No closed the game";
  ::kill(game.Pid(), SIGTERM);
  EXPECT_TRUE(game.WaitForEnd(kGuard));
}

// Boot.dat cannot be saved (the player made it read-only): the box that tells
// so comes once the drawing-mode dialog is gone, never over it; the game then starts.
TEST_F(DrawnDialogsTest, UnsavedChoiceIsToldAfterTheDrawingModeDialog) {
  fs::create_directories("user_data");
  // Version 988, the mode Direct3D, asking at every start.
  const char ask[] = "\xDC\x03\0\0\x02\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0";
  testing_support::WriteAll("user_data/Boot.dat", std::string(ask, sizeof ask - 1));
  fs::permissions("user_data/Boot.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  GameProcess game(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown dialog;
  ASSERT_TRUE(WaitForGameWindow(game, false, &dialog)) << "no drawing-mode dialog";
  ASSERT_TRUE(WaitForDrawnDialog(game, dialog, &dialog)) << "the drawing-mode dialog was not drawn";
  ASSERT_TRUE(testing_support::PointerOnDialog(game, user_, &dialog));
  ASSERT_TRUE(user_.Key("Return"));
  std::vector<XInput::Shown> shown;
  ASSERT_TRUE(game.WaitFor(kGuard, [&] {
    shown = user_.ShownWindows();
    for (const XInput::Shown& s : shown)
      if (s.title != kGameTitle) return true;
    return false;
  })) << "no box told that the choice was not saved";
  for (const XInput::Shown& s : shown) EXPECT_NE(s.title, kGameTitle) << "shown together with the box";
  const XInput::Shown box = *std::find_if(shown.begin(), shown.end(), [](const XInput::Shown& s) {
    return s.title != kGameTitle;
  });
  ASSERT_TRUE(WaitForDrawnDialog(game, box)) << "the box was not drawn";
  ASSERT_TRUE(user_.Key("Return"));  // OK
  EXPECT_TRUE(WaitForGameWindow(game, true)) << "the game did not start after the box";
  ::kill(game.Pid(), SIGTERM);
  EXPECT_TRUE(game.WaitForEnd(kGuard));
}

// Whether the text's last glyph, at the end of its lowest line, is a "！": the
// rightmost ink at the bottom of the text is a dot under a stroke, a glyph
// three pixels wide at most, clear on its left and with nothing on its right.
bool EndsWithExclamation(const BoxText& box) {
  if (box.ink.empty()) return false;
  auto inked = [&](int x0, int x1, int y0, int y1) {
    for (const auto& [x, y] : box.ink)
      if (x >= x0 && x <= x1 && y >= y0 && y <= y1) return true;
    return false;
  };
  int last = 0;
  for (const auto& [x, y] : box.ink) last = std::max(last, y);
  // The dot: the rightmost ink among the text's lowest rows (an underscore
  // reaches below the dot, another line's glyphs end above them).
  int right = -1, dot = -1;
  for (const auto& [x, y] : box.ink)
    if (y >= last - 6 && (x > right || (x == right && y > dot))) right = x, dot = y;
  // The glyph's height above its dot's row; the line above may reach into
  // the top rows of that with its descenders, beside the glyph.
  const int top = dot - 10, below = dot - 7;
  int left = right;
  while (left > right - 3 && inked(left - 1, left - 1, below, dot)) --left;
  if (right - left + 1 > 3 || inked(left - 2, left - 1, below, dot) || inked(right + 1, box.right, below, dot))
    return false;
  // Down the glyph's columns: the stroke, a clear gap, the dot at the bottom.
  std::vector<bool> rows;
  for (int y = top; y <= dot; ++y) rows.push_back(inked(left, right, y, y));
  const auto stroke = std::find(rows.begin(), rows.end(), true);
  const auto gap = std::find(stroke, rows.end(), false);
  const auto dotRows = std::find(gap, rows.end(), true);
  return dotRows != rows.end() && gap - stroke >= 4 && rows.end() - dotRows <= 3 &&
         std::find(dotRows, rows.end(), false) == rows.end();
}

// The game playing the demo's first stage, as the editor's test play starts it.
int PlayFirstStage() {
  InstallObjectServices();
  InstallStageServices();
  InstallFrontEndServices();
  const char* args[] = {"game", "-editor", "data\\stg4\\Stage1.stg4"};
  return AppMain(3, args);
}

// The replay-save failure box names the file it could not write (a play
// folder of a long name makes the line longer than any box) and ends
// "…の保存に失敗しました！". At scale 1 (the window narrower than the widest
// box) and 2, the box lies inside the window, its text inside the box: the
// text's ink keeps clear of the box's right edge and of its button's row, and
// the text's last glyph, at the end of its last line, is the "！".
// Each screen size is a game start of its own.
class DrawnBoxes : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(DrawnBoxes, TheReplaySaveFailureBoxShowsItsWholeText) {
  const auto [width, height] = GetParam();
  testing_support::OwnXServer server(width, height);
  if (server.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
  XInput user(server.Display());
  ASSERT_TRUE(user.Ok());
  testing_support::TempDir dir;
  dir.ChangeInto();
  const fs::path play = dir.path() / "a_play_folder_whose_long_name_makes_a_long_path";
  fs::create_directory(play);
  fs::current_path(play);
  testing_support::WriteDemoPlayFolder();
  testing_support::WriteNoAskBootData();
  testing_support::WriteAll("user_data/rpl4", "a file where the replays' folder belongs");

  GameProcess game(server.Display(), PlayFirstStage);
  XInput::Shown window;
  ASSERT_TRUE(game.WaitFor(kGuard, [&] { return user.FindShown(kGameTitle, &window); }));
  ASSERT_TRUE(testing_support::PointerInto(game, user, &window, window.width / 2, window.height / 2));
  const std::vector<uint32_t> before = user.Grab(window);
  // F1 held (each frame of play looks at it; the stage's start refuses it)
  // until the replay-save dialog shows, then let go.
  TitleBar offer;
  ASSERT_TRUE(user.Press("F1", true));
  const bool offered = game.WaitFor(kGuard, [&] {
    offer = FindNewTitleBar(before, user.Grab(window), window.width, window.height);
    return offer.top >= 0;
  });
  ASSERT_TRUE(user.Press("F1", false));
  ASSERT_TRUE(offered) << "F1 offered no replay save";
  ASSERT_TRUE(user.Key("Return"));  // saved as a cleared play: the save fails
  // The box in the dialog's place, once its drawing holds still.
  std::vector<uint32_t> shown = user.Grab(window), last;
  TitleBar bar;
  ASSERT_TRUE(game.WaitFor(kGuard, [&] {
    ::usleep(300000);
    last = shown;
    shown = user.Grab(window);
    bar = FindNewTitleBar(before, shown, window.width, window.height);
    return bar.top >= 0 && (bar.top != offer.top || bar.left != offer.left) && shown == last;
  })) << "no box";
  EXPECT_NE(ReadAll("Report_Game.txt").find("の保存に失敗しました！"), std::string::npos);
  const BoxText box = ReadBox(shown, window.width, window.height, bar);
  ASSERT_GE(box.buttonTop, 0) << "no button";
  EXPECT_LT(box.right, window.width) << "the box runs past the window";
  EXPECT_LT(box.bottom, window.height) << "the box runs past the window";
  ASSERT_FALSE(box.ink.empty());
  int right = 0, below = 0;
  for (const auto& [x, y] : box.ink) {
    right = std::max(right, x);
    below += y >= box.buttonTop - 3;
  }
  EXPECT_LT(right, box.right - 8) << "the text runs to the box's edge";
  EXPECT_EQ(below, 0) << "text in the button's row";
  EXPECT_TRUE(EndsWithExclamation(box)) << "the text's end is not shown";
  ASSERT_TRUE(user.Key("Return"));
  ::kill(game.Pid(), SIGTERM);
  EXPECT_TRUE(game.WaitForEnd(kGuard));
}

INSTANTIATE_TEST_SUITE_P(Screens, DrawnBoxes, ::testing::Values(std::pair{800, 600}, std::pair{1280, 1024}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// A damaged Boot.dat (cut inside its drawing mode) is refused: the dialog
// asks again, and the player's start keeps the choice in a new Boot.dat, the
// damaged one set aside next to it.
TEST_F(DrawnDialogsTest, ADamagedBootDatIsSetAsideWhenThePlayerStarts) {
  const std::string cut("\xDC\x03\0\0\x02\0\0\0\x01", 9);
  testing_support::WriteAll("user_data/Boot.dat", cut);
  GameProcess game(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown dialog;
  ASSERT_TRUE(WaitForGameWindow(game, false, &dialog)) << "no drawing-mode dialog";
  ASSERT_TRUE(WaitForDrawnDialog(game, dialog, &dialog)) << "the drawing-mode dialog was not drawn";
  ASSERT_TRUE(testing_support::PointerOnDialog(game, user_, &dialog));
  ASSERT_TRUE(user_.Key("Return"));  // Start, Direct3D chosen, asking again
  EXPECT_TRUE(WaitForGameWindow(game, true)) << "the game did not start";
  // Version 988, two blocks: Direct3D (1) and ask again (0); no strings.
  const std::string chosen("\xDC\x03\0\0\x02\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0", 20);
  EXPECT_EQ(testing_support::ReadAll("user_data/Boot.dat"), chosen);
  EXPECT_EQ(testing_support::ReadAll("user_data/Boot.dat.damaged"), cut);
  ::kill(game.Pid(), SIGTERM);
  EXPECT_TRUE(game.WaitForEnd(kGuard));
}

}  // namespace
