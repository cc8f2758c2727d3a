/*
 * Supplies, loads and polls the key bindings that can replace player 0's input. Loading checks the
 * record once, and polling relies on that check when it uses a device number as an index, so a
 * configuration filled in elsewhere must keep the same limits. Polling refreshes the joystick
 * readings first, then resolves the bindings against them or the keyboard.
 */
#include "app/input/key_config.h"

#include <bit>
#include <cstring>

#include "foundation/player_file_read.h"
#include "platform/input/keyboard.h"

static_assert(std::endian::native == std::endian::little,
              "KeyConfig.dat is read as it lies in memory");

KeyConfig g_KeyConfig = {};

void DefaultKeyConfig(KeyConfig& config) {
  static const uint16_t kCodes[kKeyBindings] = {37, 39, 38, 40, 'Z', 'X', 'C', 'V',
                                                'A', 'S', 'D', 'F'};
  for (int i = 0; i < kKeyBindings; ++i) {
    config.m_Player.m_Bind[i].m_nDevice = kKeyDeviceKeyboard;
    config.m_Player.m_Bind[i].m_wCode = kCodes[i];
  }
  config.m_Player.m_nCount = kKeyBindings;
  config.m_nPlayers = 1;
  config.m_bOn = 0;
}

namespace {

// Whether PollKeyBindings can use the configuration without reading outside
// the record or the key states.
bool KeyConfigValid(const KeyConfig& config, int keyStates) {
  if (config.m_nPlayers != 1 || config.m_Player.m_nCount > kKeyBindings) return false;
  // The four direction bindings are polled whatever the count says, so they are checked even when
  // it is lower: a count of 2 checks 4 bindings, a count of 12 checks 12.
  int used = config.m_Player.m_nCount > 4 ? config.m_Player.m_nCount : 4;
  for (int i = 0; i < used; ++i) {
    int32_t device = config.m_Player.m_Bind[i].m_nDevice;
    if (device != kKeyDeviceKeyboard && (device < 0 || device >= keyStates)) return false;
  }
  return true;
}

}  // namespace

int LoadKeyConfig(const char* path, KeyConfig& config, int keyStates) {
  // Read into a local so that a failed read or a refused record cannot leave the caller's
  // configuration half changed.
  KeyConfig read;
  if (ReadPlayerBytes(&read, sizeof read, path, PlayerFileKind::Keys) != PlayerRead::Loaded) return 0;
  if (!KeyConfigValid(read, keyStates)) {
    RefusePlayerFile(path, PlayerFileKind::Keys, PlayerFileRefusal::Damaged);
    return 0;
  }
  config = read;
  return 1;
}

namespace {

bool BindingHeld(const KeyBinding& bind, cVector<cKeyState>& keyStates) {
  if (bind.m_nDevice == kKeyDeviceKeyboard) return plat::KeyDownForFrame(bind.m_wCode);
  const cKeyState& source = keyStates.At(bind.m_nDevice);
  switch (bind.m_wCode) {
    case kBindLeft: return (source.m_wDir & kDirLeft) != 0;
    case kBindRight: return (source.m_wDir & kDirRight) != 0;
    case kBindUp: return (source.m_wDir & kDirUp) != 0;
    case kBindDown: return (source.m_wDir & kDirDown) != 0;
    // Any other code is a mask of button bits. Read sets only bits 0 to 7, so the direction codes
    // from 256 up cannot clash with a button.
    default: return (source.m_wButtons & bind.m_wCode) != 0;
  }
}

}  // namespace

int PollKeyBindings(cVector<cKeyState>& keyStates, const KeyConfig& config, int rate) {
  if (config.m_bOn == 0) return 0;
  for (cKeyState& state : keyStates) state.Read(0, kReadJoystick, rate);

  // The record holds one player block; a validated configuration has one player.
  const KeyPlayerBlock& block = config.m_Player;
  const KeyBinding* bind = block.m_Bind;
  uint16_t dir = 0, buttons = 0;
  int code = 5;
  // Player 0's own joystick reading may be a source here, so the results gather in locals and
  // overwrite it only after the last binding is tested. Left with up gives code 5 - 1 - 3 = 1.
  if (BindingHeld(bind[0], keyStates)) dir |= kDirLeft, code -= 1;
  else if (BindingHeld(bind[1], keyStates)) dir |= kDirRight, code += 1;
  if (BindingHeld(bind[2], keyStates)) dir |= kDirUp, code -= 3;
  else if (BindingHeld(bind[3], keyStates)) dir |= kDirDown, code += 3;
  int count = block.m_nCount < kKeyBindings ? block.m_nCount : kKeyBindings;
  for (int b = 4; b < count; ++b)
    if (BindingHeld(bind[b], keyStates)) buttons |= static_cast<uint16_t>(1u << (b - 4));

  // Only configured players take a result; the others keep their joystick reading.
  if (config.m_nPlayers >= 1 && !keyStates.empty()) {
    cKeyState& player = keyStates.At(0);
    player.m_nDirCode = code;
    player.m_wDir = dir;
    player.m_wButtons = buttons;
  }
  return 1;
}
