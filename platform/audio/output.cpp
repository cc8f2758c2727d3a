// Opening and closing the output through the chosen back end.
#include "platform/audio/audio.h"
#include "platform/audio/output.h"

namespace plat {
namespace {

enum class OpenState { Closed, Null, Sdl };
OpenState g_state = OpenState::Closed;

}  // namespace

bool AudioOpen(AudioBackend backend) {
  AudioLock lock(AudioMutex());
  if (g_state != OpenState::Closed) return true;
  if (backend == AudioBackend::Null) {
    g_state = OpenState::Null;
    return true;
  }
  if (!SdlAudioOpen()) return false;
  g_state = OpenState::Sdl;
  return true;
}

void AudioClose() {
  OpenState state;
  {
    AudioLock lock(AudioMutex());
    state = g_state;
    g_state = OpenState::Closed;
  }
  // Closing SDL's device waits for its callback, which takes the lock: not under it.
  if (state == OpenState::Sdl) SdlAudioClose();
}

bool AudioIsOpen() {
  AudioLock lock(AudioMutex());
  return g_state != OpenState::Closed;
}

}  // namespace plat
