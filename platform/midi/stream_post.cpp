/*
 * Delivers a stream's callback messages in the way chosen at open: a direct call, a thread post or
 * nothing.
 */
#include "platform/midi/stream_object.h"

namespace plat {

// Posts to the stream's callback thread (CALLBACK_THREAD).
bool PostToCallbackThread(DWORD threadId, UINT message, HMIDISTRM stream, MIDIHDR* header);

void MidiStreamObject::Post(UINT message, MIDIHDR* header) {
  switch (callbackKind) {
    case CALLBACK_FUNCTION:
      // The function runs before Post returns, with the device lock still held.
      if (callback)
        reinterpret_cast<MIDI_STREAM_CALLBACK>(callback)(this, message, instance,
                                                         reinterpret_cast<uintptr_t>(header), 0);
      break;
    case CALLBACK_THREAD:
      PostToCallbackThread(static_cast<DWORD>(callback), message, this, header);
      break;
    default:
      break;
  }
}

}  // namespace plat
