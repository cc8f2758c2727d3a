// A framed window of the enabled entries of a command menu, one a line, as the
// stage's pause menu shows it; and the left edge that centres such a window.
#pragma once

#include "database/cmd.h"
#include "foundation/containers.h"
#include "graphics/dd_context.h"

// The enabled entries' captions at (x + 16, y + 16 j) in a box of (w + 1) x 16
// by n x 16 pixels at (x, y), font 1; w is the longest caption in characters
// (a double-byte character counts one), n the number of enabled entries.
// Nothing when w is 0.
void DrawCmdWindow(DDSURFACEDATA* lpDstSD, int nX, int nY, const cVector<cCmd>& cmds);
// x - ((w + 1) x 16) / 2, or x when w is 0.
int CenterCmdWindowX(int nX, const cVector<cCmd>& cmds);
