// The SDL joystick back end.
#pragma once

namespace plat {

// Installs the SDL back end; SDL's joystick subsystem starts at its first
// reading. Devices take the first free id (0..15) when they are first seen and
// keep it while they stay attached. Every id reads as unplugged when no
// joystick is attached or the subsystem cannot start.
void StartSdlJoysticks();
// Removes the SDL back end, closes the devices and stops the subsystem.
void StopSdlJoysticks();
// True while the SDL back end is the installed one.
bool IsSdlJoysticks();

}  // namespace plat
