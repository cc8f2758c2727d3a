/*
 * Checks the joystick calls against three back ends in turn: none, a scripted one, and SDL's with
 * a virtual device. Which back end answers is state shared by the process, so each test sets its
 * own before asking anything, and the two that install one take it away at the end. Device state
 * is changed behind the calls, through the script or SDL, and then read back through them.
 */
#include "platform/input/joystick.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/joystick_scripted.h"
#include "platform/input/joystick_sdl.h"

TEST(Joystick, NoBackendMeansNoJoysticks) {
  plat::SetJoystickBackend(nullptr);
  plat::JOYINFOEX info;
  plat::JOYCAPS caps;
  EXPECT_EQ(plat::joyGetNumDevs(), 0u);
  EXPECT_NE(plat::joyGetPosEx(0, &info), plat::JOYERR_NOERROR);
  EXPECT_NE(plat::joyGetDevCaps(0, &caps), plat::JOYERR_NOERROR);
}

TEST(Joystick, ScriptedDevicesPlugAndUnplug) {
  auto script = std::make_shared<plat::ScriptedJoysticks>();
  plat::SetJoystickBackend(script);
  plat::JOYINFOEX info;
  // Counts the ids that may be asked for, not the devices present: id 3 is valid but unplugged,
  // while id 16 is a bad parameter.
  EXPECT_EQ(plat::joyGetNumDevs(), 16u);
  EXPECT_EQ(plat::joyGetPosEx(3, &info), plat::JOYERR_UNPLUGGED);
  script->Plug(3);
  plat::JOYINFOEX moved;
  moved.dwXpos = 0;
  moved.dwButtons = 5;
  script->SetPos(3, moved);
  ASSERT_EQ(plat::joyGetPosEx(3, &info), plat::JOYERR_NOERROR);
  EXPECT_EQ(info.dwXpos, 0u);
  EXPECT_EQ(info.dwButtons, 5u);
  EXPECT_EQ(plat::joyGetPosEx(16, &info), plat::JOYERR_PARMS);
  script->Unplug(3);
  EXPECT_EQ(plat::joyGetPosEx(3, &info), plat::JOYERR_UNPLUGGED);
  plat::SetJoystickBackend(nullptr);
}

// The SDL back end, headless, with a virtual device standing in for a pad.
TEST(Joystick, SdlBackendReadsAVirtualDevice) {
  ASSERT_TRUE(plat::StartSdlJoysticks()) << SDL_GetError();
  ASSERT_EQ(plat::joyGetNumDevs(), 16u);

  // Two axes, ten buttons and one hat; the search below knows the device by its axes and buttons.
  int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 10, 1);
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_Joystick* js = SDL_JoystickOpen(device);
  ASSERT_NE(js, nullptr);

  // Find the id the device was given (real pads, if any, hold lower ids).
  int id = -1;
  for (uint32_t i = 0; i < 16 && id < 0; ++i) {
    plat::JOYCAPS caps;
    if (plat::joyGetDevCaps(i, &caps) == plat::JOYERR_NOERROR && caps.wNumButtons == 10 &&
        caps.wNumAxes == 2)
      id = static_cast<int>(i);
  }
  ASSERT_GE(id, 0);
  plat::JOYCAPS caps;
  ASSERT_EQ(plat::joyGetDevCaps(id, &caps), plat::JOYERR_NOERROR);
  EXPECT_EQ(caps.wXmin, 0u);
  EXPECT_EQ(caps.wXmax, 65535u);
  EXPECT_NE(caps.wCaps & plat::JOYCAPS_HASPOV, 0u);

  struct Case {
    Sint16 x, y;
    Uint8 hat;
    uint32_t xpos, ypos, pov;
  };
  // Axes shift by 32768 into 0..65535, so -1 reads 32767 and 0 reads 32768. The hat reads in
  // hundredths of a degree clockwise from up: left-down is 225 degrees, 22500. Up is 0, so centred
  // needs a value of its own.
  const Case cases[] = {
      {-32768, 32767, SDL_HAT_RIGHTUP, 0, 65535, 4500},
      {0, -1, SDL_HAT_CENTERED, 32768, 32767, plat::JOY_POVCENTERED},
      {0, 0, SDL_HAT_UP, 32768, 32768, 0},
      {0, 0, SDL_HAT_LEFT, 32768, 32768, 27000},
      {0, 0, SDL_HAT_LEFTDOWN, 32768, 32768, 22500},
  };
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualAxis(js, 0, c.x);
    SDL_JoystickSetVirtualAxis(js, 1, c.y);
    SDL_JoystickSetVirtualHat(js, 0, c.hat);
    plat::JOYINFOEX info;
    // The test never calls SDL_JoystickUpdate, so the new values must show without it.
    ASSERT_EQ(plat::joyGetPosEx(id, &info), plat::JOYERR_NOERROR);
    EXPECT_EQ(info.dwXpos, c.xpos);
    EXPECT_EQ(info.dwYpos, c.ypos);
    EXPECT_EQ(info.dwPOV, c.pov);
  }
  SDL_JoystickSetVirtualButton(js, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(js, 9, SDL_PRESSED);
  plat::JOYINFOEX info;
  ASSERT_EQ(plat::joyGetPosEx(id, &info), plat::JOYERR_NOERROR);
  // Buttons 0 and 9 set bits 0x001 and 0x200; dwButtonNumber is how many are down, not an index.
  EXPECT_EQ(info.dwButtons, 0x201u);
  EXPECT_EQ(info.dwButtonNumber, 2u);

  SDL_JoystickClose(js);
  SDL_JoystickDetachVirtual(device);
  EXPECT_EQ(plat::joyGetPosEx(id, &info), plat::JOYERR_UNPLUGGED);
  plat::StopSdlJoysticks();
  EXPECT_EQ(plat::joyGetNumDevs(), 0u);
}
