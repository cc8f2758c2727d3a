#include "platform/window/question_focus.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/window/x11/running_copy.h"
#include "platform/window/x11/x11_window.h"
#include "platform/window/x11/x_errors.h"
#include "platform/window/x11/x_window_manager.h"

namespace plat {

namespace {

// The focus is where the question left it: nowhere (its window took it and
// went), or on that window still going. A program that took it meanwhile
// keeps it.
bool LeftByQuestion(Display* display) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus == None || (focus != PointerRoot && MadeByProcess(display, focus, int(::getpid())));
}

// The question was shown on the X display: SDL's video runs on it.
bool ShownOnX() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0;
}

}  // namespace

QuestionFocus::QuestionFocus(int runningCopy) {
  m_display = XOpenDisplay(nullptr);
  if (!m_display) return;
  X11ErrorTrap trap(m_display);
  Window focus = None;
  XGetInputFocus(m_display, &focus, &m_revert);
  m_focus = focus;
  // The questions' windows find its window once SDL's video runs (the
  // process's handler of X errors in place).
  m_runningCopy = runningCopy;
  if (m_runningCopy > 0) SetOutsideOwnerProcess(m_runningCopy);
}

QuestionFocus::~QuestionFocus() {
  if (m_runningCopy > 0) SetOutsideOwnerProcess(0);
  if (m_display) XCloseDisplay(m_display);
}

void QuestionFocus::LeaveToRunningCopy(int process) {
  if (!m_display || !ShownOnX()) return;
  X11ErrorTrap trap(m_display);
  if (WindowManagerRunning(m_display)) {
    const std::vector<unsigned long> windows = WindowsOfProcess(m_display, process);
    if (!windows.empty()) BringToThePlayer(m_display, windows, windows.back());
    return;
  }
  // A window that has gone since, or is no longer shown, refuses the focus
  // (an error the trap takes): it stays where the question left it.
  if (LeftByQuestion(m_display)) XSetInputFocus(m_display, Window(m_focus), m_revert, CurrentTime);
}

}  // namespace plat
