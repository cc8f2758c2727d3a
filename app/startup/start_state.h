// What the entry point and start-up share: how the program was started and the
// objects start-up makes that no lower layer owns.
#pragma once

#include <cstdint>
#include <string>

#include "app/program/program_objects.h"
#include "app/program/program_state.h"
#include "database/effect_state_table.h"
#include "graphics/font.h"

// The editor's test-play stage file (only with bEditorStart).
extern std::string sTestPlayFile;
// 1 once a start-up step has failed (Shutdown then saves nothing).
extern int bStartFailed;
// The descriptors the three fonts are made from.
extern cFontDesc g_FontDescs[kFontCount];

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
