// A user at an X server, for whole-program tests: keys sent through the
// server's XTest extension (as a keyboard sends them, to the window with the
// input focus), and the desktop's close request to a window.
//
// The connection's X errors are trapped (support/x_error_trap.h): a window
// that goes while it is asked about (a dialog giving way to the game window)
// is left out of the answer, never the end of the test.
//
// Waiting: a test waits for what it needs to see, never a fixed time that
// stands for "it has happened by now" (a loaded machine takes longer). Poll
// the thing itself with GameProcess::WaitFor and a generous limit (kGuard of
// game_windows.h), e.g.
//   game.WaitFor(kGuard, [&] { return user.FindShown(title, &window); })  // the window shown
//   game.WaitFor(kGuard, [&] { return user.DrawnAndStill(box, kDialogFace); })  // drawn, taking keys
//   game.WaitFor(kGuard, [&] { return !user.FindShown(title); })          // the window gone
// the keys the server has delivered to a window (WatchKeys, KeysSeen: a held
// key's repeats), the frames a program has drawn since (PutDot, DotShown;
// WaitForDrawnFrames of game_windows.h: that a key did nothing shows after
// them), or a file the game writes (its report, a script's shot). A
// window is mapped before its program has drawn it: a key sent then may come
// before the program listens (a dialog lets a key held from before its start
// go by). A fixed time in a test is input as a player gives it (how long a
// key is held, the gap between typed letters) or the time a picture must
// hold still, never a wait for something to have happened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace testing_support {

class XInput {
 public:
  explicit XInput(const std::string& display);
  ~XInput();
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;

  // False when the server cannot be reached or has no XTest extension.
  bool Ok() const { return m_display != nullptr; }
  // The connection, for the test's own requests (keep them inside a
  // TrappedXErrors of it), and the X errors it met so far.
  _XDisplay* Connection() const { return m_display; }
  int Errors() const { return m_errors; }

  // A key by its X keysym name ("Return", "Escape", "BackSpace", "x"), held
  // holdMs milliseconds; 0 lets it go at once (a tap shorter than a frame,
  // press and release sent to the server together).
  bool Key(const char* keysym, int holdMs = 0);
  // A key pressed (down) or let go, by itself: a held key repeats as the server repeats it.
  bool Press(const char* keysym, bool down);
  // The pointer moved to the screen position, and a button (1 left, 3 right)
  // clicked there (of a screen position: a click in a window is ClickIn).
  bool MoveTo(int x, int y);
  bool Click(int x, int y, int button = 1);
  // Lower-case letters and digits one after the other, gapMs apart, each a tap.
  bool Type(const std::string& text, int gapMs);
  // The keyboard focus taken from every window (to none), as when the player
  // clicks another program; the server has done it when this returns.
  bool FocusNone();
  // The close box of the largest shown top-level window (WM_DELETE_WINDOW,
  // as a window manager sends it); false when there is none.
  bool RequestClose();
  // The title of the top-level window that has the keyboard focus; empty
  // when none has it (the focus on none or on the screen's root).
  std::string FocusedTitle();

  // The shown top-level windows: title (UTF-8), place on the screen and the
  // server's id of the window.
  struct Shown {
    std::string title;
    int x, y, width, height;
    unsigned long id = 0;
  };
  std::vector<Shown> ShownWindows();
  // ShownWindows in its two steps, for the test of a window that goes in
  // between: the viewable top-level windows as listed now (untitled), then
  // those of them still there, each with its title.
  std::vector<Shown> ListedWindows();
  std::vector<Shown> Titled(const std::vector<Shown>& listed);
  // A window of one colour (0x00RRGGBB) laid over the area, as another
  // program's window over it, and taken away again: the server has shown the
  // colour there, and asked the windows beneath to draw what it uncovered,
  // when this returns. Without a compositing manager nothing else draws it.
  bool CoverAndUncover(const Shown& area, uint32_t colour);
  // The shown window with the title; false when there is none.
  bool FindShown(const std::string& title, Shown* found = nullptr);
  // The window's title, place and size as shown now (a window found before
  // its program laid it out may since have moved or taken another size);
  // false when it is no longer shown.
  bool Refresh(Shown* window);
  // The place and size on the screen of any shown window (a top-level one
  // or a client inside a window manager's frame) as the server has it now;
  // false when it is not viewable or has gone.
  bool PlaceNow(Shown* window);
  // The window at the same place and size in two reads gapMs apart (a
  // window manager's or its program's late move has come, or is not yet on
  // its way); the window's place then.
  bool HoldsStill(Shown* window, int gapMs = 100);
  // The pointer is in the window as the server finds it for an event: the
  // window, or one inside it, is the deepest under the pointer, no other
  // window (another program's, the manager's frame or menu) over it there.
  bool PointerIn(const Shown& window);
  // The pointer put where the window is: once the window holds still, moved
  // to x,y within it and seen in it (a manager whose focus follows the
  // pointer, a bare server's keys, go to the window under it). False when
  // the window moves or is not under the pointer there (the caller waits
  // and asks again: GameProcess::WaitFor); the window's place then.
  bool PointInto(Shown* window, int x, int y);
  // A click where the window is when the click comes: the pointer put into
  // it (PointInto), then the button pressed and let go there. False, with
  // no button pressed, when the pointer could not be put into it.
  bool ClickIn(Shown* window, int x, int y, int button = 1);
  // The screen's pixels (0x00RRGGBB) in the window's place, row by row; empty on failure.
  std::vector<uint32_t> Grab(const Shown& window);
  // The window drawn by its program: a third of its pixels or more are of the
  // face colour (a window mapped but not yet drawn shows what lay beneath),
  // and they are the same after gapMs.
  bool DrawnAndStill(const Shown& window, uint32_t face, int gapMs = 100);
  // The frames a program draws, seen from outside: a dot of a colour of the
  // test's own put into the window's top-left pixel on the screen (any
  // client may draw into any window), which the program's next frame, drawn
  // over the whole window, covers. PutDot is false when the window has gone;
  // DotShown is true while the dot is there (looked at where the window is
  // now), so a frame of the program's own of that colour there would keep a
  // wait for its frames waiting, never end it early.
  bool PutDot(const Shown& window);
  bool DotShown(const Shown& window);
  // The key presses the server delivers to the shown window from now on (a
  // held key's repeats among them), as its program gets them: the count
  // starts at 0 with WatchKeys, which is false when the window has gone.
  bool WatchKeys(const Shown& window);
  int KeysSeen();

 private:
  _XDisplay* m_display = nullptr;
  int m_errors = 0;
  unsigned long m_watched = 0;
  // Where PutDot puts its dot in the window where it is now (x, y within it).
  bool DotPlace(const Shown& window, Shown* dot);
  int m_keysSeen = 0;
};

}  // namespace testing_support
