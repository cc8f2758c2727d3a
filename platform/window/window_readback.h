// The game window read back, for scripted runs in a real window: the frame the
// presenter shows and the window's pixels as SDL's renderer drew them, with the
// scale and the black around the picture undone, so that at the game's own
// window sizes they compare pixel for pixel with a frame of the null presenter.
#pragma once

#include "platform/video/presenter.h"

namespace plat {

// The window's pixels (width x height, 0x00RRGGBB) brought back to a frame of
// frameWidth x frameHeight from the picture's place as the SDL presenter shows
// it (FitPicture of picture_rect.h). Where the picture is a whole multiple of
// the frame, each frame pixel is the top-left one of its square; at any other
// size the one under the centre of its share of the picture, so a window
// smaller than the frame gives the picture as scaled down (frame pixels the
// scaling left out come back as a neighbour). False only when the window or
// the frame has no area.
bool UnscaleWindowPixels(const uint32_t* pixels, int width, int height, int frameWidth, int frameHeight, Frame* out);

// Shows the newest frame handed to the main window's presenter, then reads the
// window back: *shown is that frame, *window the window's pixels unscaled. Runs
// on the window thread (asked from another thread, it waits). False without an
// SDL presenter, before its first frame, or when the read-back fails.
bool ReadBackMainWindow(Frame* shown, Frame* window);
// Window thread: the frame the main window's presenter shows now; false
// without one or before its first frame.
bool MainWindowShownFrame(Frame* shown);

}  // namespace plat
