// A window's geometry read after another client destroyed the window: the
// read fails and hands back a size of 0 by 0, never what lay in the
// caller's memory. The libraries the program loads (Mesa's OpenGL driver,
// which uses the size it is handed back) find this program's read first.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "platform/window/display_lost.h"
#include "platform/window/x11/x_geometry.h"
#include "support/other_client.h"
#include "support/own_x_server.h"
#include "support/x_error_trap.h"

// Last: its macros (None, Bool, Status) would rename what the headers above declare.
#include <X11/Xlib.h>

namespace {

using Read = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);

// The program's read, found by name in the program's scope as a loaded
// library finds it.
Read ProgramsRead() { return reinterpret_cast<Read>(dlsym(RTLD_DEFAULT, "XGetGeometry")); }

std::vector<std::string> g_lines;
void Keep(const char* line) { g_lines.push_back(line); }

TEST(XGeometry, AWindowThatWentIsReadAsNoSizeByEveryLibrary) {
  testing_support::OwnXServer server(320, 240);
  if (server.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
  Display* display = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(display, nullptr);
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
  XSync(display, False);
  {
    testing_support::OtherClient other(server.Display());
    ASSERT_TRUE(other.Destroy(window));
  }
  const Read read = ProgramsRead();
  ASSERT_NE(read, nullptr);
  Window root = 0xBAD;
  int x = 77, y = 77;
  unsigned width = 0xDEADBEEF, height = 21849, border = 9, depth = 9;
  {
    testing_support::TrappedXErrors trap(display);
    EXPECT_EQ(read(display, window, &root, &x, &y, &width, &height, &border, &depth), 0);
    XSync(display, False);
    EXPECT_EQ(trap.Count(), 1);
  }
  EXPECT_EQ(width, 0u);
  EXPECT_EQ(height, 0u);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // A window that is there is read as it is.
  const Window there = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 20, 200, 100, 0, 0, 0);
  EXPECT_NE(read(display, there, &root, &x, &y, &width, &height, &border, &depth), 0);
  EXPECT_EQ(width, 200u);
  EXPECT_EQ(height, 100u);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  XCloseDisplay(display);
}

// The X library's own read not found: every read fails, hands back no size,
// and the report says why, once in a run.
TEST(XGeometry, TheLibrarysReadNotFoundIsToldOnceARun) {
  testing_support::OwnXServer server(320, 240);
  if (server.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
  Display* display = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(display, nullptr);
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 20, 200, 100, 0, 0, 0);
  const Read read = ProgramsRead();
  ASSERT_NE(read, nullptr);
  g_lines.clear();
  plat::SetXErrorReport(Keep);
  plat::PretendLibraryGeometryReadMissing(true);
  Window root = 0xBAD;
  int x = 77, y = 77;
  unsigned width = 9, height = 9, border = 9, depth = 9;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(read(display, window, &root, &x, &y, &width, &height, &border, &depth), 0);
    EXPECT_EQ(width, 0u);
    EXPECT_EQ(x, 0);
  }
  ASSERT_EQ(g_lines.size(), 1u);
  EXPECT_NE(g_lines[0].find("XGetGeometry"), std::string::npos) << g_lines[0];
  // Another run's report is told again.
  plat::SetXErrorReport(Keep);
  read(display, window, &root, &x, &y, &width, &height, &border, &depth);
  EXPECT_EQ(g_lines.size(), 2u);

  plat::PretendLibraryGeometryReadMissing(false);
  EXPECT_NE(read(display, window, &root, &x, &y, &width, &height, &border, &depth), 0);
  EXPECT_EQ(width, 200u);
  EXPECT_EQ(g_lines.size(), 2u);
  plat::SetXErrorReport(nullptr);
  XCloseDisplay(display);
}

}  // namespace
