// The one place that picks the back ends of the platform's services.
//
// The game's entry assembles the real ones: the SDL window system (the main
// window is made with an SDL window and shows its frames through an SDL
// presenter), the SDL audio device, the dialogs and message boxes drawn in the
// game window, SDL joysticks and the monotonic clock. The test programs (and a
// headless run) assemble the null ones: a headless main window, the null
// presenter, audio rendered on demand, scripted dialogs, message boxes that show
// nothing, no joysticks and the virtual clock.
#pragma once

namespace plat {

enum class BackendKind { Null, Real };

// Which back end each service is on now.
struct BackendState {
  BackendKind window = BackendKind::Null;     // the main window has an SDL window
  BackendKind presenter = BackendKind::Null;  // frames go to an SDL presenter
  BackendKind audio = BackendKind::Null;      // the chosen (or open) audio output
  BackendKind dialogs = BackendKind::Null;    // drawn with ImGui, not scripted
  BackendKind messageBoxes = BackendKind::Null;
  BackendKind joysticks = BackendKind::Null;
  BackendKind clock = BackendKind::Null;      // monotonic, not virtual
};
BackendState CurrentBackends();

// The game's set, on the window thread before the main window is made. The
// services that find no device stay usable: no joysticks, or no sound (the
// audio output reports why when it is opened).
void UseRealBackends();
// A scripted run in a real window: the SDL window, presenter and drawn dialogs
// of the game's set, with the null rest (the virtual clock, audio rendered on
// demand, no joysticks, message boxes that show nothing), so that the run is
// the same, frame for frame, as on the null set. Where the game's set is chosen.
void UseScriptedWindowBackends();
// The null set, before any thread that waits is started; also puts back what a
// run on the real set left behind (closes the SDL audio device and joysticks).
void UseNullBackends();

}  // namespace plat
