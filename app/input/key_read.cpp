// Reading a key state from the joystick and the keyboard.
#include "app/input/key_state.h"
#include "platform/input/joystick.h"
#include "platform/input/keyboard.h"

namespace {

// Down for this frame: a press shorter than a frame counts (see BeginKeyFrame).
bool KeyHeld(int vk) { return plat::KeyDownForFrame(vk); }

struct HatStep {
  uint32_t pov;
  uint16_t bits;
};
constexpr HatStep kHatSteps[] = {
    {0, kDirUp},
    {4500, kDirUp | kDirRight},
    {9000, kDirRight},
    {13500, kDirRight | kDirDown},
    {18000, kDirDown},
    {22500, kDirDown | kDirLeft},
    {27000, kDirLeft},
    {31500, kDirUp | kDirLeft},
};

// The keyboard's eight buttons: Z X C V A S D F.
constexpr int kButtonKeys[8] = {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};

}  // namespace

int cKeyState::Read(int /*player*/, int flags, int /*rate*/) {
  m_nDirCode = 5;
  m_wDir = 0;
  m_wButtons = 0;
  bool joyDir = false;
  bool joyButtons = false;

  if ((flags & kReadJoystick) && m_bJoyPresent) {
    plat::JOYINFOEX info;
    if (plat::joyGetPosEx(static_cast<uint32_t>(m_nJoyId), &info) != plat::JOYERR_NOERROR) {
      m_bJoyPresent = 0;  // dropped; the keyboard takes over at once
    } else {
      if (info.dwXpos <= m_uJoyLeft) {
        m_wDir |= kDirLeft;
        m_nDirCode -= 1;
      } else if (info.dwXpos >= m_uJoyRight) {
        m_wDir |= kDirRight;
        m_nDirCode += 1;
      }
      if (info.dwYpos <= m_uJoyUp) {
        m_wDir |= kDirUp;
        m_nDirCode -= 3;
      } else if (info.dwYpos >= m_uJoyDown) {
        m_wDir |= kDirDown;
        m_nDirCode += 3;
      }
      if (m_bJoyHasHat && m_nDirCode == 5) {
        for (const HatStep& step : kHatSteps) {
          if (info.dwPOV == step.pov) {
            m_wDir = step.bits;
            m_nDirCode = DirCodeFromBits(step.bits);
          }
        }
      }
      joyDir = m_nDirCode != 5;
      for (int b = 0; b < 8; ++b)
        if (info.dwButtons & m_wJoyButtonMask[b]) m_wButtons |= static_cast<uint16_t>(1u << b);
      joyButtons = m_wButtons != 0;
    }
  }

  if (flags & kReadKeyboard) {
    if (!joyDir) {
      if (KeyHeld(plat::VK_LEFT)) m_wDir |= kDirLeft, m_nDirCode -= 1;
      if (KeyHeld(plat::VK_RIGHT)) m_wDir |= kDirRight, m_nDirCode += 1;
      if (KeyHeld(plat::VK_UP)) m_wDir |= kDirUp, m_nDirCode -= 3;
      if (KeyHeld(plat::VK_DOWN)) m_wDir |= kDirDown, m_nDirCode += 3;
    }
    if (!joyButtons) {
      for (int b = 0; b < 8; ++b)
        if (KeyHeld(kButtonKeys[b])) m_wButtons |= static_cast<uint16_t>(1u << b);
    }
  }
  return 1;
}
