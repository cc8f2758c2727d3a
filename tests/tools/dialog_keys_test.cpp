// The game's dialogs answered by a user at the keyboard: the demo's first
// stage is played to its clear in a real window on an X server of the test's
// own (the script walks it), and the dialogs that open are answered with key
// events and a close request sent through that server, not by script steps.
// Each still point of the script writes a frame file from the dialog's loop,
// which tells the test the dialog is open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <X11/Xlib.h>

#include "support/demo_scripts.h"
#include "support/game_process.h"
#include "support/own_x_server.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "support/x_error_trap.h"
#include "support/x_input.h"

namespace {

namespace fs = std::filesystem;

// The first stage to its clear.
const std::string kWalkToTheClear = std::string("wait scene title\nwait frames 1\n") +
                                   testing_support::kNewStoryIntoTheFirstStage +
                                   testing_support::kFirstStageToItsClear;

// Then four dialogs: three replay-save dialogs (F1) and the ranking name (F3).
// The ranking list follows the name.
constexpr const char* kDialogs = R"(
press F1 1
wait dialog 105
shot escape.bmp
press F1 1
wait dialog 105
shot close.bmp
press F1 1
wait dialog 105
shot return.bmp
press F3
wait dialog 102
shot name.bmp
wait ranking
press Z
press Z
wait scene map 900
)";

// Then a replay-save dialog and the ranking name, the keys held before the name.
constexpr const char* kHeldKeysDialogs = R"(
press F1 1
wait dialog 105
shot save.bmp
press F3
wait dialog 102
shot name.bmp
wait ranking
press Z
press Z
wait scene map 900
)";

// The game, walked by the script, in a real window on the display.
int RunGameWalkedTo(const char* dialogs) {
  testing_support::WriteDemoPlayFolder();
  testing_support::WriteNoAskBootData();
  testing_support::WriteAll("script.txt", kWalkToTheClear + dialogs);
  return testing_support::RunScript("script.txt", true, 20000);
}
int RunWalkedGame() { return RunGameWalkedTo(kDialogs); }
int RunHeldKeysGame() { return RunGameWalkedTo(kHeldKeysDialogs); }

// The keyboard focus of the display, moved as a player moves it by clicking
// another program (to no window of the game) and back onto the game window.
class DisplayFocus {
 public:
  explicit DisplayFocus(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {}
  ~DisplayFocus() {
    if (!m_display) return;
    testing_support::TrappedXErrors trap(m_display);
    XCloseDisplay(m_display);
  }
  bool Away() { return Set(None); }
  // Onto the largest shown top-level window (the game window).
  bool OntoTheGame() {
    if (!m_display) return false;
    testing_support::TrappedXErrors trap(m_display);  // a window that went is left out
    Window root = DefaultRootWindow(m_display), parent = 0, *children = nullptr, best = 0;
    unsigned count = 0;
    if (!XQueryTree(m_display, root, &root, &parent, &children, &count)) return false;
    long bestArea = 0;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(m_display, children[i], &a) && a.map_state == IsViewable &&
          long(a.width) * a.height > bestArea)
        best = children[i], bestArea = long(a.width) * a.height;
    }
    if (children) XFree(children);
    return best && Set(best);
  }

 private:
  bool Set(Window window) {
    if (!m_display) return false;
    testing_support::TrappedXErrors trap(m_display);
    XSetInputFocus(m_display, window, RevertToNone, CurrentTime);
    XSync(m_display, False);
    return trap.Count() == 0;  // false when the window went meanwhile
  }
  Display* m_display;
};

bool Exists(const char* file) { return fs::exists(file); }

int ReplayFiles() {
  int n = 0;
  if (fs::is_directory("user_data/rpl4"))
    for (const auto& e : fs::directory_iterator("user_data/rpl4")) n += e.is_regular_file();
  return n;
}

class DialogKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    dir_.ChangeInto();
  }
  testing_support::OwnXServer server_{800, 600};
  testing_support::TempDir dir_;
};

TEST_F(DialogKeysTest, EscapeAndTheCloseBoxCancelAndATypedNameIsRanked) {
  testing_support::XInput user(server_.Display());
  ASSERT_TRUE(user.Ok()) << "no XTest on " << server_.Display();
  testing_support::GameProcess game(server_.Display(), RunWalkedGame);
  ASSERT_TRUE(game.Started());

  // Escape is the replay-save dialog's cancel: the script's next F1 opens it again.
  ASSERT_TRUE(game.WaitFor(120, [] { return Exists("escape.bmp"); })) << "the stage was not cleared";
  ASSERT_TRUE(user.Key("Escape", 60));
  ASSERT_TRUE(game.WaitFor(20, [] { return Exists("close.bmp"); })) << "Escape left the replay-save dialog open";

  // The game window's close box closes the dialog drawn in it, and only the
  // dialog: the game goes on to the next one (no exit question).
  ASSERT_TRUE(user.RequestClose());
  ASSERT_TRUE(game.WaitFor(20, [] { return Exists("return.bmp"); })) << "the close box left the dialog open";
  EXPECT_EQ(ReplayFiles(), 0);  // neither saved a replay

  // Return saves the play under the focused button's name; the key goes up
  // after the dialog has ended, as a player's key does.
  ASSERT_TRUE(user.Key("Return", 150));
  ASSERT_TRUE(game.WaitFor(20, [] { return Exists("name.bmp"); })) << "Return left the replay-save dialog open";
  EXPECT_EQ(ReplayFiles(), 1);

  // The name typed as a player types it: the offered name is selected and
  // replaced, a BackSpace tap shorter than a frame takes the last letter back
  // before the letter sent right after it comes (the dialog takes keys and
  // letters in the order they came).
  ASSERT_TRUE(user.Type("xyz", 30));
  ASSERT_TRUE(user.Key("BackSpace"));
  ASSERT_TRUE(user.Type("q", 30));
  ASSERT_TRUE(user.Key("Return"));
  // The ranking file holds the entry's name as a record string: its length
  // with the terminating zero (int32), the bytes, the zero.
  const std::string entry("\x04\0\0\0xyq\0", 8);
  const char* ranking = "user_data/story/Stage1.rkg";
  EXPECT_TRUE(game.WaitFor(20, [&] { return testing_support::ReadAll(ranking).find(entry) != std::string::npos; }))
      << "the typed name is not in " << ranking << " (the game: " << (game.Running() ? "runs" : "ended with ")
      << game.ExitCode() << ")" << ::testing::PrintToString(testing_support::ReadAll(ranking).substr(0, 80));

  // The ranking list follows the name (a typed 'z' did not close it at once),
  // the script leaves it and the stage, and the run ends in order.
  EXPECT_TRUE(game.WaitForEnd(60)) << "the run did not end";
  EXPECT_EQ(game.ExitCode(), 0);
}

// Keys held down when the name dialog opens, let go while the focus is on
// another program (the game never hears of the release), then the focus back
// on the game: a Return pressed anew answers the dialog, and the letters typed
// arrive although a letter was held when it opened.
TEST_F(DialogKeysTest, KeysLetGoElsewhereAreFreeInTheDialog) {
  testing_support::XInput user(server_.Display());
  ASSERT_TRUE(user.Ok()) << "no XTest on " << server_.Display();
  DisplayFocus focus(server_.Display());
  testing_support::GameProcess game(server_.Display(), RunHeldKeysGame);
  ASSERT_TRUE(game.Started());

  // The replay-save dialog waits: the focus goes away, x and Return go down,
  // and the dialog's close box lets the script open the name dialog.
  ASSERT_TRUE(game.WaitFor(120, [] { return Exists("save.bmp"); })) << "the stage was not cleared";
  ASSERT_TRUE(focus.Away());
  ASSERT_TRUE(user.Press("x", true));
  ASSERT_TRUE(user.Press("Return", true));
  ASSERT_TRUE(user.RequestClose());
  ASSERT_TRUE(game.WaitFor(20, [] { return Exists("name.bmp"); })) << "the name dialog did not open";
  ASSERT_TRUE(user.Press("x", false));
  ASSERT_TRUE(user.Press("Return", false));

  // The server has moved the focus when OntoTheGame returns: the keys go to the game.
  ASSERT_TRUE(focus.OntoTheGame());
  ASSERT_TRUE(user.Type("abc", 30));
  ASSERT_TRUE(user.Key("Return"));
  const std::string entry("\x04\0\0\0abc\0", 8);  // the name as a record string
  const char* ranking = "user_data/story/Stage1.rkg";
  EXPECT_TRUE(game.WaitFor(20, [&] { return testing_support::ReadAll(ranking).find(entry) != std::string::npos; }))
      << "the typed name is not in " << ranking << " (the dialog "
      << (Exists(ranking) ? "took another name" : "stayed open") << ")";
  EXPECT_TRUE(game.WaitForEnd(60)) << "the run did not end";
  EXPECT_EQ(game.ExitCode(), 0);
}

}  // namespace
