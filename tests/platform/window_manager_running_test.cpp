// Whether a window manager runs, as the window layer tells it from the root
// window of a test's own X server.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/window/x11/x_errors.h"
#include "platform/window/x11/x_window_manager.h"
#include "support/own_window_manager.h"
#include "support/own_x_server.h"

using testing_support::OwnWindowManager;
using testing_support::OwnXServer;

namespace {

// With the process's X error handler, as the game has it: the layer's
// questions about a window that went fail quietly.
bool Managed(const std::string& display) {
  plat::InstallXErrorHandler();
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  const bool managed = plat::WindowManagerRunning(x);
  XCloseDisplay(x);
  return managed;
}

TEST(WindowManagerRunning, IsToldByAManagerNamingItselfOnTheRoot) {
  OwnXServer server(800, 600);
  if (server.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
  EXPECT_FALSE(Managed(server.Display())) << "a bare server";
  OwnWindowManager manager(server.Display());
  if (!manager.Installed()) GTEST_SKIP() << manager.Why();
  ASSERT_TRUE(manager.Running()) << manager.Why();
  EXPECT_TRUE(Managed(server.Display())) << "openbox running";
}

// A manager that keeps to ICCCM names itself nowhere (twm: no extended
// hints, no manager selection): it is known by the root window's
// redirection, which every manager holds.
TEST(WindowManagerRunning, IsToldOfAManagerWithoutTheExtendedHints) {
  OwnXServer server(800, 600);
  if (server.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
  OwnWindowManager manager(server.Display(), testing_support::WindowManagerKind::kTwm);
  if (!manager.Installed()) GTEST_SKIP() << manager.Why();
  ASSERT_TRUE(manager.Running()) << manager.Why();
  ASSERT_FALSE(testing_support::WindowManagerNamed(server.Display())) << "twm named itself";
  EXPECT_TRUE(Managed(server.Display())) << "twm running";
  manager.Stop();
  EXPECT_FALSE(Managed(server.Display())) << "twm ended";
}

// A manager killed leaves its property on the root, naming a window that has
// gone; one that names a window not naming itself back is no manager either.
TEST(WindowManagerRunning, APropertyLeftByAnEndedManagerIsNone) {
  OwnXServer server(800, 600);
  if (server.Display().empty()) GTEST_SKIP() << "no X server of its own (Xvfb)";
  plat::InstallXErrorHandler();
  Display* x = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(x, nullptr);
  const Window root = DefaultRootWindow(x);
  const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  auto name = [&](Window on, Window named) {
    XChangeProperty(x, on, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&named), 1);
    XSync(x, False);
  };
  const Window wm = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
  const Window other = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
  name(root, wm);
  name(wm, wm);
  EXPECT_TRUE(plat::WindowManagerRunning(x)) << "named and naming itself";
  name(wm, other);
  EXPECT_FALSE(plat::WindowManagerRunning(x)) << "its window names another";
  name(wm, wm);
  XDestroyWindow(x, wm);
  XSync(x, False);
  EXPECT_FALSE(plat::WindowManagerRunning(x)) << "its window gone";
  XCloseDisplay(x);
}

}  // namespace
