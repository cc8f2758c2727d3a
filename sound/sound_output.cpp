#include "sound/sound_output.h"

#include <mutex>
#include <string>

#include "foundation/log.h"
#include "platform/audio/audio.h"

namespace {

struct OutputState {
  std::mutex mutex;
  bool failed = false;
  void (*onFailure)() = nullptr;
};
// Never destroyed: the opening thread may report while the program ends.
OutputState& State() {
  static auto* state = new OutputState;
  return *state;
}

// The first failure is reported, once for the sound effects and once for the
// music, which both go silent without the device; the callers' own reactions
// follow.
void Failed(const std::string& why) {
  OutputState& s = State();
  void (*onFailure)() = nullptr;
  {
    std::lock_guard lock(s.mutex);
    if (s.failed) return;
    s.failed = true;
    WriteReportF("Sound : %s", why.c_str());
    WriteReportF("Music : %s", why.c_str());
    onFailure = s.onFailure;
    s.onFailure = nullptr;
  }
  if (onFailure) onFailure();
}

}  // namespace

bool OpenSoundOutput() {
  {
    std::lock_guard lock(State().mutex);
    if (State().failed) return false;
  }
  if (plat::AudioOpenInBackground(Failed)) return true;
  Failed(plat::AudioLastError());
  return false;
}

bool WhenSoundOutputFails(void (*failed)()) {
  OutputState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.failed) return false;
  s.onFailure = failed;
  return true;
}
