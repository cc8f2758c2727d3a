// The SDL joystick back end.
#pragma once

namespace plat {

// Starts SDL's joystick subsystem and installs the SDL back end. Devices take
// the first free id (0..15) when they are first seen and keep it while they
// stay attached. False (and no joysticks) when the subsystem cannot start;
// with no joystick attached every id reads as unplugged.
bool StartSdlJoysticks();
// Removes the SDL back end, closes the devices and stops the subsystem.
void StopSdlJoysticks();
// True while the SDL back end is the installed one.
bool IsSdlJoysticks();

}  // namespace plat
