// The start's questions on a desktop with a window manager (openbox on an X
// server of the test's own), as a player and a taskbar see them: their titles
// as a reader of WM_NAME decodes them, the close box the manager gives every
// window acting (a Yes/No question declined, the drawing-mode dialog cancelled
// and told in the report as the player's cancel), and the keyboard's focus
// seen where Tab moves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/game_windows.h"
#include "support/managed_windows.h"
#include "support/own_window_manager.h"

namespace {

namespace fs = std::filesystem;
using testing_support::AskManagerToClose;
using testing_support::GameProcess;
using testing_support::kDialogFace;
using testing_support::kGameTitle;
using testing_support::kGameWidth;
using testing_support::kGuard;
using testing_support::kSecondCopyTitle;
using testing_support::ManagerAllows;
using testing_support::WmNameAsRead;
using testing_support::XInput;

// Window titles are UTF-8 (this file's narrow strings are the game's CP932).
const char* const kDataQuestion = reinterpret_cast<const char*>(u8"デフォルトデータ作成の確認");
const char* const kErrorBox = reinterpret_cast<const char*>(u8"エラー");

class ManagedQuestionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    if (!manager_.Installed()) GTEST_SKIP() << manager_.Why();
    ASSERT_TRUE(manager_.Running()) << manager_.Why();
    ASSERT_TRUE(user_.Ok()) << "no XTest on " << server_.Display();
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();  // asks for the drawing mode at every start
  }
  // Waits while the copy runs for a managed window of the title, the game
  // window (wide) or a dialog (narrower).
  bool WaitForWindow(GameProcess& copy, const std::string& title, bool game, XInput::Shown* found) {
    return copy.WaitFor(kGuard, [&] {
      for (const XInput::Shown& s : testing_support::ManagedWindows(user_))
        if (s.title == title && (s.width >= kGameWidth) == game) {
          *found = s;
          return true;
        }
      return false;
    });
  }
  // Waits for the dialog's window to be drawn (its body shows and holds
  // still), looked at where it is at each look: it has started and takes keys.
  bool WaitForDrawn(GameProcess& copy, XInput::Shown* dialog) {
    return copy.WaitFor(kGuard, [&] {
      for (const XInput::Shown& s : testing_support::ManagedWindows(user_))
        if (s.id == dialog->id) *dialog = s;
      return user_.DrawnAndStill(*dialog, kDialogFace);
    });
  }
  testing_support::OwnXServer server_{1280, 1024};
  testing_support::OwnWindowManager manager_{server_.Display()};
  testing_support::TempDir dir_;
  XInput user_{server_.Display()};
};

// A first start: the data\ question reads right in WM_NAME; its close box
// (which the manager offers every window) declines it as No does: data\ is
// not made, and the box that tells so (closed too: its OK) ends the start.
TEST_F(ManagedQuestionsTest, TheDataQuestionsCloseBoxDeclinesIt) {
  fs::remove_all("data");
  GameProcess game(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown question;
  ASSERT_TRUE(WaitForWindow(game, kDataQuestion, false, &question)) << "no data\\ question";
  ASSERT_TRUE(WaitForDrawn(game, &question)) << "the data\\ question was not drawn";
  EXPECT_EQ(WmNameAsRead(user_, question), kDataQuestion);
  ASSERT_TRUE(ManagerAllows(user_, question, "CLOSE")) << "the manager offers no close for the question";
  ASSERT_TRUE(AskManagerToClose(user_, question));
  XInput::Shown box;
  ASSERT_TRUE(WaitForWindow(game, kErrorBox, false, &box)) << "the close box did not decline the question";
  ASSERT_TRUE(WaitForDrawn(game, &box)) << "the error box was not drawn";
  EXPECT_EQ(WmNameAsRead(user_, box), kErrorBox);
  ASSERT_TRUE(AskManagerToClose(user_, box));
  ASSERT_TRUE(game.WaitForEnd(kGuard)) << "the error box's close did not end the start";
  EXPECT_EQ(game.ExitCode(), 1);
  EXPECT_FALSE(fs::exists("data"));
}

// The drawing-mode dialog's close box is its cancel (ゲーム中止): the start
// ends there, and the report says the player cancelled, not that the step failed.
TEST_F(ManagedQuestionsTest, TheDrawingModeDialogsCloseBoxIsToldAsThePlayersCancel) {
  GameProcess game(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown dialog;
  ASSERT_TRUE(WaitForWindow(game, kGameTitle, false, &dialog)) << "no drawing-mode dialog";
  ASSERT_TRUE(WaitForDrawn(game, &dialog)) << "the drawing-mode dialog was not drawn";
  ASSERT_TRUE(ManagerAllows(user_, dialog, "CLOSE")) << "the manager offers no close for the dialog";
  ASSERT_TRUE(AskManagerToClose(user_, dialog));
  ASSERT_TRUE(game.WaitForEnd(kGuard)) << "the close left the drawing-mode dialog open";
  const std::string report = testing_support::ReadAll("Report_Game.txt");
  EXPECT_NE(report.find("Startup: the player cancelled the drawing-mode dialog"), std::string::npos) << report;
  EXPECT_EQ(report.find("failed"), std::string::npos) << report;
}

// The second copy's question reads right in WM_NAME; its close box declines
// it as No does: the second copy ends, the first runs on.
TEST_F(ManagedQuestionsTest, TheSecondCopysQuestionIsNamedAndItsCloseBoxDeclinesIt) {
  testing_support::WriteNoAskBootData();
  GameProcess first(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown window;
  ASSERT_TRUE(WaitForWindow(first, kGameTitle, true, &window)) << "the first copy did not start";
  GameProcess second(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown question;
  ASSERT_TRUE(WaitForWindow(second, kSecondCopyTitle, false, &question)) << "the second copy did not ask";
  ASSERT_TRUE(WaitForDrawn(second, &question)) << "the question was not drawn";
  EXPECT_EQ(WmNameAsRead(user_, question), kSecondCopyTitle);
  ASSERT_TRUE(AskManagerToClose(user_, question));
  ASSERT_TRUE(second.WaitForEnd(kGuard)) << "the close box left the second copy asking";
  EXPECT_EQ(second.ExitCode(), 1);
  EXPECT_TRUE(first.Running()) << "the close box closed the first copy";
}

int Lightness(uint32_t c) { return int(((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10; }

// A control's place in the drawing-mode dialog's window (its client area) in
// pixels: dialog units of 7/4 pixels across and 3/2 down.
struct Place {
  const char* name;
  int left, top, width, height;
  bool Holds(int x, int y, int margin) const {
    const int x0 = left * 7 / 4, y0 = top * 3 / 2, x1 = (left + width) * 7 / 4, y1 = (top + height) * 3 / 2;
    return x >= x0 - margin && x < x1 + margin && y >= y0 - margin && y < y1 + margin;
  }
};

// The focus starts on the first control that takes it and Tab moves it along
// the others, back to the first: at each step the picture changes only at the
// control the focus left and the one it came to, and the one it came to gains
// dark dots (the focus frame), which the one it left loses.
TEST_F(ManagedQuestionsTest, TheFocusIsSeenWhereTabMovesIt) {
  const Place order[] = {
      {"Direct3D", 50, 22, 150, 12}, {"DirectDraw", 50, 40, 150, 12}, {"the check box", 12, 104, 198, 12},
      {"ゲーム開始", 24, 136, 80, 20}, {"ゲーム中止", 118, 136, 80, 20}, {"Direct3D", 50, 22, 150, 12},
  };
  GameProcess game(server_.Display(), testing_support::RunGameEntry);
  XInput::Shown dialog;
  ASSERT_TRUE(WaitForWindow(game, kGameTitle, false, &dialog)) << "no drawing-mode dialog";
  ASSERT_TRUE(WaitForDrawn(game, &dialog)) << "the drawing-mode dialog was not drawn";
  // The pointer away from the dialog: nothing there lights up under it.
  user_.MoveTo(0, 0);
  std::vector<uint32_t> before;
  ASSERT_TRUE(game.WaitFor(kGuard, [&] {
    before = user_.Grab(dialog);
    return user_.DrawnAndStill(dialog, kDialogFace) && user_.Grab(dialog) == before;
  }));
  auto darkIn = [&](const std::vector<uint32_t>& px, const Place& p) {
    int n = 0;
    for (int y = 0; y < dialog.height; ++y)
      for (int x = 0; x < dialog.width; ++x) n += p.Holds(x, y, 4) && Lightness(px[size_t(y) * size_t(dialog.width) + size_t(x)]) < 100;
    return n;
  };
  for (size_t step = 1; step < std::size(order); ++step) {
    const Place &from = order[step - 1], &to = order[step];
    SCOPED_TRACE(std::string("from ") + from.name + " to " + to.name);
    ASSERT_TRUE(user_.Key("Tab"));
    std::vector<uint32_t> after;
    const bool changed = game.WaitFor(kGuard / 3, [&] {
      after = user_.Grab(dialog);
      return after != before && user_.DrawnAndStill(dialog, kDialogFace) && user_.Grab(dialog) == after;
    });
    ASSERT_TRUE(changed) << "the picture did not change";
    int elsewhere = 0;
    for (int y = 0; y < dialog.height; ++y)
      for (int x = 0; x < dialog.width; ++x) {
        const size_t i = size_t(y) * size_t(dialog.width) + size_t(x);
        elsewhere += after[i] != before[i] && !from.Holds(x, y, 4) && !to.Holds(x, y, 4);
      }
    EXPECT_EQ(elsewhere, 0) << "pixels changed away from the two controls";
    EXPECT_GE(darkIn(after, to) - darkIn(before, to), 20) << "no focus frame came";
    EXPECT_GE(darkIn(before, from) - darkIn(after, from), 20) << "the focus frame stayed";
    before = after;
  }
  ASSERT_TRUE(user_.Key("Escape"));  // ゲーム中止: the start ends there
  EXPECT_TRUE(game.WaitForEnd(kGuard));
}

}  // namespace
