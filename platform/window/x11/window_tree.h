// The window tree as a window manager builds it: the root's children are the
// top-level windows, a manager's frame holds the client window it manages a
// few levels down (the one with WM_STATE, which the manager sets on the
// windows it manages). One walker down a frame and one up from a client,
// both as deep as a frame goes at most. Call inside an X11ErrorTrap: the
// windows read may go meanwhile.
#pragma once

#include <functional>
#include <vector>

struct _XDisplay;

namespace plat {

// The window is one a manager manages (it carries WM_STATE).
bool ManagedClient(_XDisplay* display, unsigned long window);

// The window's children, bottom to top; none when it has none or went.
std::vector<unsigned long> ChildrenOf(_XDisplay* display, unsigned long window);

// The first window down from `top` (itself first, then its children depth
// first) that is wanted; the walk stops at a managed client (the bottom of
// a frame) and at the depth a frame goes at most. 0 when none is.
unsigned long FindInFrame(_XDisplay* display, unsigned long top, const std::function<bool(unsigned long)>& wanted);

// The window the client hangs in below the root (its manager's frame; the
// client itself when no manager reparented it).
unsigned long FrameOf(_XDisplay* display, unsigned long client);

}  // namespace plat
