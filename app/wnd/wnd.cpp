/*
 * Keeps a window's outer size, frame widths and view area in step with its style, bars and client
 * size, and turns window messages into calls of virtual handlers. UpdateLayout derives the outer
 * size and the view from the stored fields; Move then applies that outer size, so the layout has
 * to be current before a move. OnMessage refreshes the mouse before it dispatches, so handlers
 * find the cursor in view coordinates and fresh button flags. The memory behind the press and
 * release flags is shared by the windows, while the flags themselves belong to each one.
 */
#include "app/wnd/wnd.h"

#include <cstdio>

#include "foundation/log.h"
#include "platform/input/keyboard.h"

using namespace plat;

// ---------------------------------------------------------------------------
// cMouse

namespace {
// Shared by every window: the held state of the previous update and the press latches.
int g_prevLHold = 0, g_prevRHold = 0;
// The latches change only in calls with mask 2, the previous hold in every call, so a call for the
// held state alone does not use up a press.
int g_lLatch = 0, g_rLatch = 0;
}  // namespace

void cMouse::ResetShared() { g_prevLHold = g_prevRHold = g_lLatch = g_rLatch = 0; }

// Flags whose mask bit is missing keep their old value. With mask 7 and the left button going
// down, the first call gives hold 1, push 1; the next gives hold 1, push 0; the first one after
// letting go gives hold 0, release 1.
void cMouse::Update(int mask) {
  const int l = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) ? 1 : 0;
  const int r = (GetAsyncKeyState(VK_RBUTTON) & 0x8000) ? 1 : 0;
  if (mask & 1) {
    m_bLHold = l;
    m_bRHold = r;
  }
  if (mask & 2) {
    // The latch is shared, so a press already reported to one window is not reported again to
    // another while the button stays down.
    m_bLPush = l && !g_lLatch;
    m_bRPush = r && !g_rLatch;
    g_lLatch = l;
    g_rLatch = r;
  }
  if (mask & 4) {
    m_bLRelease = g_prevLHold && !l;
    m_bRRelease = g_prevRHold && !r;
  }
  // This must come after the release test, which compares the present state with that of the call
  // before.
  g_prevLHold = l;
  g_prevRHold = r;
}

// ---------------------------------------------------------------------------
// cWnd

void cWnd::Init(int resourceId, HWND owner, cWindowList* windowList) {
  m_nResId = resourceId;
  m_hOwner = owner;
  m_pWindowList = windowList;
  m_hInstance = reinterpret_cast<HINSTANCE>(GetWindowLongPtr(owner, GWL_HINSTANCE));
}

// Stores the layout; the minimum and maximum are client sizes, to which GetMinMaxInfo adds the
// frames and bars. In ownScroll, bit 1 stands for a horizontal and bit 2 for a vertical scroll bar
// inside the client area.
void cWnd::SetLayout(int clientWidth, int clientHeight, int minWidth, int minHeight, int maxWidth, int maxHeight,
                     DWORD style, int menu, int topBar, int bottomBar, int further, int ownScroll) {
  (void)further;
  m_nClientW = clientWidth;
  m_nClientH = clientHeight;
  m_rcClient = {0, 0, clientWidth, clientHeight};
  m_nMinW = minWidth;
  m_nMinH = minHeight;
  m_nMaxW = maxWidth;
  m_nMaxH = maxHeight;
  m_dwStyle = style;
  m_bMenu = menu;
  m_bTopBar = topBar;
  m_bBottomBar = bottomBar;
  m_nOwnScroll = ownScroll;
  // With a window already there, the outer size and view stay as they were until the caller runs
  // UpdateLayout, as CreateGameWindow does before it centres the window.
  if (!m_hWnd) UpdateLayout();
}

// Gives 0 for a bar that does not exist yet or cannot be measured, so callers can add the result
// without a test.
int cWnd::BarHeight(HWND bar) const {
  RECT r;
  return bar && ::plat::GetWindowRect(bar, &r) ? r.bottom - r.top : 0;
}

void cWnd::UpdateLayout() {
  // The frames are summed up from zero, so repeated calls do not let them grow.
  m_nFrameL = m_nFrameT = m_nFrameR = m_nFrameB = 0;
  if (m_dwStyle & (WS_BORDER | WS_DLGFRAME)) m_nFrameT += GetSystemMetrics(SM_CYCAPTION);
  // A sizable window usually carries WS_DLGFRAME too, as part of its caption style; the else
  // branch keeps its border from being counted twice.
  if (m_dwStyle & WS_THICKFRAME) {
    m_nFrameL += GetSystemMetrics(SM_CXFRAME);
    m_nFrameR += GetSystemMetrics(SM_CXFRAME);
    m_nFrameT += GetSystemMetrics(SM_CYFRAME);
    m_nFrameB += GetSystemMetrics(SM_CYFRAME);
  } else if (m_dwStyle & WS_DLGFRAME) {
    m_nFrameL += GetSystemMetrics(SM_CXDLGFRAME);
    m_nFrameR += GetSystemMetrics(SM_CXDLGFRAME);
    m_nFrameT += GetSystemMetrics(SM_CYDLGFRAME);
    m_nFrameB += GetSystemMetrics(SM_CYDLGFRAME);
  }
  if (m_dwStyle & WS_HSCROLL) m_nFrameB += GetSystemMetrics(SM_CYHSCROLL);
  if (m_dwStyle & WS_VSCROLL) m_nFrameR += GetSystemMetrics(SM_CXVSCROLL);
  const int ownH = (m_nOwnScroll & 1) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  const int ownV = (m_nOwnScroll & 2) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const int bottomBar = m_bBottomBar ? BarHeight(m_hBottomBar) : 0;
  const int topBar = m_bTopBar ? BarHeight(m_hTopBar) : 0;
  int menu = 0;
  // An existing window has its menu measured as what remains of the outer height: 535 outside, 480
  // client, 27 top and 4 bottom leave 24. This needs the caption, borders and style scroll bars
  // already summed; without a window the system's menu height stands in.
  if (m_bMenu) {
    RECT w, c;
    if (m_hWnd && ::plat::GetWindowRect(m_hWnd, &w) && ::plat::GetClientRect(m_hWnd, &c))
      menu = (w.bottom - w.top) - (c.bottom - c.top) - m_nFrameT - m_nFrameB;  // caption and frames are in these
    else
      menu = GetSystemMetrics(SM_CYMENU);
  }
  m_nFrameT += menu;
  const int cw = m_rcClient.right - m_rcClient.left, ch = m_rcClient.bottom - m_rcClient.top;
  m_nOuterW = cw + m_nFrameL + m_nFrameR + ownV;
  m_nOuterH = ch + m_nFrameT + m_nFrameB + ownH + topBar + bottomBar;
  // The view is the client area less the bars and own scroll bars: client 640x480, top bar 20,
  // bottom bar 24 and both scroll bars at 16 give {0, 20, 624, 440}.
  m_rcView = {0, topBar, cw - ownV, ch - ownH - bottomBar};
}

// Replaces the stored style and client rectangle with the window's real ones, so that the layout
// follows a resize or a style change.
void cWnd::RefreshStyle() {
  if (!m_hWnd) return;
  m_dwStyle = DWORD(GetWindowLong(m_hWnd, GWL_STYLE));
  RECT c;
  if (::plat::GetClientRect(m_hWnd, &c)) m_rcClient = c;
  UpdateLayout();
}

void cWnd::AddStyle(DWORD bits) {
  SetWindowLong(m_hWnd, GWL_STYLE, LONG(DWORD(GetWindowLong(m_hWnd, GWL_STYLE)) | bits));
  RefreshStyle();
}

void cWnd::RemoveStyle(DWORD bits) {
  SetWindowLong(m_hWnd, GWL_STYLE, LONG(DWORD(GetWindowLong(m_hWnd, GWL_STYLE)) & ~bits));
  RefreshStyle();
}

bool cWnd::GetClientRect(RECT* rect) const { return m_hWnd && rect && ::plat::GetClientRect(m_hWnd, rect); }

// The rectangle starts zeroed, so a call that fills nothing yields 0,0.
POINT cWnd::GetWindowPos() const {
  RECT r{};
  ::plat::GetWindowRect(m_hWnd, &r);
  return {r.left, r.top};
}

// Sets the size along with the position, from the outer size of the last UpdateLayout.
void cWnd::Move(int x, int y) {
  if (x == -1000 || y == -1000) return;  // no stored position
  SetWindowPos(m_hWnd, nullptr, x, y, m_nOuterW, m_nOuterH, SWP_NOZORDER);
  m_ptLast = {x, y};
  UpdateLayout();
}

void cWnd::SetClientSize(int width, int height) {
  const POINT p = GetWindowPos();
  SetClientRect(p.x, p.y, width, height);
}

// x and y place the outer corner, while width and height are those of the client area without
// bars. A height of 480 with frames of 27 and 4 and two bars of 20 makes a window 551 high.
void cWnd::SetClientRect(int x, int y, int width, int height) {
  const int bars = (m_bTopBar ? BarHeight(m_hTopBar) : 0) + (m_bBottomBar ? BarHeight(m_hBottomBar) : 0);
  const int ownH = (m_nOwnScroll & 1) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  const int ownV = (m_nOwnScroll & 2) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  SetWindowPos(m_hWnd, nullptr, x, y, width + m_nFrameL + m_nFrameR + ownV, height + m_nFrameT + m_nFrameB + bars + ownH,
               SWP_NOZORDER);
  // UpdateLayout computes from this rectangle, so it has to be set first.
  m_rcClient = {0, 0, width, height};
  m_ptLast = {x, y};
  UpdateLayout();
}

void cWnd::CenterOnDesktop() {
  RECT w{};
  if (!::plat::GetWindowRect(m_hWnd, &w)) return;
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // Half the screen less half the window: 1920 and 656 give x = 960 - 328 = 632.
  Move(sw / 2 - (w.right - w.left) / 2, sh / 2 - (w.bottom - w.top) / 2);
}

// Picks the position from the owner window, else the owner control, else the stored place; with
// none of them the window stays where it is. The result is then fitted to the work area.
void cWnd::PlaceWindow() {
  int x, y;
  RECT mine{};
  ::plat::GetClientRect(m_hWnd, &mine);
  if (m_pOwnerWnd && m_pOwnerWnd->m_hWnd) {
    const POINT p = m_pOwnerWnd->GetWindowPos();
    x = p.x;
    y = p.y;
    if (m_bCenter) {
      RECT oc{};
      ::plat::GetClientRect(m_pOwnerWnd->m_hWnd, &oc);
      // Centring uses client sizes, counted from the owner's outer corner: owner at 100 with 640
      // inside and 200 for this window give 100 + 320 - 100 = 320.
      x += oc.right / 2 - mine.right / 2;
      y += oc.bottom / 2 - mine.bottom / 2;
    }
  } else if (m_hOwnerCtrl) {
    RECT r{};
    ::plat::GetWindowRect(m_hOwnerCtrl, &r);
    x = r.left;
    y = r.top;
    if (m_bCenter) {
      x += (r.right - r.left) / 2 - mine.right / 2;
      y += (r.bottom - r.top) / 2 - mine.bottom / 2;
    }
  } else if (m_ptPlace.x != -1000 && m_ptPlace.y != -1000) {
    x = m_ptPlace.x;
    y = m_ptPlace.y;
  } else {
    return;
  }
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  RECT wr{};
  ::plat::GetWindowRect(m_hWnd, &wr);
  const int w = m_hWnd ? wr.right - wr.left : m_nOuterW, h = m_hWnd ? wr.bottom - wr.top : m_nOuterH;
  // A window reaching past the right edge is pushed back: x 1700 and width 400 in a work area
  // ending at 1920 give 1520.
  if (x < 0) x = 0;
  else if (x + w >= work.right) x = work.right - w;
  if (y < 0) y = 0;
  else if (y + h >= work.bottom) y = work.bottom - h;
  // Move applies these fields, so storing the measured size lets the window keep it.
  m_nOuterW = w;
  m_nOuterH = h;
  Move(x, y);
}

void cWnd::GetMinMaxInfo(MINMAXINFO* info) const {
  if (!info) return;
  const int bars = (m_bTopBar ? BarHeight(m_hTopBar) : 0) + (m_bBottomBar ? BarHeight(m_hBottomBar) : 0);
  info->ptMinTrackSize = {m_nMinW + m_nFrameL + m_nFrameR, m_nMinH + m_nFrameT + m_nFrameB + bars};
  info->ptMaxTrackSize = {m_nMaxW + m_nFrameL + m_nFrameR, m_nMaxH + m_nFrameT + m_nFrameB + bars};
}

// Returns 1 when the mouse state was updated. Without force, a cursor outside the view returns 0
// and leaves position, flags and shared button memory alone; with force, the coordinates may be
// negative or beyond the view.
int cWnd::UpdateMouse(int force, int mask) {
  POINT p{0, 0};
  if (!GetCursorPos(&p)) {
    WriteLogF("GetCursorPos失敗！");
    return 0;
  }
  const POINT screen = p;
  ScreenToClient(m_hWnd, &p);
  p.x -= m_rcView.left;
  p.y -= m_rcView.top;
  if (!force) {
    const int vw = m_rcView.right - m_rcView.left, vh = m_rcView.bottom - m_rcView.top;
    // The far edges are exclusive: a view 640 wide takes x from 0 to 639.
    if (p.x < 0 || p.y < 0 || p.x >= vw || p.y >= vh) return 0;
  }
  m_Mouse.m_nX = p.x;
  m_Mouse.m_nY = p.y;
  m_ptScreenMouse = screen;
  m_Mouse.Update(mask);
  return 1;
}

void cWnd::SetText(const char* text) { SetWindowText(m_hWnd, text); }

int cWnd::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  m_hWnd = window;
  // A command arriving while OnCommand still runs, for instance from a dialog it opened, is
  // refused as not handled.
  if (message == WM_COMMAND && m_bInCommand) return 0;
  if (m_bTrace && message != WM_GETTEXT) {
    const char* name = MessageName(message);
    const unsigned wp = unsigned(wParam), wpHi = HIWORD(wParam), wpLo = LOWORD(wParam);
    const int lp = int(lParam), lpHi = short(HIWORD(uintptr_t(lParam))), lpLo = short(LOWORD(uintptr_t(lParam)));
    // Known names start with W; an unknown id comes back as decimal digits and is logged in
    // hexadecimal instead.
    if (name[0] == 'W')
      WriteLogF("%s | msg:%s | wp:%u(%u,%u) | lp:%d(%d,%d)", m_strTitle.c_str(), name, wp, wpHi, wpLo, lp, lpHi, lpLo);
    else
      WriteLogF("%s | msg:0x%4x | wp:%u(%u,%u) | lp:%d(%d,%d)", m_strTitle.c_str(), message, wp, wpHi, wpLo, lp, lpHi,
                lpLo);
  }
  // Runs once, as soon as each bar the layout asks for has its handle, because only then can bar
  // heights enter the outer size. A window without bars skips it.
  if (!m_bLaidOut && (m_bTopBar || m_bBottomBar) && (!m_bTopBar || m_hTopBar) && (!m_bBottomBar || m_hBottomBar)) {
    // Set before the move, since moving and sizing can send messages that come back into this
    // method.
    m_bLaidOut = 1;
    UpdateLayout();
    Move(m_ptLast.x, m_ptLast.y);
    if (m_nClientW != 0) SetClientSize(m_nClientW, m_nClientH);
  }
  // Each message counts as a mouse update, so a push flag lasts only until the next message that
  // finds the cursor in the view.
  UpdateMouse(0, 7);
  switch (message) {
    case WM_DESTROY: m_hWnd = nullptr; return 1;
    case WM_MOVE: m_ptLast = GetWindowPos(); return 1;
    case WM_SIZE:
      // Must come first: the bottom bar's width below is taken from the refreshed view.
      RefreshStyle();
      if (m_hTopBar) SendMessage(m_hTopBar, WM_SIZE, wParam, lParam);
      if (m_hBottomBar) {
        RECT c{};
        ::plat::GetClientRect(m_hWnd, &c);
        const int h = BarHeight(m_hBottomBar);
        SetWindowPos(m_hBottomBar, nullptr, 0, c.bottom - h, m_rcView.right - m_rcView.left, h, SWP_NOZORDER);
        SendMessage(m_hBottomBar, WM_SIZE, wParam, lParam);
      }
      return 1;
    case WM_ACTIVATEAPP: return 1;
    case WM_PAINT: OnPaint(); return 1;
    case WM_GETMINMAXINFO: GetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 1;
    case WM_COMMAND:
      m_bInCommand = 1;
      // The handler's result is dropped; the command counts as handled either way.
      OnCommand(wParam, lParam);
      m_bInCommand = 0;
      return 1;
    case WM_MOUSEMOVE: OnMouseMove(wParam, lParam); return 1;
    case WM_LBUTTONDOWN: OnLButtonDown(wParam, lParam); return 1;
    case WM_LBUTTONUP: OnLButtonUp(wParam, lParam); return 1;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(wParam, lParam); return 1;
    case WM_RBUTTONDOWN: OnRButtonDown(wParam, lParam); return 1;
    case WM_RBUTTONUP: OnRButtonUp(wParam, lParam); return 1;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(wParam, lParam); return 1;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------

namespace {
struct NamedMessage {
  UINT id;
  const char* name;
};
// OnMessage tells known ids by the first letter, so a name added here has to begin with W.
const NamedMessage kMessageNames[] = {
    {0x0000, "WM_NULL"},        {0x0001, "WM_CREATE"},         {0x0002, "WM_DESTROY"},
    {0x0003, "WM_MOVE"},        {0x0005, "WM_SIZE"},           {0x0006, "WM_ACTIVATE"},
    {0x0007, "WM_SETFOCUS"},    {0x0008, "WM_KILLFOCUS"},      {0x000A, "WM_ENABLE"},
    {0x000B, "WM_SETREDRAW"},   {0x000C, "WM_SETTEXT"},        {0x000D, "WM_GETTEXT"},
    {0x000E, "WM_GETTEXTLENGTH"}, {0x000F, "WM_PAINT"},        {0x0010, "WM_CLOSE"},
    {0x0012, "WM_QUIT"},        {0x0014, "WM_ERASEBKGND"},     {0x0018, "WM_SHOWWINDOW"},
    {0x001C, "WM_ACTIVATEAPP"}, {0x0020, "WM_SETCURSOR"},      {0x0024, "WM_GETMINMAXINFO"},
    {0x0030, "WM_SETFONT"},     {0x0047, "WM_WINDOWPOSCHANGED"}, {0x004A, "WM_COPYDATA"},
    {0x004E, "WM_NOTIFY"},      {0x007E, "WM_DISPLAYCHANGE"},  {0x0082, "WM_NCDESTROY"},
    {0x0100, "WM_KEYDOWN"},     {0x0101, "WM_KEYUP"},          {0x0102, "WM_CHAR"},
    {0x0104, "WM_SYSKEYDOWN"},  {0x0105, "WM_SYSKEYUP"},       {0x010D, "WM_IME_STARTCOMPOSITION"},
    {0x010E, "WM_IME_ENDCOMPOSITION"}, {0x010F, "WM_IME_COMPOSITION"}, {0x0110, "WM_INITDIALOG"},
    {0x0111, "WM_COMMAND"},     {0x0112, "WM_SYSCOMMAND"},     {0x0113, "WM_TIMER"},
    {0x0114, "WM_HSCROLL"},     {0x0115, "WM_VSCROLL"},        {0x0200, "WM_MOUSEMOVE"},
    {0x0201, "WM_LBUTTONDOWN"}, {0x0202, "WM_LBUTTONUP"},      {0x0203, "WM_LBUTTONDBLCLK"},
    {0x0204, "WM_RBUTTONDOWN"}, {0x0205, "WM_RBUTTONUP"},      {0x0206, "WM_RBUTTONDBLCLK"},
    {0x020A, "WM_MOUSEWHEEL"},  {0x0214, "WM_SIZING"},         {0x0216, "WM_MOVING"},
    {0x0231, "WM_ENTERSIZEMOVE"}, {0x0232, "WM_EXITSIZEMOVE"}, {0x0400, "WM_USER"},
    {0x8000, "WM_APP"},
};
}  // namespace

const char* MessageName(UINT id) {
  for (const NamedMessage& m : kMessageNames)
    if (m.id == id) return m.name;
  // One buffer serves every unknown id, so such a result holds only until the next unknown id is
  // asked for; names from the table stay valid.
  static char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%u", id);
  return buffer;
}

int AlwaysTrue() { return 1; }
