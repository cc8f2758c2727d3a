/*
 * Centres the front end's dialogs on the game window and takes a modeless one off its window list
 * at destruction.
 */
#include "frontend/front_dlg.h"

#include "graphics/err_box.h"
#include "platform/dialog/dialog_template.h"

using namespace plat;

void PlaceFrontDlg(cDlg& dlg, HWND gameWindow, int unitsW, int unitsH, int cursorOffset) {
  const int w = DialogUnitsToPixelsX(unitsW), h = DialogUnitsToPixelsY(unitsH);
  int x = 320 - w / 2, y = 240 - h / 2;
  RECT outer{}, client{};
  if (gameWindow && IsWindow(gameWindow) && GetWindowRect(gameWindow, &outer) && GetClientRect(gameWindow, &client)) {
    // A window at left 100 with a client width of 640 and a box 200 wide give 100 + 320 - 100 =
    // 320.
    x = outer.left + (client.right - client.left + 1) / 2 - w / 2;
    y = outer.top + (client.bottom - client.top + 1) / 2 - h / 2;
  }
  dlg.m_ptPlace = {x, y};
  dlg.m_pOwnerWnd = nullptr;  // placed at m_ptPlace, not on the owner
  SetCursorPos(x + w / 2, y + h / 2 + cursorOffset);
}

void DestroyFrontDlg(cDlg& dlg) {
  if (!dlg.m_bModeless || !dlg.m_hWnd || !IsWindow(dlg.m_hWnd)) return;
  // The handle is kept from before End, so the list entry can be matched by object or by this
  // handle.
  const HWND window = dlg.m_hWnd;
  dlg.End(0);
  bool found = false;
  if (dlg.m_pWindowList) {
    cList<cWnd*>& list = dlg.m_pWindowList->m_Wnd;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (*it == &dlg || (*it && (*it)->m_hWnd == window)) {
        list.erase(it);
        found = true;
        break;
      }
    }
  }
  if (!found) ErrBoxF("ウインドウの破棄に失敗！");
}
