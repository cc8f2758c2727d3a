// The keyboard focus around a question asked before the program has a window
// of its own: a second copy's, whether to restart the running one. The
// question's window takes the focus. On a desktop without a window manager
// nothing gives it back when the question goes: the focus would be nowhere
// and no window would get a key. With one, the window manager gives it to
// some window, while the player, who started the game again, expects the
// copy that runs.
#pragma once

struct _XDisplay;

namespace plat {

class QuestionFocus {
 public:
  // Notes where the focus is before the question (on the display SDL would
  // show the question on), and names the running copy (its process id; 0
  // for none known) whose window the questions and boxes shown while this
  // lives belong to: found as each is made, brought to the player first,
  // and the question transient for it and centred over it, on its monitor
  // (x11_window.h, SetOutsideOwnerProcess).
  explicit QuestionFocus(int runningCopy);
  ~QuestionFocus();
  QuestionFocus(const QuestionFocus&) = delete;
  QuestionFocus& operator=(const QuestionFocus&) = delete;

  // The question answered and its window gone, this copy ending without a
  // window: under a window manager the running copy's windows (those of the
  // process, made on this machine) come back, de-iconified, on the desktop
  // the player looks at, raised and activated (a manager without activation
  // requests, ICCCM's alone, is asked to raise the window and gives it the
  // focus by its own rules); without one the focus goes back to the window that had it
  // before the question. Nothing when the question was not shown on the
  // display (no display, another video driver, a run without windows), and
  // no window of another process is ever touched.
  void LeaveToRunningCopy(int process);

 private:
  _XDisplay* m_display = nullptr;
  unsigned long m_focus = 0;
  int m_revert = 0;
  int m_runningCopy = 0;  // its process id, 0 for none known
};

}  // namespace plat
