// Dialog 104: the host of the file choosers (never shown) and its control ids.
#pragma once

enum eFileSelDialogIds : int {
  IDD_FILE_SEL = 104,
  IDC_FILE_SEL_CANVAS = 1075,
};

// Registers template 104 with the dialog layer (start-up).
void RegisterFileSelDialogTemplate();
