// The player's options the shell reads (Option.dat belongs to the save data):
// the gamepad option and the music volume setting 0..7. Start-up fills these
// from the player's Option.dat record; unfilled, the gamepad option is off and
// the music volume full (7).
#pragma once

struct PlayerOptionHooks {
  int (*GamepadOption)() = nullptr;
  int (*MusicVolume)() = nullptr;
};

void SetPlayerOptionHooks(const PlayerOptionHooks& hooks);
int GamepadOption();
int MusicVolumeSetting();
