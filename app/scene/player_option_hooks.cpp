/*
 * Answers each option through its registered callback, or with a fixed default while that callback
 * is null.
 */
#include "app/scene/player_option_hooks.h"

namespace {
PlayerOptionHooks g_hooks;
}  // namespace

void SetPlayerOptionHooks(const PlayerOptionHooks& hooks) { g_hooks = hooks; }
int GamepadOption() { return g_hooks.GamepadOption ? g_hooks.GamepadOption() : 0; }
int MusicVolumeSetting() { return g_hooks.MusicVolume ? g_hooks.MusicVolume() : 7; }
