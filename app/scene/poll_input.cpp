#include "app/input/key_config.h"
#include "app/input/key_script.h"
#include "app/scene/player_option_hooks.h"
#include "app/scene/scene_mgr.h"
#include "app/scene/stage_link.h"
#include "platform/input/keyboard.h"

namespace {
bool g_firstPoll = true;
}  // namespace

void ResetPollInput() { g_firstPoll = true; }

void PollInput(cVector<cKeyState>& keyStates) {
  // With the gamepad option off, joysticks are looked for once; with it on, on
  // every poll but during the running play of a stage.
  const bool inPlay = g_SceneMgr.m_nScene == kSceneStage && g_pLiveStage && g_pLiveStage->StateIndex() == 2;
  if (GamepadOption() ? !inPlay : g_firstPoll) DetectJoysticks(g_SceneMgr.m_nTargetFps, keyStates);
  g_firstPoll = false;
  // The frame being made: one after those presented.
  if (cKeyScript* script = KeyScript()) script->Apply(g_SceneMgr.m_nPresented + 1);
  // The keyboard as this frame reads it: a press that came and went since
  // the last poll counts once.
  plat::BeginKeyFrame();

  if (g_KeyConfig.m_bOn) {
    keyStates.At(0);
    PollKeyBindings(keyStates, g_KeyConfig, 60);
    return;
  }
  for (int i = 0; i < keyStates.Count(); ++i)
    keyStates[i].Read(i, i == 0 ? kReadJoystick | kReadKeyboard : kReadJoystick, 60);
}
