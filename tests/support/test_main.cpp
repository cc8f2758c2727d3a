// The entry of every test program: the tests run on the platform's null back
// ends (headless window, null presenter and audio, scripted dialogs, no message
// boxes or joysticks) with the real clock (support/test_backends.h).
//
// The sanitizers' defaults are set here, on the test programs themselves, so
// that they hold however the tests are run (the environment may override them):
// leaks are reported except inside the outside libraries of lsan.supp, and under
// ThreadSanitizer the children of a threaded test process may go on after fork.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_backends.h"

extern "C" {
const char* __asan_default_options() { return "abort_on_error=1:detect_leaks=1"; }
const char* __lsan_default_options() {
  return "suppressions=" GAME_SANITIZER_FILES "/lsan.supp:print_suppressions=0";
}
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
const char* __tsan_default_options() {
  return "suppressions=" GAME_SANITIZER_FILES "/tsan.supp:halt_on_error=1:die_after_fork=0:second_deadlock_stack=1";
}
}

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  // Without a session bus named, the D-Bus library SDL opens its video with
  // starts one: it forks, and the child reads a folder (allocating) before it
  // runs the bus's program. Forked while another thread of the game held the
  // sanitizer's allocator, that child waited for ever and the start with it.
  // The tests need no session bus: name one that is not there.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/game-test-bus", 0);
  testing_support::UseTestBackends();
  return RUN_ALL_TESTS();
}
