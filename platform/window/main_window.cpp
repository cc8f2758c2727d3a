#include "platform/window/main_window.h"

#include <SDL.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/threads.h"
#include "platform/input/keyboard.h"
#include "platform/input/sdl_keys.h"
#include "platform/text/cp932_encode.h"
#include "platform/text/shown_text.h"
#include "platform/video/sdl_presenter.h"
#include "platform/window/desktop_areas.h"
#include "platform/window/full_screen_keeper.h"
#include "platform/window/keyboard_hook.h"
#include "platform/window/main_activation.h"
#include "platform/window/main_window_place.h"
#include "platform/window/monitors.h"
#include "platform/window/window_internal.h"
#include "platform/window/window_system.h"
#include "platform/window/x11/window_activation.h"
#include "platform/window/x11/window_watch.h"
#include "platform/window/x11/x_full_screen.h"
#include "platform/window/x11/x_key_focus.h"

namespace plat {

namespace {

// A message of the layer's own, handled before the game's procedure sees it.
constexpr UINT kRunOnThread = 0x7FF0;

std::atomic<HWND> g_main{nullptr};
SDL_Window* g_sdl = nullptr;
WNDPROC g_gameProc = nullptr;
std::atomic<SdlPresenter*> g_presenter{nullptr};
SdlEventObserver g_observer;
bool g_fullScreen = false;
// The window thread's: whether the full-screen window covers its monitor.
FullScreenKeeper g_keeper;
std::atomic<bool> g_ignoreFocus{false};
std::shared_ptr<SdlPresenter> g_ownPresenter;  // made by UseMainWindowPresenter
// The window thread's: the system asked for the window's pixels again (it was
// uncovered) since the last pass showed them.
bool g_exposed = false;
// Another program destroyed the SDL window (the window thread's passes found
// it), and whether the handler took that in.
std::atomic<bool> g_gone{false};
bool g_goneTaken = false;
std::atomic<bool (*)()> g_goneHandler{nullptr};

struct RunRequest {
  void (*fn)(void*);
  void* arg;
};

LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunOnThread) {
    auto* r = reinterpret_cast<RunRequest*>(lParam);
    r->fn(r->arg);
    return 1;
  }
  if (message == WM_NCDESTROY) {
    HWND me = window;
    g_main.compare_exchange_strong(me, nullptr);
    SetWindowThreadPump(0, nullptr);
    if (g_ownPresenter) {
      g_presenter = nullptr;
      SetPresenter(nullptr);
      g_ownPresenter.reset();
    }
    ForgetActivation(g_sdl);
    if (g_sdl) DestroyVideoWindow(g_sdl);
    g_sdl = nullptr;
    g_gone = false;
    ForgetMainWindowPlace();
  }
  // The place a close keeps is where the server shows the window now.
  if (message == WM_CLOSE && g_sdl && !g_gone)
    if (const WindowInfo* info = FindWindowInfo(window)) NoteMainSdlWindowPlace(g_sdl, *info);
  const LRESULT result =
      g_gameProc ? g_gameProc(window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
  // The window's text is the SDL window's title.
  if (message == WM_SETTEXT && g_sdl && !g_gone) {
    if (const WindowInfo* info = FindWindowInfo(window)) {
      const std::string title = ShownGameText(info->text);
      SetVideoWindowTitle(g_sdl, title.c_str());
    }
  }
  return result;
}

// Once a pass while full screen, when a read is due: what the server shows
// of the window judged, and what it takes next asked for.
void KeepFullScreen() {
  const Uint32 now = SDL_GetTicks();
  if (!g_keeper.Due(now)) return;
  FullScreenView seen;
  if (!ReadFullScreenView(g_sdl, DesktopNow().monitors, &seen)) return;
  const FullScreenStep step = g_keeper.Observe(seen, now);
  if (step.Any()) SendFullScreenStep(g_sdl, step);
}

// The shown full-screen window is to cover the monitor it is on: judged at
// once (without a manager that takes the state, the program covers it
// itself at once), then at the passes.
void StartKeepingFullScreen() {
  ReadDesktop(g_sdl, false);
  g_keeper.Start(MainSdlWindowMonitor(g_sdl), ManagerTakesFullScreen(g_sdl), SDL_GetTicks());
  KeepFullScreen();
}

// The window rectangle pushed to SDL: SDL places and sizes the client area,
// kept on the screen.
void Apply(WindowInfo& info) {
  if (!g_fullScreen) PlaceMainSdlWindow(g_sdl, info);
}

void Show(WindowInfo&, int command) {
  if (!g_sdl || g_gone) return;
  switch (command) {
    case SW_HIDE:
      ForgetActivation(g_sdl);
      HideSdlWindow(g_sdl);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      ForgetActivation(g_sdl);
      SDL_MinimizeWindow(g_sdl);
      break;
    case SW_SHOWMAXIMIZED:
      ShowSdlWindow(g_sdl);
      // Full screen is no maximised window: a manager asked for both keeps
      // the maximised size beside its panels, or shows it maximised alone.
      if (!g_fullScreen) SDL_MaximizeWindow(g_sdl);
      break;
    case SW_RESTORE:
      ShowSdlWindow(g_sdl);
      RestoreSdlWindow(g_sdl);
      break;
    default: ShowSdlWindow(g_sdl); break;
  }
  if (command != SW_HIDE && command != SW_MINIMIZE && command != SW_SHOWMINIMIZED && command != SW_SHOWMINNOACTIVE) {
    // A window shown by its program takes the keyboard, as the desktop allows.
    ActivateShownWindow(g_sdl);
    if (g_fullScreen) StartKeepingFullScreen();
  }
  // Shown, the manager frames and places it: the next passes see where.
  MainSdlWindowChanged();
}

WPARAM MouseKeys() {
  WPARAM k = 0;
  if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) k |= 0x0001;  // MK_LBUTTON
  if (GetAsyncKeyState(VK_RBUTTON) & 0x8000) k |= 0x0002;  // MK_RBUTTON
  if (GetAsyncKeyState(VK_SHIFT) & 0x8000) k |= 0x0004;
  if (GetAsyncKeyState(VK_CONTROL) & 0x8000) k |= 0x0008;
  return k;
}

void HandleWindowEvent(HWND main, const SDL_WindowEvent& e) {
  WindowInfo* info = FindWindowInfo(main);
  if (!info) return;
  if (e.event != SDL_WINDOWEVENT_EXPOSED && e.event >= SDL_WINDOWEVENT_SHOWN && e.event <= SDL_WINDOWEVENT_RESTORED)
    g_keeper.Tell();  // the full-screen window read again at once
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: PostMessage(main, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (!g_ignoreFocus) OnMainWindowFocus(main, e.event == SDL_WINDOWEVENT_FOCUS_GAINED);
      break;
    case SDL_WINDOWEVENT_SHOWN:  // mapped: the manager has framed and placed it
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: MainSdlWindowChanged(); break;
    case SDL_WINDOWEVENT_EXPOSED:
      // Nothing keeps the pixels of a window that was covered (no compositing
      // window manager): the pass shows the last frame again, though the game
      // stands still in the background and hands over no new one.
      if (g_sdl && e.windowID == SDL_GetWindowID(g_sdl)) g_exposed = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      info->style |= WS_MINIMIZE;
      SendMessage(main, WM_SIZE, SIZE_MINIMIZED, 0);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      info->style = (info->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
      MainWindowClientChanged(*info, MainSdlWindowClient(*info), SIZE_MAXIMIZED);
      MainSdlWindowChanged();
      break;
    case SDL_WINDOWEVENT_RESTORED:
      info->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
      MainWindowClientChanged(*info, MainSdlWindowClient(*info), SIZE_RESTORED);
      MainSdlWindowChanged();
      break;
    default: break;
  }
}

void HandleEvent(HWND main, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: PostMessage(main, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(main, e.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const int vk = OnSdlKeyEvent(e.key);
      if (vk == 0 || RunKeyboardHooks(vk, down)) break;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      const UINT msg = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
      PostMessage(main, msg, WPARAM(vk), KeyLParam(vk, down));
      break;
    }
    case SDL_TEXTINPUT: {
      std::string cp932;
      if (!Utf8ToCp932(e.text.text, &cp932)) break;  // no CP932 form: refused
      for (unsigned char c : cp932) PostMessage(main, WM_CHAR, WPARAM(c), 1);
      break;
    }
    case SDL_MOUSEMOTION:
      PostMessage(main, WM_MOUSEMOVE, MouseKeys(), MAKELPARAM(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const bool left = e.button.button == SDL_BUTTON_LEFT;
      if (!left && e.button.button != SDL_BUTTON_RIGHT) break;
      SetKeyDown(left ? VK_LBUTTON : VK_RBUTTON, down);
      UINT msg;
      if (down && e.button.clicks == 2) msg = left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
      else if (down) msg = left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
      else msg = left ? WM_LBUTTONUP : WM_RBUTTONUP;
      PostMessage(main, msg, MouseKeys(), MAKELPARAM(e.button.x, e.button.y));
      break;
    }
    default: break;
  }
}

// The SDL window destroyed by another program: nothing is asked of it or
// drawn into it from now on (the frames go to the null presenter, the
// dialogs drawn over the game draw nothing until they are closed).
void LetGoneWindowGo() {
  g_gone = true;
  g_goneTaken = false;
  if (g_ownPresenter) SetPresenter(nullptr);
}

}  // namespace

HWND CreateMainWindow(const MainWindowDesc& desc) {
  if (g_main.load() || !desc.proc) return nullptr;
  g_gone = false;
  g_fullScreen = false;  // a new window starts in a window, whatever the last one was
  g_keeper.Stop();
  RECT client{desc.x, desc.y, desc.x + desc.clientWidth, desc.y + desc.clientHeight};
  const RECT in = NonClientInsets(desc.style, false);
  client.left += in.left;
  client.top += in.top;
  client.right += in.left;
  client.bottom += in.top;
  if (!desc.headless) {
    const std::string title = ShownGameText(desc.title ? desc.title : "");
    g_sdl = CreateVideoWindow(reinterpret_cast<const char8_t*>(title.c_str()), desc.clientWidth, desc.clientHeight, true);
    if (!g_sdl) return nullptr;
    SDL_SetWindowPosition(g_sdl, client.left, client.top);
    // SDL starts text input with its video; the game reads keys, and an input
    // method would take them: text input runs only while a dialog's edit has
    // the focus (the dialog layer starts it).
    SDL_StopTextInput();
    WatchWindow(g_sdl);
    MainSdlWindowMade(g_sdl);
  }
  ForgetMainActivation();
  g_gameProc = desc.proc;
  SetMainWindowGeometry({Apply, Show});
  WindowDesc wd;
  wd.proc = MainProc;
  wd.style = desc.style & ~WS_VISIBLE;
  wd.rect = {desc.x, desc.y, client.right + in.right, client.bottom + in.bottom};
  wd.text = desc.title;
  HWND window = CreateLayerWindow(wd);
  if (!window) {
    if (g_sdl) DestroyVideoWindow(g_sdl);
    g_sdl = nullptr;
    return nullptr;
  }
  FindWindowInfo(window)->main = true;
  g_main = window;
  if (g_sdl) SetWindowThreadPump(GetCurrentThreadId(), PumpWindowEvents);
  return window;
}

HWND GetMainWindow() { return g_main.load(); }
SDL_Window* GetMainSdlWindow() { return g_main.load() ? g_sdl : nullptr; }
bool MainWindowIsSeen() { return GetMainSdlWindow() && !UnseenVideoDriver(); }

void EndSdlVideo() {
  if (GetMainSdlWindow() || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SetMainPresenter(SdlPresenter* presenter) { g_presenter = presenter; }

bool UseMainWindowPresenter() {
  if (!g_sdl) return false;
  auto presenter = std::make_shared<SdlPresenter>(g_sdl);
  if (!presenter->Ok()) return false;
  g_ownPresenter = presenter;
  SetPresenter(presenter);
  g_presenter = presenter.get();
  return true;
}
SdlPresenter* GetMainPresenter() { return g_presenter.load(); }

void SetSdlEventObserver(const SdlEventObserver& observer) { g_observer = observer; }

void PumpWindowEvents() {
  HWND main = g_main.load();
  SDL_Event e;
  const SdlEventObserver observer = g_observer;
  if (observer.onPass) observer.onPass(true);
  while (SDL_WasInit(SDL_INIT_VIDEO) && SDL_PollEvent(&e)) {
    // Before a dialog takes it: a click in a dialog's window counts too.
    if (e.type == SDL_MOUSEBUTTONDOWN && !g_ignoreFocus) TakeKeyFocusOnClick(e.button.windowID);
    if (g_observer.onEvent && g_observer.onEvent(e)) continue;
    if (main) HandleEvent(main, e);
  }
  if (observer.onPass) observer.onPass(false);
  // The one place the layer lets a window another program destroyed go:
  // before anything is asked of it, or a frame drawn into it.
  if (main && g_sdl && !g_gone && WatchedWindowGone(g_sdl)) LetGoneWindowGo();
  if (main && g_gone) {
    if (bool (*handler)() = g_goneHandler.load(); handler && !g_goneTaken) g_goneTaken = handler();
    return;
  }
  if (main) ServePendingActivation();
  if (main && !g_ignoreFocus) FollowMainKeyFocus(main);
  if (main && g_sdl && !g_fullScreen)
    if (WindowInfo* info = FindWindowInfo(main)) SettleMainSdlWindow(g_sdl, *info);
  if (main && g_sdl && g_fullScreen) KeepFullScreen();
  const bool exposed = std::exchange(g_exposed, false);
  if (SdlPresenter* presenter = g_presenter.load())
    if (!presenter->ShowPending() && exposed) presenter->ShowAgain();
}

void SetMainWindowFullScreen(bool on) {
  g_fullScreen = on;
  if (!g_sdl || g_gone) return;
  // No fixed size (the size hints' least and largest the same): a manager
  // may refuse full screen to a window that cannot be sized, and one reads
  // that as the window is mapped (fvwm3), before SDL asks for the state.
  if (on) SDL_SetWindowResizable(g_sdl, SDL_TRUE);
  SDL_SetWindowFullscreen(g_sdl, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // The window covers its monitor once shown (Show), by the manager's state
  // or its own means, and goes back to its place, framed, when it leaves
  // full screen.
  const bool shown = (SDL_GetWindowFlags(g_sdl) & SDL_WINDOW_SHOWN) != 0;
  if (on && shown) StartKeepingFullScreen();
  // Not shown yet, and no manager to take the state: shown at the
  // monitor's place and size from the first (SDL's show waits a while for
  // a manager's answer before the keeper sees the window).
  if (on && !shown && !ManagerTakesFullScreen(g_sdl)) {
    FullScreenStep cover;
    cover.cover = MainSdlWindowMonitor(g_sdl);
    SendFullScreenStep(g_sdl, cover);
  }
  if (!on) {
    if (g_keeper.Undecorated()) AskDecorationBack(g_sdl);
    g_keeper.Stop();
    if (WindowInfo* info = FindWindowInfo(g_main.load())) Apply(*info);
  }
}

bool IsMainWindowFullScreen() { return g_fullScreen; }

void IgnoreMainWindowFocus(bool ignore) { g_ignoreFocus = ignore; }

void SetMainWindowGoneHandler(bool (*handler)()) { g_goneHandler = handler; }
bool MainWindowGone() {
  // What the server told since the last pass too: a close that came right
  // after the window went (its request taken before the pass) sees it. The
  // pass lets the window go.
  return g_main.load() && g_sdl && (g_gone || WatchedWindowGone(g_sdl));
}

void RunOnWindowThread(void (*fn)(void*), void* arg) {
  HWND main = g_main.load();
  if (!main || GetWindowThreadId(main) == GetCurrentThreadId()) {
    fn(arg);
    return;
  }
  RunRequest r{fn, arg};
  SendMessage(main, kRunOnThread, 0, LPARAM(&r));
}

}  // namespace plat
