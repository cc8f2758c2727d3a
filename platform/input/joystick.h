// Joysticks in the shape the game reads them: ids 0..15, axes 0..65535
// (centred near 32767), a point-of-view hat in hundredths of a degree
// (JOY_POVCENTERED when centred) and a word of button bits.
//
// The readings come from a back end: none (no joysticks, the default, used by
// tests and headless runs), SDL (joystick_sdl.h) or a script (joystick_scripted.h).
#pragma once

#include <cstdint>
#include <memory>

namespace plat {

// Results (their Windows values).
inline constexpr uint32_t JOYERR_NOERROR = 0;
inline constexpr uint32_t JOYERR_PARMS = 165;      // no such id
inline constexpr uint32_t JOYERR_UNPLUGGED = 167;  // nothing attached at that id

inline constexpr uint32_t JOYCAPS_HASPOV = 0x10;
inline constexpr uint32_t JOYCAPS_POV4DIR = 0x20;
inline constexpr uint32_t JOY_POVCENTERED = 0xFFFF;
inline constexpr uint32_t kJoystickIds = 16;

// One reading of a joystick.
struct JOYINFOEX {
  uint32_t dwXpos = 32767;
  uint32_t dwYpos = 32767;
  uint32_t dwZpos = 32767;
  uint32_t dwRpos = 32767;
  uint32_t dwUpos = 32767;
  uint32_t dwVpos = 32767;
  uint32_t dwButtons = 0;       // bit n: button n + 1 held
  uint32_t dwButtonNumber = 0;  // how many buttons are held
  uint32_t dwPOV = JOY_POVCENTERED;
};

// What a joystick offers.
struct JOYCAPS {
  uint32_t wXmin = 0;
  uint32_t wXmax = 65535;
  uint32_t wYmin = 0;
  uint32_t wYmax = 65535;
  uint32_t wNumButtons = 0;
  uint32_t wNumAxes = 0;
  uint32_t wCaps = 0;  // JOYCAPS_* bits
};

// The number of joystick ids the back end supports (attached or not).
uint32_t joyGetNumDevs();
// Reads joystick id; JOYERR_NOERROR or the reason it cannot be read.
uint32_t joyGetPosEx(uint32_t id, JOYINFOEX* info);
uint32_t joyGetDevCaps(uint32_t id, JOYCAPS* caps);

class JoystickBackend {
 public:
  virtual ~JoystickBackend() = default;
  virtual uint32_t NumDevs() = 0;
  virtual uint32_t GetPos(uint32_t id, JOYINFOEX& info) = 0;
  virtual uint32_t GetCaps(uint32_t id, JOYCAPS& caps) = 0;
};

// Installs a back end (null: no joysticks). Safe while other threads read.
void SetJoystickBackend(std::shared_ptr<JoystickBackend> backend);
std::shared_ptr<JoystickBackend> CurrentJoystickBackend();

}  // namespace plat
