// The window tests' own helpers hold on a loaded machine: an X error on a
// helper's connection (a window that went while it was asked about) is no end
// of the test, and the processes a test starts (its X server, the game) end
// with the test however it ends, so that none keeps ctest's output open.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_of_test.h"
#include "support/game_process.h"
#include "support/game_program.h"
#include "support/game_windows.h"
#include "support/own_x_server.h"
#include "support/temp_dir.h"
#include "support/wall_clock.h"
#include "support/whole_program.h"
#include "support/window_places.h"
#include "support/windows_over.h"
#include "support/x_error_trap.h"
#include "support/x_input.h"

namespace {

namespace fs = std::filesystem;

// A top-level window of 40x30 with the title, mapped.
Window ShowWindow(Display* d, const std::string& title) {
  const Atom name = XInternAtom(d, "_NET_WM_NAME", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 40, 30, 0, 0, 0);
  XChangeProperty(d, w, name, utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                  int(title.size()));
  XMapWindow(d, w);
  return w;
}

// Top-level windows shown by a process of its own on the display until it is
// ended: one titled "stays" that stays, and others titled "churn" made, shown
// and destroyed again without pause.
pid_t StartWindowsThatComeAndGo(const std::string& display) {
  const pid_t child = testing_support::ForkChildOfTest();
  if (child != 0) return child;
  Display* d = XOpenDisplay(display.c_str());
  if (!d) ::_exit(1);
  ShowWindow(d, "stays");
  for (;;) {
    Window made[8];
    for (Window& w : made) w = ShowWindow(d, "churn");
    XSync(d, False);
    for (Window w : made) XDestroyWindow(d, w);
    XSync(d, False);
  }
}

// How many X errors the churn below runs for: each of the helper's requests
// (a window's place, its title, the close request) meets gone windows, a
// round of them about eight, in a second or two. Whether a window that goes
// between its listing and its title's read is left out depends on when it
// goes; the test before the churn makes that case itself.
constexpr int kWent = 20;

// A user and another program (its own connection) on an X server of the
// test's own.
class XInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    ASSERT_TRUE(user_.Ok());
    other_ = XOpenDisplay(server_.Display().c_str());
    ASSERT_NE(other_, nullptr);
  }
  void TearDown() override {
    if (other_) XCloseDisplay(other_);
  }
  testing_support::OwnXServer server_{640, 480};
  testing_support::XInput user_{server_.Display()};
  Display* other_ = nullptr;
};

TEST_F(XInputTest, AWindowThatGoesWhileAskedAboutIsLeftOut) {
  // A window id that is gone, asked about directly on the helper's connection.
  const Window gone = XCreateSimpleWindow(other_, DefaultRootWindow(other_), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(other_, gone);
  XSync(other_, False);
  {
    testing_support::TrappedXErrors trap(user_.Connection());
    XWindowAttributes a;
    EXPECT_EQ(XGetWindowAttributes(user_.Connection(), gone, &a), 0);
    EXPECT_EQ(trap.Count(), 1);
  }

  // A window listed, then gone before its title is read: left out, where it
  // would be answered untitled; the window listed beside it keeps its title.
  const Window stays = ShowWindow(other_, "stays"), goes = ShowWindow(other_, "goes");
  XSync(other_, False);
  const std::vector<testing_support::XInput::Shown> listed = user_.ListedWindows();
  ASSERT_EQ(listed.size(), 2u);
  XDestroyWindow(other_, goes);
  XSync(other_, False);
  const std::vector<testing_support::XInput::Shown> titled = user_.Titled(listed);
  std::string answered;
  for (const testing_support::XInput::Shown& s : titled) answered += " \"" + s.title + "\"";
  ASSERT_EQ(titled.size(), 1u) << "answered:" << answered;
  EXPECT_EQ(titled[0].id, stays);
  EXPECT_EQ(titled[0].title, "stays");
  XDestroyWindow(other_, stays);
  XSync(other_, False);

  // Windows listed and then asked about while they come and go: the helper
  // answers with those still there, each with its title and size as read,
  // and never leaves out the one that stays.
  const pid_t churn = StartWindowsThatComeAndGo(server_.Display());
  ASSERT_GT(churn, 0);
  const std::time_t end = std::time(nullptr) + 60;
  while (!user_.FindShown("stays") && std::time(nullptr) < end) continue;
  const int errorsBefore = user_.Errors();
  int rounds = 0, missed = 0, wrong = 0;
  std::string firstWrong;
  while (user_.Errors() - errorsBefore < kWent && std::time(nullptr) < end) {
    int seen = 0;
    for (const testing_support::XInput::Shown& s : user_.ShownWindows()) {
      if (s.title == "stays") ++seen;
      if ((s.title == "stays" || s.title == "churn") && s.width == 40 && s.height == 30) continue;
      if (wrong++ == 0) firstWrong = "\"" + s.title + "\" " + std::to_string(s.width) + "x" + std::to_string(s.height);
    }
    missed += seen != 1;
    user_.RequestClose();
    ++rounds;
  }
  const int went = user_.Errors() - errorsBefore;
  ::kill(churn, SIGKILL);
  ::waitpid(churn, nullptr, 0);
  EXPECT_EQ(wrong, 0) << "windows answered with a title or size they never had, the first " << firstWrong;
  EXPECT_EQ(missed, 0) << "the window that stays was left out in " << missed << " of " << rounds << " rounds";
  EXPECT_GE(went, kWent) << "only " << went << " X errors on gone windows in " << rounds << " rounds";
}

// The button presses each of the windows got so far (the windows' own
// client selects them: only one client may).
std::vector<int> PressesOn(Display* d, const std::vector<Window>& windows) {
  std::vector<int> presses(windows.size(), 0);
  XSync(d, False);
  while (XPending(d)) {
    XEvent e;
    XNextEvent(d, &e);
    for (size_t i = 0; i < windows.size(); ++i)
      if (e.type == ButtonPress && e.xbutton.window == windows[i]) ++presses[i];
  }
  return presses;
}

// A click comes where the window is when it comes. A manager's frame holds
// a client window below a title bar with a button at its left (which opens
// the manager's menu); the frame moves 9 pixels down after the client's
// place was read, as a late correction moves it. The click near the
// client's corner lands in the client at its new place; a click at the
// place read before lands on the frame's button. With another window over
// the client there, nothing is clicked.
TEST_F(XInputTest, AClickLandsWhereTheWindowIsNow) {
  const Window root = DefaultRootWindow(other_);
  const Window frame = XCreateSimpleWindow(other_, root, 100, 100, 210, 185, 0, 0, 0x404040);
  const Window button = XCreateSimpleWindow(other_, frame, 0, 0, 40, 20, 0, 0, 0x808080);
  const Window client = XCreateSimpleWindow(other_, frame, 5, 20, 200, 160, 0, 0, 0x2040A0);
  for (Window w : {frame, button, client}) XSelectInput(other_, w, ButtonPressMask);
  XMapSubwindows(other_, frame);
  XMapWindow(other_, frame);
  XSync(other_, False);
  const std::vector<Window> windows{client, button};

  testing_support::XInput::Shown read{"", 0, 0, 0, 0, client};
  ASSERT_TRUE(user_.PlaceNow(&read));
  ASSERT_EQ(read.x, 105);
  ASSERT_EQ(read.y, 120);
  XMoveWindow(other_, frame, 100, 109);
  XSync(other_, False);

  testing_support::XInput::Shown now = read;
  ASSERT_TRUE(user_.ClickIn(&now, 6, 6));
  EXPECT_EQ(now.y, 129) << "the place the click was made at";
  EXPECT_EQ(PressesOn(other_, windows), (std::vector<int>{1, 0})) << "presses on the client, on the frame's button";
  ASSERT_TRUE(user_.Click(read.x + 6, read.y + 6));
  EXPECT_EQ(PressesOn(other_, windows), (std::vector<int>{0, 1})) << "the place read before the move";

  // A window of another program over the client's corner.
  const Window over = XCreateSimpleWindow(other_, root, 100, 120, 60, 60, 0, 0, 0xFF0000);
  XSelectInput(other_, over, ButtonPressMask);
  XMapRaised(other_, over);
  XSync(other_, False);
  EXPECT_FALSE(user_.ClickIn(&now, 6, 6));
  EXPECT_EQ(PressesOn(other_, {client, button, over}), (std::vector<int>{0, 0, 0}));
}

// A window's frames seen by a dot of the test's own also where its top-left
// corner is off the screen (a window manager's border, a place not yet
// corrected): the dot goes to the first pixel on the screen, and a frame
// drawn over the window (here the window cleared by its program) covers it.
TEST_F(XInputTest, AWindowsDotIsSeenWithItsCornerOffTheScreen) {
  const Window w = XCreateSimpleWindow(other_, DefaultRootWindow(other_), -10, -5, 50, 40, 0, 0, 0x2040A0);
  XMapWindow(other_, w);
  XSync(other_, False);
  const testing_support::XInput::Shown window{"", 0, 0, 0, 0, w};
  ASSERT_TRUE(user_.PutDot(window));
  EXPECT_TRUE(user_.DotShown(window));
  XClearWindow(other_, w);
  XSync(other_, False);
  EXPECT_FALSE(user_.DotShown(window));
}

// The places the window was shown at (at least 50 pixels wide) once the
// last of them is the one given, or kGuard has passed.
std::string ShownUpTo(const testing_support::WindowPlaces& record, Window w, const std::string& last) {
  std::string places;
  testing_support::WaitUntil(testing_support::kGuard, [&] {
    places = testing_support::ShownPlaces(record.Of(w), 50);
    return places.size() >= last.size() && places.compare(places.size() - last.size(), last.size(), last) == 0;
  });
  return places;
}

// The places a window passes through, recorded as the server tells them
// (support/window_places.h): a place held for no time at all, between two
// moves sent in a row, is in the record; a look at the window after them
// sees only the last. A manager's synthetic configure, which names no place
// the window is at, is left out.
TEST_F(XInputTest, ThePlaceRecordHasAPlaceHeldForNoTime) {
  testing_support::WindowPlaces record(server_.Display());
  ASSERT_TRUE(record.Ok());
  const Window w = XCreateSimpleWindow(other_, DefaultRootWindow(other_), 10, 10, 50, 40, 0, 0, 0);
  XMapWindow(other_, w);
  XSync(other_, False);
  // Followed (as its own window, where a synthetic configure comes) before it moves.
  ASSERT_EQ(ShownUpTo(record, w, "10,10"), "10,10");
  XMoveWindow(other_, w, 100, 50);
  XMoveWindow(other_, w, 200, 60);
  XEvent told{};
  told.xconfigure = {ConfigureNotify, 0, True, other_, w, w, 999, 999, 50, 40, 0, None, False};
  XSendEvent(other_, w, False, StructureNotifyMask, &told);
  XMoveWindow(other_, w, 300, 70);
  XSync(other_, False);
  EXPECT_EQ(ShownUpTo(record, w, "300,70"), "10,10 then 100,50 then 200,60 then 300,70");
}

// A window inside another (as a manager frames a client): its place on the
// screen follows its own place in the other window and the other's on the
// screen, through a reparent (which unmaps and maps it again: still one
// place) and two moves of the other window in a row. A window made inside
// another at once, before the record follows the other, is read with it.
TEST_F(XInputTest, ThePlaceRecordFollowsAWindowInsideAnother) {
  testing_support::WindowPlaces record(server_.Display());
  ASSERT_TRUE(record.Ok());
  const Window root = DefaultRootWindow(other_);
  const Window inner = XCreateSimpleWindow(other_, root, 10, 10, 50, 40, 1, 0, 0);
  const Window outer = XCreateSimpleWindow(other_, root, 100, 100, 80, 80, 2, 0, 0);
  const Window madeInside = XCreateSimpleWindow(other_, outer, 7, 9, 60, 30, 0, 0, 0);
  for (Window w : {inner, outer, madeInside}) XMapWindow(other_, w);
  XSync(other_, False);
  // Each place inside the borders: the outer window's 2, the inner one's 1.
  EXPECT_EQ(ShownUpTo(record, madeInside, "109,111"), "109,111");
  // Followed before it moves into the other window.
  EXPECT_EQ(ShownUpTo(record, inner, "11,11"), "11,11");
  XReparentWindow(other_, inner, outer, 5, 23);
  XMoveWindow(other_, outer, 300, 200);
  XMoveWindow(other_, outer, 400, 250);
  XSync(other_, False);
  EXPECT_EQ(ShownUpTo(record, inner, "408,276"), "11,11 then 108,126 then 308,226 then 408,276");
  EXPECT_EQ(ShownUpTo(record, madeInside, "409,261"), "109,111 then 309,211 then 409,261");
}

// The processes whose parent is pid.
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(e.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // pid (comm) state ppid ...: the command may hold spaces and brackets.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
      children.push_back(pid_t(std::atoi(name.c_str())));
  }
  return children;
}

// Running: there, and not a zombie waiting for its new parent to reap it.
bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// Reads the pipe until its every writer has closed it, for up to the seconds.
bool ReadToTheEnd(int fd, int seconds) {
  const std::time_t end = std::time(nullptr) + seconds;
  char buffer[4096];
  while (std::time(nullptr) < end) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
  }
  return false;
}

// A test process that started an X server, the game forked from it and the
// game program, and saw both wait for the player (the one that took the
// folder in the drawing-mode dialog, the other in the second copy's
// question), then ended:
// killed as ctest kills it at its timeout, by Xlib's exit on an X error, or by
// an abort. Its X server and games end with it, and its output pipe (ctest's)
// is closed by all of them.
// What shows over a window is read from the server's stacking: the shown
// windows that draw, stacked above the one asked about (or above its frame,
// the window that holds it) and meeting the area; not those below it,
// beside the area, unmapped or input-only. Raised, nothing is over it.
TEST_F(XInputTest, WindowsOverAWindowAreThoseStackedAboveItInTheArea) {
  Display* d = other_;
  const Window root = DefaultRootWindow(d);
  const auto make = [&](int x, int y, int w, int h, bool map) {
    const Window made = XCreateSimpleWindow(d, root, x, y, unsigned(w), unsigned(h), 1, 0, 0);
    if (map) XMapWindow(d, made);
    return made;
  };
  const Window below = make(0, 0, 300, 200, true);
  // The game's client in a frame of its own, as a manager holds it.
  const Window frame = make(0, 0, 320, 240, true);
  const Window game = XCreateSimpleWindow(d, frame, 0, 20, 320, 220, 0, 0, 0);
  XMapWindow(d, game);
  const Window over = make(100, 100, 50, 40, true);
  const Window beside = make(400, 300, 50, 40, true);
  make(10, 10, 50, 40, false);  // unmapped
  XSetWindowAttributes none{};
  const Window inputOnly = XCreateWindow(d, root, 0, 0, 320, 240, 0, 0, InputOnly, CopyFromParent, 0, &none);
  XMapWindow(d, inputOnly);
  XSync(d, False);
  const testing_support::XInput::Shown area{"", 0, 0, 320, 240};
  std::vector<testing_support::XInput::Shown> seen = testing_support::WindowsOver(user_.Connection(), game, area);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].id, over);
  EXPECT_EQ(seen[0].x, 100);
  EXPECT_EQ(seen[0].width, 52) << "with its border";
  XRaiseWindow(d, frame);
  XSync(d, False);
  EXPECT_TRUE(testing_support::WindowsOver(user_.Connection(), game, area).empty());
  for (Window w : {below, frame, over, beside, inputOnly}) XDestroyWindow(d, w);
  XSync(d, False);
}

TEST(ChildrenOfTest, EndWithTheTestHoweverItEnds) {
  testing_support::TempDir dir;
  dir.ChangeInto();
  testing_support::WriteDemoPlayFolder();
  const struct {
    const char* name;
    int way;  // 0: SIGKILL from outside, 1: an X error met without a trap, 2: abort()
  } ends[] = {{"killed", 0}, {"exit on an X error", 1}, {"aborted", 2}};
  for (const auto& e : ends) {
    SCOPED_TRACE(e.name);
    int output[2], ready[2], go[2];
    ASSERT_EQ(::pipe(output), 0);
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t test = ::fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
      ::close(output[0]);
      ::close(ready[0]);
      ::close(go[1]);
      ::dup2(output[1], STDOUT_FILENO);
      ::dup2(output[1], STDERR_FILENO);
      ::close(output[1]);
      testing_support::OwnXServer server(640, 480);
      if (server.Display().empty()) ::_exit(3);
      testing_support::GameProcess game(server.Display(), testing_support::RunGameEntry);
      testing_support::GameProgram program({}, "program_errors.txt", {{"DISPLAY", server.Display()}, {"SDL_AUDIODRIVER", "dummy"}});
      testing_support::XInput user(server.Display());
      const bool asking = game.WaitFor(testing_support::kGuard, [&] {
        return user.FindShown(testing_support::kGameTitle) && user.FindShown(testing_support::kSecondCopyTitle);
      });
      char c = 0;
      if (!asking || ::write(ready[1], "r", 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(4);
      if (e.way == 1) {
        // A window that is not there, asked about on a connection without a
        // trap: Xlib's own handler prints the error and exits the process.
        Display* d = XOpenDisplay(server.Display().c_str());
        XWindowAttributes a;
        if (d) XGetWindowAttributes(d, Window(0x1FFFFFFF), &a);
        ::_exit(5);  // no error met
      }
      if (e.way == 2) std::abort();
      for (;;) ::pause();
    }
    ::close(output[1]);
    ::close(ready[1]);
    ::close(go[0]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the test process did not start its children and see both games ask";
    ::close(ready[0]);
    const std::vector<pid_t> started = ChildrenOf(test);
    EXPECT_EQ(started.size(), 3u) << "the X server and two games";
    if (e.way == 0)
      ::kill(test, SIGKILL);
    else
      EXPECT_EQ(::write(go[1], "g", 1), 1);
    ::close(go[1]);
    int status = 0;
    ::waitpid(test, &status, 0);
    if (e.way == 1) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "no exit on the X error";
    }
    EXPECT_TRUE(ReadToTheEnd(output[0], 30)) << "a process of the ended test kept its output open";
    ::close(output[0]);
    for (pid_t pid : started) {
      const std::time_t end = std::time(nullptr) + 30;
      while (Running(pid) && std::time(nullptr) < end) ::usleep(20000);
      EXPECT_FALSE(Running(pid)) << "process " << pid << " outlived the test";
      if (Running(pid)) ::kill(pid, SIGKILL);
    }
  }
}

}  // namespace
