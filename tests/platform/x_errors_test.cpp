// X protocol errors end nothing: the process's handler writes an error no
// trap expected to the report once per kind and goes on, and traps nest,
// each counting only the errors of its own requests: on its own thread,
// whatever order the traps end in, the handler installed once. On an X server of the
// test's own; each request below fails as the server is asked it (a window
// id nobody made, the focus given to a window that is not viewable).
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/display_lost.h"
#include "platform/window/x11/x_errors.h"
#include "support/own_x_server.h"

namespace {

std::vector<std::string> g_lines;
void Keep(const char* line) { g_lines.push_back(line); }

class XErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
    display_ = XOpenDisplay(server_.Display().c_str());
    ASSERT_NE(display_, nullptr);
    g_lines.clear();
    previous_ = XSetErrorHandler(nullptr);
  }
  void TearDown() override {
    plat::SetXErrorReport(nullptr);
    if (display_) XCloseDisplay(display_);
    XSetErrorHandler(previous_);
  }
  // A request about a window nobody made: BadWindow.
  void AskAboutNoWindow() {
    XMapWindow(display_, 0x3FFFFF);
  }
  // The focus given to a window that was never mapped: BadMatch.
  void FocusAnUnmappedWindow() {
    const Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
    XSetInputFocus(display_, w, RevertToNone, CurrentTime);
  }
  testing_support::OwnXServer server_{320, 240};
  Display* display_ = nullptr;
  XErrorHandler previous_ = nullptr;
};

TEST_F(XErrors, AnUnexpectedErrorIsReportedOncePerKindAndEndsNothing) {
  plat::SetXErrorReport(Keep);
  plat::InstallXErrorHandler();
  FocusAnUnmappedWindow();
  XSync(display_, False);
  FocusAnUnmappedWindow();
  AskAboutNoWindow();
  AskAboutNoWindow();
  XSync(display_, False);
  // Still here (Xlib's own handler ends the process), and one line a kind.
  ASSERT_EQ(g_lines.size(), 2u);
  EXPECT_NE(g_lines[0].find("X_SetInputFocus"), std::string::npos) << g_lines[0];
  EXPECT_NE(g_lines[0].find("BadMatch"), std::string::npos) << g_lines[0];
  EXPECT_NE(g_lines[1].find("X_MapWindow"), std::string::npos) << g_lines[1];
  EXPECT_NE(g_lines[1].find("BadWindow"), std::string::npos) << g_lines[1];
  // A run of its own (another report) is told again.
  plat::SetXErrorReport(Keep);
  FocusAnUnmappedWindow();
  XSync(display_, False);
  EXPECT_EQ(g_lines.size(), 3u);
}

TEST_F(XErrors, TrapsNestAndCountTheirOwnErrorsOnly) {
  plat::SetXErrorReport(Keep);
  plat::InstallXErrorHandler();
  {
    plat::X11ErrorTrap outer(display_);
    AskAboutNoWindow();
    AskAboutNoWindow();
    EXPECT_EQ(outer.Errors(), 2);
    {
      plat::X11ErrorTrap inner(display_);
      EXPECT_EQ(inner.Errors(), 0);
      FocusAnUnmappedWindow();
      EXPECT_EQ(inner.Errors(), 1);
    }
    // The inner trap neither wiped the outer one's count nor added to it.
    EXPECT_EQ(outer.Errors(), 2);
    AskAboutNoWindow();
    EXPECT_EQ(outer.Errors(), 3);
  }
  // Trapped errors are expected ones: none reached the report.
  EXPECT_TRUE(g_lines.empty()) << g_lines.front();
}

// A trap ended before one begun inside it (traps held apart from scopes):
// the inner one still counts its errors, and once it ends too an error goes
// to the report, taken by no trap that has gone.
TEST_F(XErrors, ATrapEndedBeforeAnInnerOneLeavesNoTrapBehind) {
  plat::SetXErrorReport(Keep);
  plat::InstallXErrorHandler();
  auto outer = std::make_unique<plat::X11ErrorTrap>(display_);
  auto inner = std::make_unique<plat::X11ErrorTrap>(display_);
  outer.reset();
  AskAboutNoWindow();
  EXPECT_EQ(inner->Errors(), 1);
  inner.reset();
  AskAboutNoWindow();
  XSync(display_, False);
  ASSERT_EQ(g_lines.size(), 1u);
  EXPECT_NE(g_lines[0].find("BadWindow"), std::string::npos) << g_lines[0];
}

// A trap counts the errors met on its own thread: another thread's request
// on the same connection (made while the trap lives, the trap's thread
// waiting) is reported, not counted.
TEST_F(XErrors, ATrapTakesNoErrorOfAnotherThread) {
  plat::SetXErrorReport(Keep);
  plat::InstallXErrorHandler();
  plat::X11ErrorTrap trap(display_);
  std::thread([this] {
    AskAboutNoWindow();
    XSync(display_, False);
  }).join();
  EXPECT_EQ(trap.Errors(), 0);
  ASSERT_EQ(g_lines.size(), 1u);
  EXPECT_NE(g_lines[0].find("X_MapWindow"), std::string::npos) << g_lines[0];
}

// A window of the program's own that another program may destroy: the
// errors that follow from its end are expected ones, reported nowhere, on
// any thread: an error that names it (BadWindow, BadDrawable), and from then
// on one on its connection about any resource that is not there (a graphics
// context made on the window that went, a window read from a request about
// it that failed). An error of another kind, or on another connection, is
// reported; so is one about a window not there before any error named the
// program's window, and every one once the window is no longer counted.
TEST_F(XErrors, TheErrorsThatFollowFromTheEndOfAWindowThatMayGoAreExpected) {
  plat::SetXErrorReport(Keep);
  plat::InstallXErrorHandler();
  Display* other = XOpenDisplay(server_.Display().c_str());
  ASSERT_NE(other, nullptr);
  const Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
  plat::AddWindowThatMayGo(display_, w);
  AskAboutNoWindow();
  XSync(display_, False);
  ASSERT_EQ(g_lines.size(), 1u) << "an error before the window went was not reported";

  XDestroyWindow(display_, w);
  XMapWindow(display_, w);                                                   // BadWindow
  XCopyArea(display_, w, w, DefaultGC(display_, 0), 0, 0, 1, 1, 0, 0);       // BadDrawable
  std::thread([this, w] {
    XClearWindow(display_, w);
    XSync(display_, False);
  }).join();
  const GC gc = XCreateGC(display_, w, 0, nullptr);                          // BadDrawable
  XFreeGC(display_, gc);                                                     // BadGC
  XUnmapWindow(display_, 0x3FFFFF);                                          // BadWindow
  XSync(display_, False);
  EXPECT_EQ(g_lines.size(), 1u) << g_lines.back();

  FocusAnUnmappedWindow();  // BadMatch
  XSync(display_, False);
  XUnmapWindow(other, 0x3FFFFF);
  XSync(other, False);
  ASSERT_EQ(g_lines.size(), 3u) << "an error of another kind or on another connection was not reported";
  EXPECT_NE(g_lines[1].find("BadMatch"), std::string::npos) << g_lines[1];
  EXPECT_NE(g_lines[2].find("X_UnmapWindow"), std::string::npos) << g_lines[2];

  plat::RemoveWindowThatMayGo(w);
  XCopyArea(display_, w, w, DefaultGC(display_, 0), 0, 0, 1, 1, 0, 0);
  XSync(display_, False);
  ASSERT_EQ(g_lines.size(), 4u) << "an error about a window no longer counted was not reported";
  EXPECT_NE(g_lines[3].find("BadDrawable"), std::string::npos) << g_lines[3];
  XCloseDisplay(other);
}

// The process's handler is put in place once: a trap neither installs it nor
// puts back at its end the handler it found, so one that another part of the
// process set meanwhile (SDL sets one of its own around some of its waits)
// stays in force.
int g_probed = 0;
int Probe(Display*, XErrorEvent*) { return ++g_probed, 0; }

TEST_F(XErrors, TrapsLeaveTheHandlerInForceAlone) {
  plat::SetXErrorReport(Keep);
  plat::InstallXErrorHandler();
  {
    plat::X11ErrorTrap trap(display_);
    XSetErrorHandler(Probe);
  }
  EXPECT_EQ(XSetErrorHandler(nullptr), Probe);
}

}  // namespace
