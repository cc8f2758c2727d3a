// Dialog 102: the ranking-name dialog's template and its control ids.
#pragma once

enum eNameDialogIds : int {
  IDD_NAME = 102,
  IDC_NAME_OK = 1000,
  IDC_NAME_EDIT = 1003,
  IDC_NAME_LABEL = 1007,
  IDC_NAME_CANVAS = 1075,
};

// Registers template 102 with the dialog layer (start-up).
void RegisterNameDialogTemplate();
