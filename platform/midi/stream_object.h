// Inside the MIDI stream device: one open stream and its schedule.
#pragma once

#include <deque>
#include <mutex>

#include "platform/midi/midi_output.h"
#include "platform/midi/midi_stream.h"

namespace plat {

// The lock of the stream device (the audio lock): held while streams render
// and by every device call.
std::recursive_mutex& MidiStreamMutex();

// A point in time on a stream's clock: whole samples plus a remainder in
// units of 1/Unit() sample, so tick arithmetic stays exact.
struct StreamTime {
  int64_t sample = 0;
  uint64_t fraction = 0;
};

struct MidiStreamObject {
  MidiOutput* output = nullptr;
  DWORD callbackKind = CALLBACK_NULL;
  uintptr_t callback = 0;
  uintptr_t instance = 0;

  DWORD timeDiv = 96;
  DWORD tempo = 500000;
  bool running = false;
  std::deque<MIDIHDR*> queue;  // the front one is playing
  DWORD offset = 0;            // of the next event in the front buffer

  int64_t now = 0;             // samples rendered while running
  StreamTime last;             // exact time of the last event sent
  bool haveNext = false;       // the next event's time is known
  int64_t due = 0;             // first sample at or after the next event
  StreamTime nextTime;
  bool starved = false;        // ran out of buffers while running

  // Samples of one tick are perTick / unit.
  uint64_t PerTick() const;
  uint64_t Unit() const;

  // Sends every event due by now; returns the frames until the next one (or
  // maxFrames when nothing is scheduled).
  int SendDue(int maxFrames);
  void Advance(int frames);
  // Hands every queued buffer back, silences the notes and rewinds.
  void Flush();
  void Post(UINT message, MIDIHDR* header);

 private:
  bool ScheduleNext();
  void SendEvent();
};

}  // namespace plat
