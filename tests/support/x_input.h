// A user at an X server, for whole-program tests: keys sent through the
// server's XTest extension (as a keyboard sends them, to the window with the
// input focus), and the desktop's close request to a window.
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

  // A key by its X keysym name ("Return", "Escape", "BackSpace", "x"), held
  // holdMs milliseconds; 0 lets it go at once (a tap shorter than a frame).
  bool Key(const char* keysym, int holdMs = 0);
  // A key pressed (down) or let go, by itself: a held key repeats as the server repeats it.
  bool Press(const char* keysym, bool down);
  // The pointer moved to the screen position, and a button (1 left, 3 right) clicked there.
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

  // The shown top-level windows: title (UTF-8) and place on the screen.
  struct Shown {
    std::string title;
    int x, y, width, height;
  };
  std::vector<Shown> ShownWindows();
  // The shown window with the title; false when there is none.
  bool FindShown(const std::string& title, Shown* found = nullptr);
  // The screen's pixels (0x00RRGGBB) in the window's place, row by row; empty on failure.
  std::vector<uint32_t> Grab(const Shown& window);

 private:
  _XDisplay* m_display = nullptr;
};

}  // namespace testing_support
