#include "app/startup/start_links.h"

#include "app/boot/boot_data.h"
#include "app/program/program_state.h"
#include "app/scene/player_option_hooks.h"
#include "database/flow_load_hooks.h"
#include "database/palette_lists.h"
#include "project/global_records.h"
#include "project/progress_globals.h"

namespace {

const char* GameTitle() { return g_SystemData.m_strTitle.c_str(); }

// Read when flows load: the system data holds its defaults until System.dat
// is loaded (after the database, before the palettes and stages).
int StartedByEditor() { return bEditorStart; }
int KeepTestPlayFlowSwitch() { return g_SystemData.m_nDefLoadOption; }

// Option.dat, loaded with the player's files; its defaults until then.
int OptionGamepad() { return g_OptionData.m_bJoystick; }
int OptionMusicVolume() { return g_OptionData.m_nBgmVolume; }

}  // namespace

void ConnectStartupHooks() {
  RegisterDrawModeTemplate();
  SetGameTitleSource(GameTitle);
  g_FlowLoadHooks.EditorStart = StartedByEditor;
  g_FlowLoadHooks.KeepTestPlayFlows = KeepTestPlayFlowSwitch;
  AttachPaletteCounts();
  SetPlayerOptionHooks({OptionGamepad, OptionMusicVolume});
}
