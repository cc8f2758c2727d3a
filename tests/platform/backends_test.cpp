// The assembly of the back ends: a test program runs on the null ones, and the
// null set also takes back what a run on the real set left behind.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/audio.h"
#include "platform/core/clock.h"
#include "platform/input/joystick.h"
#include "platform/setup/backends.h"
#include "platform/video/message_box.h"

namespace {

using plat::BackendKind;

void ExpectAllNull(const plat::BackendState& b, bool clockToo) {
  EXPECT_EQ(b.window, BackendKind::Null);
  EXPECT_EQ(b.presenter, BackendKind::Null);
  EXPECT_EQ(b.audio, BackendKind::Null);
  EXPECT_EQ(b.dialogs, BackendKind::Null);
  EXPECT_EQ(b.messageBoxes, BackendKind::Null);
  EXPECT_EQ(b.joysticks, BackendKind::Null);
  if (clockToo) { EXPECT_EQ(b.clock, BackendKind::Null); }
}

// The test program's entry assembled the null set (the clock stays real there).
TEST(Backends, ATestProgramRunsOnTheNullOnes) {
  ExpectAllNull(plat::CurrentBackends(), false);
  EXPECT_EQ(plat::joyGetNumDevs(), 0u);
  EXPECT_EQ(plat::ShowMessageBox("text", "caption", plat::MB_OK), 0);  // nothing shown
  EXPECT_EQ(plat::ChosenAudioBackend(), plat::AudioBackend::Null);
}

// The real set (SDL's dummy audio driver standing in for a device), then the
// null set again: nothing of the real one stays, the SDL device included.
TEST(Backends, TheNullSetTakesBackTheRealOne) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  plat::AudioClose();
  plat::UseRealBackends();
  plat::BackendState real = plat::CurrentBackends();
  EXPECT_EQ(real.audio, BackendKind::Real);
  EXPECT_EQ(real.dialogs, BackendKind::Real);
  EXPECT_EQ(real.messageBoxes, BackendKind::Real);
  EXPECT_EQ(real.joysticks, BackendKind::Real);
  EXPECT_EQ(real.clock, BackendKind::Real);
  EXPECT_EQ(plat::joyGetNumDevs(), plat::kJoystickIds);
  ASSERT_TRUE(plat::AudioOpen()) << plat::AudioLastError();
  EXPECT_TRUE(plat::AudioIsOpenOn(plat::AudioBackend::Sdl));

  plat::UseNullBackends();
  ExpectAllNull(plat::CurrentBackends(), true);
  EXPECT_FALSE(plat::AudioIsOpen());
  EXPECT_EQ(plat::joyGetNumDevs(), 0u);
  plat::UseRealClock();
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
