// Errors of a test's own X connection kept as a count, never fatal. Xlib's
// default error handler ends the whole process on the first error, and a
// window may go at any moment between two requests about it (a dialog giving
// way to the game window): a helper that lists windows and then asks about
// each must skip the one that went, not end the test.
//
// While a TrappedXErrors lives, an error on its connection is counted and the
// request that met it fails (XGetWindowAttributes returns 0, XGetImage null,
// XGetWindowProperty a status other than Success). Errors of other
// connections (the game's, in a process forked from the test) go on to the
// handler that was there before. Errors of requests without a reply
// (XSendEvent, XSetInputFocus) come with the connection's next round trip:
// keep every call on the connection, its XCloseDisplay too, inside a trap.
// Traps nest (an error counts in each trap of its connection). Use each
// connection and its traps on one thread; traps of connections used on
// other threads (a test manager's, support/refusing_manager.h) may live at
// the same time.
#pragma once

struct _XDisplay;

namespace testing_support {

class TrappedXErrors {
 public:
  explicit TrappedXErrors(_XDisplay* display);
  ~TrappedXErrors();
  TrappedXErrors(const TrappedXErrors&) = delete;
  TrappedXErrors& operator=(const TrappedXErrors&) = delete;

  // The errors met on the connection while this trap lives.
  int Count() const { return m_count; }

 private:
  friend struct XErrorTraps;
  _XDisplay* m_display;
  int m_count = 0;
};

}  // namespace testing_support
