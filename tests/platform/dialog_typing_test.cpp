// Typing into the drawn dialogs with a keyboard: key events sent through an X
// server of the test's own reach the focused edit box in the order they were
// typed, taps shorter than a frame and keys typed while the dialog is still
// being set up included; Escape is the dialog's cancel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/dialog/dialog_backend.h"
#include "platform/dialog/file_dialog.h"
#include "support/kept_name.h"
#include "support/own_x_server.h"
#include "support/shown_window.h"
#include "support/temp_dir.h"
#include "support/x_input.h"

using namespace plat;

namespace {

class DialogTyping : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Server().Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    ::setenv("DISPLAY", Server().Display().c_str(), 1);
    dir_.ChangeInto();
    ClearDialogScripts();
  }
  void TearDown() override {
    SetDialogFrameProbe(nullptr);
    UseScriptedDialogs();
  }
  // The save chooser over a shown game window, proposing the name; the keys
  // are sent by `keys` from the dialog's first drawn pass.
  template <class Keys>
  BOOL Save(char (&path)[260], Keys keys, const std::string& proposed = "proposed") {
    testing_support::ShownMainWindow shown;
    if (!shown.Ok()) return -1;
    testing_support::XInput user(Server().Display());
    if (!user.Ok()) return -1;
    UseImGuiDialogs();
    bool sent = false;
    SetDialogFrameProbe([&](HWND, const std::vector<uint32_t>&, int, int) {
      if (!sent) keys(user);
      sent = true;
    });
    std::snprintf(path, sizeof path, "%s", proposed.c_str());
    OPENFILENAME ofn;
    ofn.hwndOwner = shown.Handle();
    ofn.lpstrFilter = "ReplayFile ( *.rpl4_988 )\0*.rpl4_988\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrDefExt = "rpl4_988";
    return GetSaveFileName(&ofn);
  }
  // One server for the process: SDL keeps its connection to it from one test to the next.
  static testing_support::OwnXServer& Server() {
    static testing_support::OwnXServer server(800, 600);
    return server;
  }
  testing_support::TempDir dir_;
};

TEST_F(DialogTyping, TheFileNameFieldTakesWhatIsTypedInOrder) {
  char path[260];
  // The proposed name is selected: the first letter replaces it; the
  // BackSpace tap takes 'c' back before 'd' comes; Return chooses.
  const BOOL chosen = Save(path, [](testing_support::XInput& user) {
    user.Type("abc", 5);
    user.Key("BackSpace");
    user.Type("d", 5);
    user.Key("Return");
  });
  ASSERT_NE(chosen, -1) << "no window on " << Server().Display();
  EXPECT_EQ(chosen, 1);
  EXPECT_STREQ(path, "abd.rpl4_988");
}

// A listed name ending in 〜 (U+301C) keeps its UTF-8 bytes, which read as
// Shift-JIS end in a lead byte with nothing to pair ("a縲?"). The name field
// shows it as listed, and typed after, it keeps its bytes: the path chosen
// names the file with it.
TEST_F(DialogTyping, ANameKeptInItsBytesKeepsThemWhenTypedAfter) {
  const std::string listed = testing_support::ListedKeptName(".", reinterpret_cast<const char*>(u8"a\u301C"));
  ASSERT_FALSE(HasFailure());
  char path[260];
  const BOOL chosen = Save(
      path,
      [](testing_support::XInput& user) {
        user.Key("End");
        user.Type("1", 5);
        user.Key("Return");
      },
      listed);
  ASSERT_NE(chosen, -1) << "no window on " << Server().Display();
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(std::string(path), listed + "1.rpl4_988");
}

TEST_F(DialogTyping, EscapeCancelsTheFileChooser) {
  char path[260];
  const BOOL chosen = Save(path, [](testing_support::XInput& user) {
    user.Type("abc", 5);
    user.Key("Escape");
  });
  ASSERT_NE(chosen, -1) << "no window on " << Server().Display();
  EXPECT_EQ(chosen, 0);
}

}  // namespace
