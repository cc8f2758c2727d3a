// A window's geometry read after another client destroyed the window: the
// read fails and hands back a size of 0 by 0, never what lay in the
// caller's memory. The libraries the program loads (Mesa's OpenGL driver,
// which uses the size it is handed back) find this program's read first.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "support/other_client.h"
#include "support/own_x_server.h"
#include "support/x_error_trap.h"

// Last: its macros (None, Bool, Status) would rename what the headers above declare.
#include <X11/Xlib.h>

namespace {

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
  // Found by name in the program's scope, as a loaded library finds it.
  using Read = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
  const Read read = reinterpret_cast<Read>(dlsym(RTLD_DEFAULT, "XGetGeometry"));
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

}  // namespace
