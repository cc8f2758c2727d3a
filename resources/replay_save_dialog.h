// Dialog 105: the replay-save dialog's template and its control ids.
#pragma once

enum eReplaySaveDialogIds : int {
  IDD_REPLAY_SAVE = 105,
  IDC_REPLAY_SAVE_CANCEL = 1001,
  IDC_REPLAY_SAVE_NOT_CLEARED = 1002,
  IDC_REPLAY_SAVE_CLEARED = 1011,
  IDC_REPLAY_SAVE_QUESTION = 1012,
  IDC_REPLAY_SAVE_CANVAS = 1075,
};

// Registers template 105 with the dialog layer (start-up).
void RegisterReplaySaveDialogTemplate();
