// The titles of the program's windows as a reader of WM_NAME (an older
// taskbar, a window manager that does not read _NET_WM_NAME) decodes them, on
// an X server of the test's own: the game window's, set at its making and
// changed later, and a question's in a window of its own.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/dialog/dialog_backend.h"
#include "platform/dialog/dialog_box.h"
#include "platform/window/main_window.h"
#include "support/managed_windows.h"
#include "support/own_x_server.h"
#include "support/shown_window.h"
#include "support/x_input.h"

using namespace plat;

namespace {

constexpr uint32_t kWaitMs = 20000;  // a window shown on a loaded machine, at most

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

class WindowName : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Server().Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    ::setenv("DISPLAY", Server().Display().c_str(), 1);
    ClearDialogScripts();
    user_ = std::make_unique<testing_support::XInput>(Server().Display());
    ASSERT_TRUE(user_->Ok()) << "no connection to " << Server().Display();
  }
  void TearDown() override {
    SetDialogFrameProbe(nullptr);
    UseScriptedDialogs();
  }
  // One server for the process: SDL keeps its connection to it from one test to the next.
  static testing_support::OwnXServer& Server() {
    static testing_support::OwnXServer server(800, 600);
    return server;
  }
  // WM_NAME of the shown window of the title (UTF-8), once shown; "(none shown)" else.
  std::string WmNameOf(const std::string& title) {
    testing_support::XInput::Shown window;
    for (const uint32_t start = SDL_GetTicks(); SDL_GetTicks() - start < kWaitMs; SDL_Delay(5)) {
      PumpWindowEvents();
      if (user_->FindShown(title, &window)) return testing_support::WmNameAsRead(*user_, window);
    }
    return "(none shown)";
  }
  std::unique_ptr<testing_support::XInput> user_;
};

TEST_F(WindowName, TheGameWindowsTitleReadsRightFromTheStartAndWhenItChanges) {
  testing_support::ShownMainWindow shown("ゲームの窓");
  ASSERT_TRUE(shown.Ok()) << "no game window";
  EXPECT_EQ(WmNameOf(Utf8(u8"ゲームの窓")), Utf8(u8"ゲームの窓"));
  SetWindowText(shown.Handle(), "二つ目の題名");
  EXPECT_EQ(WmNameOf(Utf8(u8"二つ目の題名")), Utf8(u8"二つ目の題名"));
  SetWindowText(shown.Handle(), "Latin only");
  EXPECT_EQ(WmNameOf("Latin only"), "Latin only");
}

// No game window (the start): the question gets a window of its own.
TEST_F(WindowName, AQuestionInAWindowOfItsOwnReadsRight) {
  UseImGuiDialogs();
  std::string name = "(not asked)";
  SetDialogFrameProbe([&](HWND dialog, const std::vector<uint32_t>&, int, int) {
    name = WmNameOf(Utf8(u8"二重起動"));
    EndDialog(dialog, IDNO);
  });
  EXPECT_EQ(MessageBox(nullptr, "既に起動しています。", "二重起動", MB_YESNO), IDNO);
  EXPECT_EQ(name, Utf8(u8"二重起動"));
}

}  // namespace
