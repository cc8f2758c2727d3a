// Message queues and windows.
//
// Every thread has a queue of posted messages and a list of sends waiting for
// it. A window belongs to the thread that created it; its procedure runs only
// on that thread: posted messages reach it through DispatchMessage, and a
// SendMessage from another thread is handled by the owner inside whichever
// layer call it is waiting in (PeekMessage, GetMessage, WaitMessage, Sleep,
// SendMessage, thread waits and polls), so a sender never deadlocks against a
// thread that is itself waiting in the layer.
#pragma once

#include "platform/core/types.h"

namespace plat {

// Message ids (their values are facts the game relies on).
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_DISPLAYCHANGE = 0x007E;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_SIZING = 0x0214;
inline constexpr UINT WM_MOVING = 0x0216;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// PeekMessage flags.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

// As the window filter of PeekMessage / GetMessage: thread messages only.
inline const HWND HWND_THREAD_ONLY = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  // the millisecond clock when it was posted
};

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Windows. A window is a procedure, a user pointer and its owner thread (the
// creating thread). Null when proc is null.
HWND CreateWindowObject(WNDPROC proc, void* userData = nullptr);
// Owner thread only: calls the procedure with WM_DESTROY, then the handle is
// invalid. Windows still alive when their thread ends are dropped silently.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// 0 for an invalid window.
DWORD GetWindowThreadId(HWND window);
void* GetWindowUserData(HWND window);
void SetWindowUserData(HWND window, void* userData);

// Posting. PostMessage to a null window posts a thread message to the calling
// thread. Both fail for an invalid window or a thread that does not exist (any more).
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Marks the calling thread's queue: WM_QUIT with the exit code in wParam comes
// out once no other posted message matches.
void PostQuitMessage(int exitCode);

// Same thread: calls the procedure directly. Other thread: queues the send and
// waits, handling the caller's own incoming sends, until the owner has handled
// it. 0 when the window is invalid or its owner ends before handling it.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Filters: window null = any message of the thread, HWND_THREAD_ONLY = thread
// messages only, else that window's; min and max both 0 = every id.
// Handles waiting sends first; never blocks.
BOOL PeekMessage(MSG* msg, HWND window, UINT minMessage, UINT maxMessage, UINT removeFlag);
// Waits for a matching message and removes it: 0 for WM_QUIT, -1 for an
// invalid window filter, else 1.
BOOL GetMessage(MSG* msg, HWND window, UINT minMessage, UINT maxMessage);
// Returns once a posted message is waiting or a send has been handled.
BOOL WaitMessage();
// True when a WM_QUIT waits in the calling thread's queue (the thread is asked
// to end). Handles nothing and never blocks: for waits that are no safe point.
bool QuitWaiting();

// A message loop's pause between its passes: Sleep(1). Under the virtual
// clock, on a thread that pumps no window system, the passes that would find
// nothing are left out: the call returns at the millisecond at which Sleep(1)
// repeated would have let a pass find a message waiting for the thread (posted,
// or its quit) or hasWork() true (the next millisecond after either came).
// Meanwhile the thread does not hold the virtual clock back, so the other
// threads' waits pass at once, and it handles sends as every wait does.
// hasWork runs on any thread, inside the layer's lock: it only reads atomics.
void SleepBetweenPasses(bool (*hasWork)());

// The window system's events reach one thread's queue through a pump (the main
// window's thread pumps its SDL events): PeekMessage on that thread pumps first,
// and WaitMessage / GetMessage there pump every few milliseconds while they wait,
// so that the window's events (activation, keys, close, a termination signal)
// wake a waiting window thread. A null pump or thread id 0 stops it.
void SetWindowThreadPump(DWORD threadId, void (*pump)());
// Calls the procedure of the message's window (0 for thread messages).
LRESULT DispatchMessage(const MSG* msg);
// Key messages turn into character messages at the window layer, which posts
// WM_CHAR from text input itself; nothing is left to translate here.
BOOL TranslateMessage(const MSG* msg);

}  // namespace plat
