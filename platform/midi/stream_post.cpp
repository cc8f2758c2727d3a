#include "platform/midi/stream_object.h"

namespace plat {

void MidiStreamObject::Post(UINT message, MIDIHDR* header) {
  switch (callbackKind) {
    case CALLBACK_FUNCTION:
      if (callback)
        reinterpret_cast<MIDI_STREAM_CALLBACK>(callback)(this, message, instance,
                                                         reinterpret_cast<uintptr_t>(header), 0);
      break;
    default:
      break;
  }
}

}  // namespace plat
