/*
 * Answers joystick queries shaped like the Windows joystick calls from SDL devices. Starting
 * brings up SDL's joystick subsystem and installs a shared backend object; stopping undoes both.
 * Each position or capability query takes the backend's lock, refreshes a fixed table of open
 * devices, then translates the state of the one at the requested id.
 */
#include "platform/input/joystick_sdl.h"

#include <SDL.h>

#include <mutex>

#include "platform/input/joystick.h"

namespace plat {
namespace {

class SdlJoysticks : public JoystickBackend {
 public:
  ~SdlJoysticks() override {
    std::lock_guard<std::mutex> lock(mutex_);
    for (SDL_Joystick*& js : slots_) {
      if (js) SDL_JoystickClose(js);
      js = nullptr;
    }
  }

  // Counts ids, not attached devices: an empty id answers JOYERR_UNPLUGGED.
  uint32_t NumDevs() override { return kJoystickIds; }

  uint32_t GetPos(uint32_t id, JOYINFOEX& info) override {
    std::lock_guard<std::mutex> lock(mutex_);
    SDL_Joystick* js = Refresh(id);
    if (!js) return JOYERR_UNPLUGGED;
    JOYINFOEX out;
    uint32_t* axes[] = {&out.dwXpos, &out.dwYpos, &out.dwZpos,
                        &out.dwRpos, &out.dwUpos, &out.dwVpos};
    int numAxes = SDL_JoystickNumAxes(js);
    // Shifts SDL's signed range to unsigned: -32768 becomes 0, 0 becomes 32768, 32767 becomes
    // 65535.
    for (int a = 0; a < 6 && a < numAxes; ++a)
      *axes[a] = static_cast<uint32_t>(SDL_JoystickGetAxis(js, a) + 32768);
    int numButtons = SDL_JoystickNumButtons(js);
    for (int b = 0; b < 32 && b < numButtons; ++b) {
      if (SDL_JoystickGetButton(js, b)) {
        out.dwButtons |= 1u << b;
        ++out.dwButtonNumber;
      }
    }
    if (SDL_JoystickNumHats(js) > 0) out.dwPOV = HatToPov(SDL_JoystickGetHat(js, 0));
    info = out;
    return JOYERR_NOERROR;
  }

  uint32_t GetCaps(uint32_t id, JOYCAPS& caps) override {
    std::lock_guard<std::mutex> lock(mutex_);
    SDL_Joystick* js = Refresh(id);
    if (!js) return JOYERR_UNPLUGGED;
    JOYCAPS out;
    out.wNumAxes = static_cast<uint32_t>(SDL_max(SDL_JoystickNumAxes(js), 0));
    // SDL reports failure as a negative count, which the cast would turn into a huge one.
    out.wNumButtons = static_cast<uint32_t>(SDL_min(SDL_max(SDL_JoystickNumButtons(js), 0), 32));
    if (SDL_JoystickNumHats(js) > 0) out.wCaps |= JOYCAPS_HASPOV | JOYCAPS_POV4DIR;
    caps = out;
    return JOYERR_NOERROR;
  }

 private:
  // Hundredths of a degree clockwise from up, so right and down together give 13500.
  static uint32_t HatToPov(Uint8 hat) {
    switch (hat) {
      case SDL_HAT_UP: return 0;
      case SDL_HAT_RIGHTUP: return 4500;
      case SDL_HAT_RIGHT: return 9000;
      case SDL_HAT_RIGHTDOWN: return 13500;
      case SDL_HAT_DOWN: return 18000;
      case SDL_HAT_LEFTDOWN: return 22500;
      case SDL_HAT_LEFT: return 27000;
      case SDL_HAT_LEFTUP: return 31500;
      default: return JOY_POVCENTERED;
    }
  }

  // Brings the readings and the id table up to date and returns the device at id.
  SDL_Joystick* Refresh(uint32_t id) {
    SDL_JoystickUpdate();
    // Detached devices go first, so that a new one can take the freed id in the same pass.
    for (SDL_Joystick*& js : slots_) {
      if (js && !SDL_JoystickGetAttached(js)) {
        SDL_JoystickClose(js);
        js = nullptr;
      }
    }
    int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) {
      SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device);
      bool known = false;
      int free = -1;
      for (int s = 0; s < static_cast<int>(kJoystickIds); ++s) {
        // Compared by instance id because device indices shift as joysticks come and go.
        if (slots_[s] && SDL_JoystickInstanceID(slots_[s]) == instance) known = true;
        if (!slots_[s] && free < 0) free = s;
      }
      // With no free slot the device waits; a failed open leaves null, so the next refresh tries
      // again.
      if (!known && free >= 0) slots_[free] = SDL_JoystickOpen(device);
    }
    return id < kJoystickIds ? slots_[id] : nullptr;
  }

  // Guards slots_. Refresh relies on its caller holding it, and locking again there would
  // deadlock.
  std::mutex mutex_;
  SDL_Joystick* slots_[kJoystickIds] = {};
};

// Keeps repeated starts to one subsystem init, matched by one quit.
bool g_started = false;

}  // namespace

bool StartSdlJoysticks() {
  if (!g_started) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
      SetJoystickBackend(nullptr);
      return false;
    }
    g_started = true;
  }
  SetJoystickBackend(std::make_shared<SdlJoysticks>());
  return true;
}

bool IsSdlJoysticks() { return dynamic_cast<SdlJoysticks*>(CurrentJoystickBackend().get()) != nullptr; }

void StopSdlJoysticks() {
  if (!g_started) return;
  SetJoystickBackend(nullptr);  // closes the devices (last reader done)
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  g_started = false;
}

}  // namespace plat
