// A joystick back end whose devices a test plugs, moves and unplugs.
#pragma once

#include <mutex>

#include "platform/input/joystick.h"

namespace plat {

class ScriptedJoysticks : public JoystickBackend {
 public:
  struct Device {
    bool plugged = false;
    JOYCAPS caps;
    JOYINFOEX pos;
  };

  // Attaches a device at id (0..15) with the given capabilities, centred.
  void Plug(uint32_t id, const JOYCAPS& caps = JOYCAPS{});
  void Unplug(uint32_t id);
  // Sets the reading of a plugged device.
  void SetPos(uint32_t id, const JOYINFOEX& pos);
  // Makes the capabilities query of a device fail (a driver that answers
  // readings but no capabilities).
  void FailCaps(uint32_t id, bool fail);

  uint32_t NumDevs() override { return kJoystickIds; }
  uint32_t GetPos(uint32_t id, JOYINFOEX& info) override;
  uint32_t GetCaps(uint32_t id, JOYCAPS& caps) override;

 private:
  std::mutex mutex_;
  Device devices_[kJoystickIds];
  bool failCaps_[kJoystickIds] = {};
};

}  // namespace plat
