// What loading and checking flows reads from the layers above the database:
// whether the program was started by the editor for test play (application
// shell), the project's switch that keeps test-play flows (system data), and
// the sizes of the palettes that commands name definitions of (common palette
// and the stage loaded for play). Each is a hook the owning layer sets when it
// starts; until then the wrappers answer "not started by the editor", "switch
// off" and "size unknown".
#pragma once

// The palettes a command can name definitions in.
enum ePaletteSource : int { PAL_SRC_COMMON = 0, PAL_SRC_STAGE = 1 };
// The definition lists of a palette.
enum ePaletteList : int { PAL_LIST_BLOCK = 0, PAL_LIST_CHARA = 1, PAL_LIST_ITEM = 2 };

struct cFlowLoadHooks {
  // Non-zero when the editor started the program for test play.
  int (*EditorStart)() = nullptr;
  // The system data's keep switch for test-play flows.
  int (*KeepTestPlayFlows)() = nullptr;
  // The number of definitions in a list of a palette; negative when that
  // palette is not available.
  int (*PaletteDefCount)(ePaletteSource source, ePaletteList list) = nullptr;
};

extern cFlowLoadHooks g_FlowLoadHooks;

// 1 when flows marked test-play only stay on load (started by the editor, or
// the keep switch is on).
int KeepTestPlayFlowsOnLoad();
// The size of a palette list; -1 when unknown (no hook, or the palette is not
// available), in which case indexes into it are left as they are.
int PaletteDefCount(ePaletteSource source, ePaletteList list);
