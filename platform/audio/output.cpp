// Opening and closing the output through the chosen back end.
//
// No lock of the layer is held across a call into SDL's device: SDL's audio
// thread holds its device lock while the mixer takes the audio lock, so taking
// them the other way round here could deadlock. The state is an atomic instead,
// and a second opener waits for the first to finish.
#include <atomic>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/output.h"

namespace plat {
namespace {

enum class OpenState { Closed, Opening, Null, Sdl };
std::atomic<OpenState> g_state{OpenState::Closed};
std::atomic<AudioBackend> g_chosen{AudioBackend::Null};

// The state once no open is under way.
OpenState Settled() {
  OpenState state = g_state.load();
  while (state == OpenState::Opening) {
    std::this_thread::yield();
    state = g_state.load();
  }
  return state;
}

}  // namespace

void ChooseAudioBackend(AudioBackend backend) { g_chosen = backend; }
AudioBackend ChosenAudioBackend() { return g_chosen.load(); }

bool AudioOpen() { return AudioOpen(g_chosen.load()); }

bool AudioOpen(AudioBackend backend) {
  for (;;) {
    OpenState expected = OpenState::Closed;
    if (g_state.compare_exchange_strong(expected, OpenState::Opening)) break;
    if (Settled() != OpenState::Closed) return true;
  }
  if (backend == AudioBackend::Null) {
    g_state = OpenState::Null;
    return true;
  }
  const bool opened = SdlAudioOpen();
  g_state = opened ? OpenState::Sdl : OpenState::Closed;
  return opened;
}

void AudioClose() {
  OpenState state = Settled();
  while (state != OpenState::Closed && !g_state.compare_exchange_strong(state, OpenState::Closed)) {
    state = Settled();
  }
  // Closing SDL's device waits for its callback, which takes the audio lock.
  if (state == OpenState::Sdl) SdlAudioClose();
}

bool AudioIsOpen() { return Settled() != OpenState::Closed; }

bool AudioIsOpenOn(AudioBackend backend) {
  const OpenState state = Settled();
  return state == (backend == AudioBackend::Sdl ? OpenState::Sdl : OpenState::Null);
}

}  // namespace plat
