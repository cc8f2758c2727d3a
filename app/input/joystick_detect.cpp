// Finding a joystick for player 0.
#include "app/input/key_config.h"
#include "platform/input/joystick.h"

namespace {

int g_prevJoysticks = 0;  // joysticks present at the previous call
int g_idleCountdown = 0;  // frames without input before looking again

bool AnyInput(const cVector<cKeyState>& keyStates) {
  for (const cKeyState& state : keyStates)
    if (state.m_wDir != 0 || state.m_wButtons != 0) return true;
  return false;
}

}  // namespace

void ResetJoystickDetection() {
  g_prevJoysticks = 0;
  g_idleCountdown = 0;
}

// A detection is due when fewer joysticks are present than at the previous
// call (one was dropped), or, while none is present, after rate x 4 frames
// without any input (at once on the first call).
void DetectJoysticks(int rate, cVector<cKeyState>& keyStates) {
  int present = 0;
  for (const cKeyState& state : keyStates)
    if (state.m_bJoyPresent) ++present;
  bool due = present < g_prevJoysticks;
  g_prevJoysticks = present;
  if (present == 0) {
    if (g_idleCountdown > 0) {
      if (AnyInput(keyStates)) g_idleCountdown = rate * 4;
      else --g_idleCountdown;
    }
    if (g_idleCountdown <= 0) {
      due = true;
      g_idleCountdown = rate * 4;
    }
  }
  if (!due || keyStates.empty()) return;

  // Only player 0 is ever given a joystick.
  cKeyState& player = keyStates.At(0);
  uint32_t ids = plat::joyGetNumDevs();
  for (uint32_t id = 0; id < ids; ++id) {
    plat::JOYINFOEX info;
    if (plat::joyGetPosEx(id, &info) != plat::JOYERR_NOERROR) {
      player.m_bJoyPresent = 0;
      continue;
    }
    plat::JOYCAPS caps;
    if (plat::joyGetDevCaps(id, &caps) != plat::JOYERR_NOERROR) continue;
    player.m_bJoyPresent = 1;
    player.m_nJoyId = static_cast<int32_t>(id);
    uint32_t xThird = (caps.wXmax - caps.wXmin) / 3;
    uint32_t yThird = (caps.wYmax - caps.wYmin) / 3;
    player.m_uJoyLeft = caps.wXmin + xThird;
    player.m_uJoyRight = caps.wXmax - xThird;
    player.m_uJoyUp = caps.wYmin + yThird;
    player.m_uJoyDown = caps.wYmax - yThird;
    player.m_bJoyHasHat = (caps.wCaps & (plat::JOYCAPS_HASPOV | plat::JOYCAPS_POV4DIR)) != 0;
    return;
  }
}
