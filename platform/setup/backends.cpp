/*
 * Switches the platform's services together between three sets and reports which kind each is on.
 * Each set function chooses pacing, clock, audio, dialogs, message boxes and joysticks anew, so a
 * run does not inherit them from the set before. Only the full null set also gives up the
 * presenter and SDL video.
 */
#include "platform/setup/backends.h"

#include <memory>

#include "platform/audio/audio.h"
#include "platform/core/clock.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/dialog/dialog_box.h"
#include "platform/input/joystick.h"
#include "platform/input/joystick_sdl.h"
#include "platform/video/message_box.h"
#include "platform/video/presenter.h"
#include "platform/video/sdl_presenter.h"
#include "platform/window/main_window.h"

namespace plat {
namespace {

// The virtual clock of a null run starts here (any value; a round one reads well in logs).
constexpr DWORD kVirtualClockStart = 10000;

BackendKind Kind(bool real) { return real ? BackendKind::Real : BackendKind::Null; }

}  // namespace

BackendState CurrentBackends() {
  BackendState s;
  s.window = Kind(GetMainSdlWindow() != nullptr);
  // Having no presenter also counts as Null, since casting a null pointer gives null.
  s.presenter = Kind(dynamic_cast<SdlPresenter*>(CurrentPresenter().get()) != nullptr);
  // An open output decides; the chosen one counts only while audio is closed.
  s.audio = Kind(AudioIsOpen() ? AudioIsOpenOn(AudioBackend::Sdl) : ChosenAudioBackend() == AudioBackend::Sdl);
  s.dialogs = Kind(IsImGuiDialogs());
  s.messageBoxes = Kind(IsDialogMessageBoxes() || CurrentMessageBoxBackend() == SdlMessageBox);
  s.joysticks = Kind(IsSdlJoysticks());
  s.clock = Kind(!IsVirtualClock());
  return s;
}

void UseRealBackends() {
  SetSimulatedPacing(false);
  UseRealClock();
  ChooseAudioBackend(AudioBackend::Sdl);
  UseImGuiDialogs();
  UseDialogMessageBoxes();
  // Without the subsystem (or a device) the game simply has no joysticks.
  StartSdlJoysticks();
}

void UseScriptedWindowBackends() {
  SetSimulatedPacing(true);
  StopSdlJoysticks();
  SetJoystickBackend(nullptr);
  UseImGuiDialogs();
  SetMessageBoxBackend(nullptr);
  // Audio open on a back end other than SDL is left open.
  if (AudioIsOpenOn(AudioBackend::Sdl)) AudioClose();
  ChooseAudioBackend(AudioBackend::Null);
  UseVirtualClock(kVirtualClockStart);
}

void UseNullBackends() {
  SetSimulatedPacing(false);
  StopSdlJoysticks();
  SetJoystickBackend(nullptr);
  UseScriptedDialogs();
  SetMessageBoxBackend(nullptr);
  // The presenter is dropped before SDL video ends, as it may still be an SdlPresenter.
  SetPresenter(nullptr);
  EndSdlVideo();
  if (AudioIsOpenOn(AudioBackend::Sdl)) AudioClose();
  ChooseAudioBackend(AudioBackend::Null);
  UseVirtualClock(kVirtualClockStart);
}

}  // namespace plat
