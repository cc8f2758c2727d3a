// Whether a display a player can see is there before SDL's video is started:
// SDL tries one driver after another when the X display is missing, and the
// drivers it falls back on write their own complaints to the error output,
// none of which tells the player what to mend. The probe names the cause.
#pragma once

#include <string>

namespace plat {

enum class DisplayProblem {
  Nothing,
  NotSet,       // DISPLAY is not set (nor WAYLAND_DISPLAY)
  Unreachable,  // nothing answers at the display DISPLAY names
  Refused,      // the X server there refused the connection (detail: its reason)
  Other,        // SDL could not start its video or make the window (detail: SDL's words)
};

struct DisplayFailure {
  DisplayProblem problem = DisplayProblem::Nothing;
  std::string display;  // the value of DISPLAY (Unreachable, Refused)
  std::string detail;   // the server's reason or SDL's error text
};

// The cause in English, one line ("no X display: DISPLAY is not set"); empty for Nothing.
std::string DescribeDisplayFailure(const DisplayFailure& failure);

// Why the display or the main window could not be had, as the last try found;
// Nothing once one was had.
DisplayFailure LastDisplayFailure();
void SetLastDisplayFailure(const DisplayFailure& failure);

// True when SDL may start its video: SDL_VIDEODRIVER or WAYLAND_DISPLAY is set
// (SDL is left to it), or the X display DISPLAY names takes a connection.
// False with the cause otherwise; a refusing server's reason is read from its
// answer, the process's error output left alone (other threads write there). The probe's connection stays open until
// EndDisplayProbe: an X server that has no other client (a virtual server
// started for the game alone) resets itself when its last client goes and
// refuses connections meanwhile, so SDL must connect before the probe leaves.
bool ProbeDisplay(DisplayFailure& failure);
// Closes the probe's connection once SDL has made its own (or failed to).
void EndDisplayProbe();

}  // namespace plat
