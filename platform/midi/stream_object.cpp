#include "platform/midi/stream_object.h"

#include <cstring>

#include "platform/audio/audio.h"

namespace plat {

namespace {

constexpr uint64_t kRate = 48000;  // the audio clock
constexpr DWORD kEventHead = 12;   // delta, stream id, event word

DWORD ReadDword(const MIDIHDR* h, DWORD offset) {
  DWORD value;
  memcpy(&value, h->lpData + offset, 4);
  return value;
}

// Bytes of the event at offset (head and padded parameters); 0 when it does
// not fit inside the recorded bytes.
DWORD EventSize(const MIDIHDR* h, DWORD offset) {
  if (h->dwBytesRecorded < kEventHead || offset > h->dwBytesRecorded - kEventHead) return 0;
  DWORD event = ReadDword(h, offset + 8);
  DWORD size = kEventHead;
  if (event & MEVT_F_LONG) {
    DWORD params = event & 0xFFFFFF;
    size = kEventHead + ((params + 3) & ~3u);
    if (size > h->dwBytesRecorded - offset) return 0;
  }
  return size;
}

}  // namespace

std::recursive_mutex& MidiStreamMutex() { return AudioMutex(); }

uint64_t MidiStreamObject::PerTick() const {
  if (timeDiv & 0x8000) {
    // SMPTE: frames per second in the high byte (negative), ticks per frame low.
    int fps = -static_cast<int8_t>(timeDiv >> 8);
    return kRate * (fps == 29 ? 1001 : 1);
  }
  // tempo microseconds per quarter note: tempo * 48 / 1000 samples a quarter.
  return static_cast<uint64_t>(tempo) * (kRate / 1000);
}

uint64_t MidiStreamObject::Unit() const {
  if (timeDiv & 0x8000) {
    int fps = -static_cast<int8_t>(timeDiv >> 8);
    uint64_t ticksPerFrame = (timeDiv & 0xFF) ? (timeDiv & 0xFF) : 1;
    return (fps == 29 ? 30000 : (fps > 0 ? fps : 30)) * ticksPerFrame;
  }
  uint64_t quarter = timeDiv ? timeDiv : 96;
  return 1000 * quarter;
}

bool MidiStreamObject::ScheduleNext() {
  while (!queue.empty()) {
    MIDIHDR* h = queue.front();
    if (EventSize(h, offset) == 0) {
      // An empty or damaged rest of a buffer: hand the buffer back.
      queue.pop_front();
      offset = 0;
      h->dwFlags = (h->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
      Post(MOM_DONE, h);
      continue;
    }
    if (starved) {
      // Delta times count from the moment play could go on.
      last = {now, 0};
      starved = false;
    }
    unsigned __int128 total =
        static_cast<unsigned __int128>(ReadDword(h, offset)) * PerTick() + last.fraction;
    uint64_t unit = Unit();
    nextTime.sample = last.sample + static_cast<int64_t>(total / unit);
    nextTime.fraction = static_cast<uint64_t>(total % unit);
    due = nextTime.sample + (nextTime.fraction ? 1 : 0);
    haveNext = true;
    return true;
  }
  return false;
}

void MidiStreamObject::SendEvent() {
  MIDIHDR* h = queue.front();
  DWORD at = offset;
  DWORD size = EventSize(h, at);
  DWORD event = ReadDword(h, at + 8);
  uint8_t type = static_cast<uint8_t>((event >> 24) & ~(MEVT_F_CALLBACK >> 24));
  if (event & MEVT_F_LONG) {
    if (type == MEVT_LONGMSG && (event & 0xFFFFFF) > 0)
      output->LongMessage(reinterpret_cast<const uint8_t*>(h->lpData + at + 12),
                          static_cast<int>(event & 0xFFFFFF));
  } else if (type == MEVT_SHORTMSG) {
    // Only channel messages: a status of 0xF0 and above (an end-of-track
    // record, a system reset) never reaches the synthesizer.
    uint8_t status = event & 0xFF;
    if (status >= 0x80 && status < 0xF0) output->ShortMessage(event & 0xFFFFFF);
  } else if (type == MEVT_TEMPO) {
    if (event & 0xFFFFFF) tempo = event & 0xFFFFFF;
  }
  last = nextTime;
  haveNext = false;
  offset = at + size;
  // The buffer is handed back before its last position callback is posted,
  // so that the callback can refill it at once.
  bool finished = EventSize(h, offset) == 0;
  if (finished) {
    queue.pop_front();
    offset = 0;
    h->dwFlags = (h->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
  }
  if (event & MEVT_F_CALLBACK) {
    h->dwOffset = at;
    Post(MOM_POSITIONCB, h);
  }
  if (finished) Post(MOM_DONE, h);
}

int MidiStreamObject::SendDue(int maxFrames) {
  if (!running) return maxFrames;
  for (;;) {
    if (!haveNext && !ScheduleNext()) {
      starved = true;
      return maxFrames;
    }
    if (due > now) break;
    SendEvent();
  }
  int64_t wait = due - now;
  return wait < maxFrames ? static_cast<int>(wait) : maxFrames;
}

void MidiStreamObject::Advance(int frames) {
  if (running) now += frames;
}

void MidiStreamObject::Flush() {
  while (!queue.empty()) {
    MIDIHDR* h = queue.front();
    queue.pop_front();
    h->dwFlags = (h->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    Post(MOM_DONE, h);
  }
  // All notes off and sustain off on every channel.
  for (uint32_t ch = 0; ch < 16; ++ch) {
    output->ShortMessage(0xB0 | ch | 64 << 8);
    output->ShortMessage(0xB0 | ch | 123 << 8);
  }
  running = false;
  offset = 0;
  now = 0;
  last = {};
  haveNext = false;
  starved = false;
  tempo = 500000;
}

}  // namespace plat
