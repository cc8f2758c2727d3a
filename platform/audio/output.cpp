// Opening and closing the output through the chosen back end.
//
// No lock of the layer is held across a call into SDL's device: SDL's audio
// thread holds its device lock while the mixer takes the audio lock, so taking
// them the other way round here could deadlock. The state is an atomic instead,
// and a second opener waits for the first to finish.
//
// Finding a real device can take a long time (without a sound server the audio
// library tries the server, then probes every sound card), so the program opens
// it on a thread of its own. Sources added and played meanwhile wait in the
// mixer; the device's first buffer mixes them from where they stand.
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/output.h"

namespace plat {
namespace {

enum class OpenState { Closed, Opening, Null, Sdl };
std::atomic<OpenState> g_state{OpenState::Closed};
std::atomic<AudioBackend> g_chosen{AudioBackend::Null};
// True while an open on the opening thread is under way: a real device is coming.
std::atomic<bool> g_openingReal{false};

// The opening thread (detached; running says whether it has finished its work)
// and the tests' hold on it.
struct Opener {
  std::mutex mutex;
  std::condition_variable changed;
  bool running = false;
  bool held = false;
};
Opener& TheOpener() {
  static auto* opener = new Opener;  // never destroyed: waited for at exit
  return *opener;
}

// The state once no open is under way.
OpenState Settled() {
  OpenState state = g_state.load();
  while (state == OpenState::Opening) {
    std::this_thread::yield();
    state = g_state.load();
  }
  return state;
}

// Takes the state from Closed to Opening; false when another open has it (or had it).
bool BeginOpen() {
  for (;;) {
    OpenState expected = OpenState::Closed;
    if (g_state.compare_exchange_strong(expected, OpenState::Opening)) return true;
    if (Settled() != OpenState::Closed) return false;
  }
}

// Waits until the opening thread has done its work (at exit too: nothing of it runs on then).
void WaitForOpener() {
  Opener& o = TheOpener();
  std::unique_lock lock(o.mutex);
  o.changed.wait(lock, [&] { return !o.running; });
}

void OpenOnThread(AudioOpenFailed failed) {
  Opener& o = TheOpener();
  {
    std::unique_lock lock(o.mutex);
    o.changed.wait(lock, [&] { return !o.held; });
  }
  std::string why;
  const bool opened = SdlAudioOpen(&why);
  SdlThreadEnd();
  // A failure is told before the state leaves Opening, so that no second open
  // starts before the first one's opener has heard of it.
  if (!opened && failed) failed(why);
  g_state = opened ? OpenState::Sdl : OpenState::Closed;
  g_openingReal = false;
  {
    std::lock_guard lock(o.mutex);
    o.running = false;
  }
  o.changed.notify_all();
}

}  // namespace

void ChooseAudioBackend(AudioBackend backend) { g_chosen = backend; }
AudioBackend ChosenAudioBackend() { return g_chosen.load(); }

bool AudioOpen() { return AudioOpen(g_chosen.load()); }

bool AudioOpen(AudioBackend backend) {
  if (!BeginOpen()) return true;
  if (backend == AudioBackend::Null) {
    g_state = OpenState::Null;
    return true;
  }
  std::string why;
  const bool opened = SdlAudioOpen(&why);
  if (!opened) SetAudioError(why);
  g_state = opened ? OpenState::Sdl : OpenState::Closed;
  return opened;
}

bool AudioOpenInBackground(AudioOpenFailed failed) {
  const AudioBackend backend = g_chosen.load();
  if (backend == AudioBackend::Null) return AudioOpen(backend);
  // An open under way is not waited for: its outcome is its own opener's to tell.
  OpenState expected = OpenState::Closed;
  if (!g_state.compare_exchange_strong(expected, OpenState::Opening)) return true;
  static const bool waitAtExit = std::atexit(WaitForOpener) == 0;
  WaitForOpener();  // an earlier open that failed has finished
  g_openingReal = true;
  if (waitAtExit) {
    Opener& o = TheOpener();
    std::lock_guard lock(o.mutex);
    try {
      o.running = true;
      std::thread(OpenOnThread, failed).detach();
      return true;
    } catch (const std::system_error&) {
      o.running = false;
    }
  }
  // No thread to be had: the open is made here.
  std::string why;
  const bool opened = SdlAudioOpen(&why);
  g_state = opened ? OpenState::Sdl : OpenState::Closed;
  g_openingReal = false;
  if (!opened) SetAudioError(why);
  return opened;
}

void HoldBackgroundAudioOpen(bool hold) {
  Opener& o = TheOpener();
  {
    std::lock_guard lock(o.mutex);
    o.held = hold;
  }
  o.changed.notify_all();
}

void AudioClose() {
  OpenState state = Settled();
  while (state != OpenState::Closed && !g_state.compare_exchange_strong(state, OpenState::Closed)) {
    state = Settled();
  }
  WaitForOpener();
  // Closing SDL's device waits for its callback, which takes the audio lock.
  if (state == OpenState::Sdl) SdlAudioClose();
}

bool AudioIsOpen() { return Settled() != OpenState::Closed; }

bool AudioIsOpenOn(AudioBackend backend) {
  const OpenState state = Settled();
  return state == (backend == AudioBackend::Sdl ? OpenState::Sdl : OpenState::Null);
}

bool AudioIsRealDevice() { return g_openingReal.load() || g_state.load() == OpenState::Sdl; }

}  // namespace plat
