/*
 * Posts stream callbacks as thread messages and counts them; the caller must hold the device lock.
 */
#include "platform/core/messages.h"
#include "platform/midi/stream_object.h"

namespace plat {

namespace {
int64_t threadPosts = 0;  // under the device lock
}

bool PostToCallbackThread(DWORD threadId, UINT message, HMIDISTRM stream, MIDIHDR* header) {
  // Counts attempts, so a failed post is included.
  ++threadPosts;
  return PostThreadMessage(threadId, message, reinterpret_cast<WPARAM>(stream),
                           reinterpret_cast<LPARAM>(header));
}

int64_t MidiStreamThreadPosts() {
  std::lock_guard lock(MidiStreamMutex());
  return threadPosts;
}

}  // namespace plat
