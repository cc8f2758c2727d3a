// A managed window as the player sees it on a desktop: its client area and
// the frame the window manager draws around it, read from the X server as a
// pager reads them, independently of the program that owns the window; and
// whether it is on a work area. The work area itself is each test's own to
// write from its case (the panels it shows, the manager's own), never read
// back by a rule of the program's kind.
#pragma once

#include <string>

struct _XDisplay;

namespace testing_support {

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom past the last pixel
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  std::string Str() const;
};

// The frame's edges around a client window as the X server shows them: the
// top-level window that holds the client (the manager's frame, its border
// included) against the client's own area; where the manager frames
// nothing, the border it gave the client window itself. What a window's
// properties say of its frame (_NET_FRAME_EXTENTS) is not read: another
// program may write anything there. Not known while the window has no
// frame (not yet, or no manager).
struct FrameEdges {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool known = false;
};
FrameEdges FrameAround(_XDisplay* display, unsigned long client);
// The client's box grown by the frame.
Box Outer(const Box& client, const FrameEdges& frame);

// The window wholly on the area with its frame, or, on an axis where the
// framed window is larger than the area, its client area; empty when it is,
// else what is off (for the test's message).
std::string OffTheArea(const Box& client, const FrameEdges& frame, const Box& area);

// A dock along the screen's top edge, of the given height, as a panel is: a
// window of type _NET_WM_WINDOW_TYPE_DOCK with a strut, which a window
// manager keeps out of the work area. Gone with the object.
class TopPanel {
 public:
  TopPanel(const std::string& display, int height);
  ~TopPanel();
  TopPanel(const TopPanel&) = delete;
  TopPanel& operator=(const TopPanel&) = delete;
  bool Ok() const { return m_window != 0; }
  // Mapped with its frame, where a manager frames it (viewable).
  bool Shown();

 private:
  _XDisplay* m_display = nullptr;
  unsigned long m_window = 0;
};

}  // namespace testing_support
