// The part of a screen that windows may take: the screen less the panels and
// docks along its edges. A window manager that keeps the work area
// (_NET_WORKAREA, for the desktop shown) names it; the panels' own struts
// (_NET_WM_STRUT_PARTIAL, _NET_WM_STRUT) are taken off it too, on the
// screen's top-level windows and on the windows inside a manager's frames
// (a manager that frames a panel, or names the whole screen while its bar
// keeps a strut). These numbers are other programs': a named area that is
// empty or off the screen counts as none, and no sum of theirs can wrap.
#pragma once

#include <vector>

#include "platform/window/window.h"

struct _XDisplay;

namespace plat {

// The usable part of each screen (the monitors' bounds, in root
// coordinates), in their order, from one walk of the top-level windows; the
// whole screen where nothing is kept off it. Call inside an X11ErrorTrap:
// the windows read may go meanwhile.
std::vector<RECT> ReadWorkAreas(_XDisplay* display, const std::vector<RECT>& screens);

}  // namespace plat
