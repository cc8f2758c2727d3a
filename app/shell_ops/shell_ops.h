// Operations over the desktop used by the window thread: the exit question,
// the open and save file choosers, and showing a file's folder.
#pragma once

#include <string>

#include "foundation/containers.h"
#include "platform/core/handles.h"

// 1 when the answer is yes.
int ConfirmExit(plat::HWND owner, int english);

// filter: pairs of zero-ended texts (display text, pattern) ended by an empty
// one. With a result list, every chosen file is added as a full path. 1 when a
// file was chosen.
int OpenFileDlg(plat::HWND owner, char* file, int size, const char* filter, const char* title, const char* folder,
                const char* defExt, int multiSelect, cVector<std::string>* result);
// file: 260 bytes, cleared first unless keep is set (then it is the proposed
// name). 1 when a name was chosen.
int SaveFileDlg(plat::HWND owner, char* file, const char* filter, const char* title, const char* folder,
                const char* defExt, int keep);

// Opens the folder of the file in the desktop's file manager, without
// waiting for it. When the opener cannot be started, or ends in failure, the
// main window is told (WM_FOLDER_NOT_OPENED, naming that failure) and tells
// the player.
void ShowInExplorer(const char* path, plat::HWND owner);
// The box and report line of the failure a WM_FOLDER_NOT_OPENED names: the
// folder its request was for could not be opened, and why (xdg-open missing,
// ended by a signal, or its exit status). Each failure is told once; a number
// told before, or never given, tells nothing.
void TellFolderNotOpened(int failure);
// Tests: ShowInExplorer calls this instead (null: the file manager again).
using ShowInExplorerFn = void (*)(const char* path, plat::HWND owner);
void SetShowInExplorerForTests(ShowInExplorerFn fn);
