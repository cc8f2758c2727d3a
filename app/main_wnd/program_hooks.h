// The dialogs and loaders the main window's program messages open and call.
// They belong to the stage (replays) and the front end (ranking-name,
// file-selection and replay-save dialogs), which fill these hooks; an empty
// hook does nothing and answers "not chosen" / failure.
// Only ShowScaleMenu has a filling of its own (the dialog layer's popup menu).
//   1025  RunNameDialog, then SetNameDialogDone
//   1026  RunFileSelDialog (mode 0), then PlayStageFile
//   1027  RunFileSelDialog (mode 1), then LoadReplayFile
//   1028  MakeReplayFileName, RunFileSelDialog (mode 2), then SaveReplayFile
//   1030  SetCurrentMusic (kind 6: the progress record's current music)
//   1033  RunReplaySaveDialog, then SaveReplayFile and SetReplaySaveDone
#pragma once

#include "platform/core/handles.h"
#include "platform/dialog/popup_menu.h"

inline constexpr int kFileNameSize = 260;

struct ProgramMessageHooks {
  void (*RunNameDialog)(plat::HWND owner) = nullptr;
  void (*SetNameDialogDone)() = nullptr;
  // mode 0 load a stage file, 1 load a replay, 2 save a replay; name: 260 bytes,
  // the proposed name in, the chosen path out. 1 when a file was chosen.
  int (*RunFileSelDialog)(plat::HWND owner, int mode, char* name) = nullptr;
  int (*PlayStageFile)(const char* path, int flag) = nullptr;
  // Loads into the current-play replay and makes the name the current file name.
  int (*LoadReplayFile)(const char* path) = nullptr;
  // which: 0 current play, 1 previous play. 1 when a name could be proposed.
  int (*MakeReplayFileName)(int which, char* name) = nullptr;
  int (*SaveReplayFile)(int which, const char* path) = nullptr;
  // which: 0 current play, 1 previous play (1033's wParam). 1 when the dialog
  // returned a name (it may be empty when none could be built).
  int (*RunReplaySaveDialog)(plat::HWND owner, int which, char* name) = nullptr;
  void (*SetReplaySaveDone)() = nullptr;
  void (*SetCurrentMusic)(int number) = nullptr;
  // The editor's end notice (test play): the int sent, 1 normal end.
  void (*NotifyEditorEnd)(int value) = nullptr;
  // The window-scale popup offered on Alt+Space: the item texts (ids 1..n)
  // and the id of the window's scale (the menu's choice as it opens) in; the
  // chosen id out, 0 for none. Filled from the start with the dialog layer's
  // popup menu (drawn in the game window, answered by scripts in tests).
  int (*ShowScaleMenu)(plat::HWND owner, const char* const* items, int count, int current) =
      plat::ShowPopupMenuAtCursor;
};

void SetProgramMessageHooks(const ProgramMessageHooks& hooks);
const ProgramMessageHooks& GetProgramMessageHooks();
