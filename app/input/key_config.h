// The key configuration: "user_data\KeyConfig.dat", 108 bytes, little-endian,
// which is also its form in memory.
#pragma once

#include <cstdint>

#include "app/input/key_state.h"

inline constexpr int32_t kKeyDeviceKeyboard = 8;
inline constexpr int kKeyBindings = 12;
inline constexpr int kKeyConfigSize = 108;

// Codes of a joystick binding that name a direction of that key state.
inline constexpr uint16_t kBindLeft = 256;
inline constexpr uint16_t kBindRight = 512;
inline constexpr uint16_t kBindUp = 1024;
inline constexpr uint16_t kBindDown = 2048;

#pragma pack(push, 1)
struct KeyBinding {
  int32_t m_nDevice;  // 8 keyboard (code = virtual-key code), else a key-state index
  uint16_t m_wCode;
  uint8_t m_Spare[2];
};

// Bindings 0..3 are left, right, up, down; binding 4 + b is button b + 1.
struct KeyPlayerBlock {
  KeyBinding m_Bind[kKeyBindings];
  int32_t m_nCount;
};

struct KeyConfig {
  KeyPlayerBlock m_Player;  // room for player 0 only
  int32_t m_nPlayers;
  int32_t m_bOn;  // 0: the built-in keys; otherwise the bindings
};
#pragma pack(pop)
static_assert(sizeof(KeyConfig) == kKeyConfigSize);

// The program's key configuration.
extern KeyConfig g_KeyConfig;

// Arrows for the directions, Z X C V A S D F for the buttons; switched off.
void DefaultKeyConfig(KeyConfig& config);

// Reads the file (a player's file) into the configuration; 1 when it was
// read. A missing file, or one refused (no plain file, not of 108 bytes, a
// device that is neither the keyboard nor one of keyStates key states, more
// than 12 bindings, a player count other than 1: told once a run), gives 0
// and leaves the configuration as it was: the caller applies the defaults.
int LoadKeyConfig(const char* path, KeyConfig& config, int keyStates = 1);

// When the configuration is switched on, reads every key state through the
// bindings and returns 1; 0 (nothing read) when it is off.
int PollKeyBindings(cVector<cKeyState>& keyStates, const KeyConfig& config, int rate);

// Looks for a joystick when one is due (see key_config.cpp) and gives it to
// player 0.
void DetectJoysticks(int rate, cVector<cKeyState>& keyStates);
// Forgets the detection's memory (start of a run; tests).
void ResetJoystickDetection();
