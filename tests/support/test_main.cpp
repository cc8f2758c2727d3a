// The entry of every test program: the tests run on the platform's null back
// ends (headless window, null presenter and audio, scripted dialogs, no message
// boxes or joysticks). The clock is the exception: many tests run the program's
// own threads and pace themselves in real time, so the programs start on the
// real clock and the tests that want the virtual one switch to it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/setup/backends.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  plat::UseNullBackends();
  plat::UseRealClock();
  return RUN_ALL_TESTS();
}
