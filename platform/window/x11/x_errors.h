// Errors of the X protocol. Xlib's default handler ends the process on the
// first error, and a request about a window can fail at any time for a reason
// outside the program (a window manager that has not framed the window yet,
// another program's window that went): no such error ends the game. The
// process's handler, installed once SDL's video has started, counts an error
// in the innermost trap of its connection on the thread that met it (a
// request whose failure the caller expects) and writes any other error to the
// report once per kind, then goes on. Only the loss of the connection ends a
// run (display_lost.h).
#pragma once

struct _XDisplay;

namespace plat {

// The process's handler in place of the one there (SDL's, which ends the
// process through Xlib's). Called again after each start of SDL's video: SDL
// puts back the handler it found when its video ends. Nothing else puts it in
// place: a trap counts errors only while it is the handler in force.
void InstallXErrorHandler();

// Where the handler writes an error no trap expected: display_lost.h.

// A fault of the X library the program meets (one line of ASCII text),
// written where the handler writes an error no trap expected, once in a run
// (each SetXErrorReport begins one). Any thread.
void ReportXLibraryFault(const char* line);

// The program's own X windows that another program may destroy at any
// moment (those the window watch watches, window_watch.h): the one way the
// errors that follow from a window that went are kept out of the report,
// on any thread and from any library's requests (SDL's, its OpenGL
// library's). Expected, reported nowhere:
// - an error that names such a window (BadWindow, BadDrawable; GLX's
//   GLXBadDrawable, GLXBadWindow as OpenGL draws into it): the window went;
// - once one named it so, an error on the window's connection about any
//   resource that is not there (BadWindow, BadDrawable, BadPixmap, BadGC,
//   GLX's): what SDL made on the window after it went (a surface's graphics
//   context, freed later), or asks about from a request that failed (the
//   parent of a window that went, which that request left unread).
// Until the window is removed: the watch keeps it here until SDL has
// destroyed it and the errors of SDL's requests about it are in. Adding asks
// the server for its GLX extension (a round trip on display, the
// connection SDL's requests about the window go on).
void AddWindowThatMayGo(_XDisplay* display, unsigned long window);
void RemoveWindowThatMayGo(unsigned long window);

// While one lives, X errors on its connection met on its thread are counted
// instead of being reported: a request about another program's window, which
// may go at any moment, fails quietly. The requests made before it and those
// made while it lives are synced before the trap begins and ends. Each thread
// has traps of its own (a thread's requests meet their errors on that
// thread): a trap begins and ends on one thread, and takes no error of
// another's. Traps nest: an error counts in the innermost trap of its
// connection only; one ended before a trap begun inside it leaves the others
// as they were.
class X11ErrorTrap {
 public:
  explicit X11ErrorTrap(_XDisplay* display);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;
  // Errors of this trap so far (the requests made until now synced first).
  int Errors();

 private:
  friend struct XErrorTraps;
  _XDisplay* m_display;
  int m_count = 0;
  X11ErrorTrap* m_outer = nullptr;
};

}  // namespace plat
