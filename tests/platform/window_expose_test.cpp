// The game window uncovered, on an X server of the test's own without a
// window manager (nothing there keeps a covered window's pixels): the window
// thread's pass shows the last frame again though no new frame is handed
// over, and a dialog drawn over the frame comes back with it. Read from the
// server's screen, where the player sees them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog/dialog_backend.h"
#include "platform/dialog/dialog_box.h"
#include "platform/window/main_window.h"
#include "support/own_x_server.h"
#include "support/shown_window.h"
#include "support/x_input.h"

using namespace plat;

namespace {

constexpr uint32_t kFrame = 0x2040A0, kCover = 0xFF0000, kDialogFace = 0xF0F0F0;
const char* const kTitle = "expose";
constexpr uint32_t kWaitMs = 20000;  // a redraw on a loaded machine, at most

class WindowExpose : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Server().Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    ::setenv("DISPLAY", Server().Display().c_str(), 1);
    ClearDialogScripts();
    shown_ = std::make_unique<testing_support::ShownMainWindow>(kTitle);
    user_ = std::make_unique<testing_support::XInput>(Server().Display());
    ASSERT_TRUE(shown_->Ok()) << "no game window";
    ASSERT_TRUE(user_->Ok()) << "no connection to " << Server().Display();
  }
  // One server for the process: SDL keeps its connection to it from one test to the next.
  static testing_support::OwnXServer& Server() {
    static testing_support::OwnXServer server(800, 600);
    return server;
  }
  // The game window shown on the server with a plain frame; false when it is not.
  bool ShowTheFrame() {
    shown_->ShowPlainFrame(kFrame);
    return PumpUntil([&] { return user_->FindShown(kTitle, &window_) && ShowsTheFrame(); });
  }
  // Window thread passes until done, for at most kWaitMs.
  template <class Done>
  static bool PumpUntil(Done&& done) {
    for (const uint32_t start = SDL_GetTicks(); SDL_GetTicks() - start < kWaitMs; SDL_Delay(5)) {
      PumpWindowEvents();
      if (done()) return true;
    }
    return false;
  }
  // The game window as the server shows it: every pixel the frame's colour.
  bool ShowsTheFrame() {
    const std::vector<uint32_t> px = user_->Grab(window_);
    return !px.empty() && size_t(std::count(px.begin(), px.end(), kFrame)) == px.size();
  }
  std::unique_ptr<testing_support::ShownMainWindow> shown_;
  std::unique_ptr<testing_support::XInput> user_;
  testing_support::XInput::Shown window_{};
};

TEST_F(WindowExpose, TheLastFrameIsShownAgainWithoutANewOne) {
  ASSERT_TRUE(ShowTheFrame()) << "the frame was not shown";
  ASSERT_TRUE(user_->CoverAndUncover(window_, kCover));
  EXPECT_TRUE(PumpUntil([&] { return ShowsTheFrame(); })) << "the uncovered window was not drawn again";
}

// The exit question over the frame: once drawn, covered and uncovered; the
// passes that follow show the frame and the box as before, and never the
// frame alone (the box gone for a moment).
TEST_F(WindowExpose, ADialogOverTheFrameComesBackWithIt) {
  ASSERT_TRUE(ShowTheFrame()) << "the frame was not shown";
  UseImGuiDialogs();
  std::vector<uint32_t> drawn, last;
  bool covered = false, back = false, frameAlone = false;
  const uint32_t start = SDL_GetTicks();
  uint32_t since = 0;
  auto count = [](const std::vector<uint32_t>& px, uint32_t colour) { return std::count(px.begin(), px.end(), colour); };
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>&, int, int) {
    // The probe comes before each pass's present: the screen shows what was
    // presented before (the pass before, or the window's own answer to the uncover).
    const std::vector<uint32_t> now = user_->Grab(window_);
    if (!covered) {
      if (SDL_GetTicks() - start > kWaitMs) {
        EndDialog(dialog, IDNO);
        return;
      }
      // Drawn: the frame and the box's face, the same in two passes.
      if (count(now, kFrame) > 10000 && count(now, kDialogFace) > 5000 && now == last) {
        drawn = now;
        covered = user_->CoverAndUncover(window_, kCover);
        since = SDL_GetTicks();
        if (!covered) EndDialog(dialog, IDNO);
      }
      last = now;
      return;
    }
    back = now == drawn;
    frameAlone = frameAlone || (!back && count(now, kCover) == 0);
    if (back || SDL_GetTicks() - since > kWaitMs) EndDialog(dialog, IDNO);
  });
  EXPECT_EQ(MessageBox(shown_->Handle(), "終了しますか？", "終了確認", MB_YESNO), IDNO);
  SetDialogFrameProbe(nullptr);
  UseScriptedDialogs();
  ASSERT_TRUE(covered) << "the question was not drawn, or not covered";
  EXPECT_TRUE(back) << "the uncovered window did not show the frame and the question again";
  EXPECT_FALSE(frameAlone) << "the uncovered window showed the frame without the question";
}

}  // namespace
