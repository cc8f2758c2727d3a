// The game's only top-level window. Its handler runs on the window thread and
// serves the program's own messages (1025 to 1030, 1033, 1124 to 1126) that
// the game and pause threads send it, the close sequence, window scales and the
// window placement file.
#pragma once

#include <string>

#include "app/main_wnd/wnd_placement.h"
#include "app/wnd/wnd.h"
#include "foundation/containers.h"

// The program's own messages.
inline constexpr plat::UINT WM_NAME_DIALOG = 1025;
inline constexpr plat::UINT WM_LOAD_STAGE = 1026;
inline constexpr plat::UINT WM_LOAD_REPLAY = 1027;
inline constexpr plat::UINT WM_SAVE_REPLAY_FILE = 1028;
inline constexpr plat::UINT WM_SYS_SOUND = 1029;
inline constexpr plat::UINT WM_BGM = 1030;
inline constexpr plat::UINT WM_REPLAY_SAVE_DIALOG = 1033;
inline constexpr plat::UINT WM_RESTORE_DISPLAY = 1124;
// Posted from any thread: a folder asked of the file manager was not opened
// (wParam: the failure, as TellFolderNotOpened takes it).
inline constexpr plat::UINT WM_FOLDER_NOT_OPENED = 1125;
// Posted by the window to itself: the step (wParam) to take for the size the
// window manager gave the window (cMainWnd::FollowStep).
inline constexpr plat::UINT WM_STEP_TO_SIZE_GIVEN = 1126;

inline constexpr int kMaxWindowScale = 20;

// The step (the scale of 640x480) a client area of the size is at: the
// nearest one, at least 1. A window manager may give the window a size a
// few pixels off the one asked for (its own size rules, a tiling layout):
// the window is still at the step it was asked at.
int NearestScale(int width, int height);
// The largest step whose client area fits the work area's width and height,
// wherever it starts on the desktop (a panel along the top or the left takes
// its edges away from the origin; a monitor right of or below another starts
// there), as a 16-bit value.
int LargestScale(const plat::RECT& workArea);
// The step to take when the window manager gave a window asked at `asked` a
// client area of width x height: the largest step that fits what it gave,
// when that is below the one asked; 0 when the size given holds the step
// asked or no step fits it (never below 1).
int StepThatFits(int asked, int width, int height);

class cMainWnd : public cWnd {
 public:
  plat::LRESULT OnEntry(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override;
  int OnMessage(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) override;
  int OnCreate() override { return 0; }

  // The idle step: at most one request flag per pass becomes its message. Returns 1.
  int ForwardRequests();
  // Whether a request flag is up for ForwardRequests (any thread: flags only).
  static bool RequestsWaiting();

  int MaxScale() const;
  int CurrentScale() const;
  void SetScale(int scale);
  void ApplyMaxScale();
  // The step the start asked the window at (centred on the desktop, or at
  // a kept place) is followed: the first time the shown window, normal,
  // gets a client area smaller than the step from the window manager (one
  // that keeps a window and its frame on the screen narrows a wide one),
  // the window takes the largest step that fits what it got, as the
  // player's step does, and centred again when it was; that step is
  // followed in turn, never below 1. The player's own step, a maximised or
  // iconified window ends the following.
  void FollowStep(int step, bool centred);
  // The scale items "100% (640*480)" ... offered by the system menu, once the
  // Direct3D device exists in a window (empty before).
  const cVector<std::string>& ScaleItems() const { return m_vScaleItems; }

  void SetBgmFile(int index, int number);

  // Back to the state of a fresh window (tests).
  void ResetState();

  int m_bFirstMessage = 0;
  int m_bCreatedFlag = 0;
  int m_bExitConfirmed = 0;  // the exit question was answered yes in this close
  int m_bAskingExit = 0;     // the exit question is up
  // The window is seen on a screen, so its place is the player's and the close
  // keeps it in Window.dat; a window nobody sees (a headless run, SDL's dummy
  // or offscreen driver) leaves the file as it was. Set when the window is made.
  int m_bPlaceSeen = 0;
  cWndPlacement m_Placement;

 private:
  void OnClose();
  void SavePlacement();
  void BuildScaleItems();
  void ShowScaleMenu();
  plat::LRESULT OnProgramMessage(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);
  void OnFileRequest(plat::UINT message, plat::WPARAM wParam);
  void OnSizeGiven(plat::WPARAM kind, int width, int height);
  void TakeStepForSizeGiven(int step);

  int m_bScaleItemsBuilt = 0;
  int m_nStepFollowed = 0;  // the step followed (0: none)
  int m_bStepCentred = 0;   // it was centred on the desktop
  int m_nStepPosted = 0;    // the step posted to take (0: none)
  cVector<std::string> m_vScaleItems;
};

extern cMainWnd g_MainWnd;

// The window procedure of the main window: calls g_MainWnd.OnEntry.
plat::LRESULT MainWndProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);

// The game thread's procedure: one frame step per pass while the application
// is active, ended by WM_QUIT; a failed step closes the main window.
unsigned GameThreadProc(void* argument);
