// What the entry point and start-up share: how the program was started and the
// objects start-up makes that no lower layer owns.
#pragma once

#include <cstdint>
#include <string>

#include "database/effect_state_table.h"
#include "graphics/font.h"
#include "sound/bgm/bgm_player.h"

// 1 when started by the editor for test play.
extern int bEditorStart;
// The editor's test-play stage file (only with bEditorStart).
extern std::string sTestPlayFile;
// 1 when start-up played the "FreeStage" stage directly.
extern int bDirectStage;
// 1 once start-up has succeeded.
extern uint8_t bStarted;
// 1 once a start-up step has failed (Shutdown then saves nothing).
extern int bStartFailed;

extern cBgmPlayer g_BgmPlayer;
extern cFontDesc g_FontDescs[kFontCount];
// The three fonts, made by start-up and released by shut-down (null outside).
extern cFont* g_Fonts;

// Services of the game objects and the front end that start-up calls; each
// subsystem sets its own when it is linked in. Unset, start-up skips the
// command-parameter table and refuses a direct stage play with a report line.
struct StartupServices {
  void (*InitCmdParamTable)() = nullptr;
  // Plays the stage file directly at start (direct = 1); false on failure.
  bool (*PlayStageFile)(const char* fileName, int direct) = nullptr;
  // The prepared effect states of the game objects (character effects and
  // screen effects, forward and reversed); null ones are not prepared.
  cEffectStateTable* pCharaFx = nullptr;
  cEffectStateTable* pCharaFxRev = nullptr;
  cEffectStateTable* pScreenFx = nullptr;
  cEffectStateTable* pScreenFxRev = nullptr;
};
extern StartupServices g_StartupServices;
