#include "sound/sound_output.h"

#include "foundation/log.h"
#include "platform/audio/audio.h"

bool OpenSoundOutput() {
  static bool reported = false;
  if (plat::AudioIsOpen() || plat::AudioOpen()) return true;
  if (!reported) {
    reported = true;
    WriteReportF("Sound : %s", plat::AudioLastError().c_str());
  }
  return false;
}
