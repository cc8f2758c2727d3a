/*
 * Steps every open stream along one shared sample count. MidiStreamDue sends what is due and finds
 * the shortest wait, and MidiStreamAdvance then moves the streams and the count by the frames
 * rendered. MidiRecorder stamps its entries from that count, so a message bears the count as it
 * stood before the advance.
 */
#include "platform/midi/midi_output.h"

#include "platform/midi/stream_list.h"
#include "platform/midi/stream_object.h"

namespace plat {

namespace {

MidiOutput*& OutputSetting() {
  static MidiOutput* output = nullptr;
  return output;
}

int64_t& SampleTime() {
  static int64_t samples = 0;
  return samples;
}

}  // namespace

void SetMidiStreamOutput(MidiOutput* output) {
  std::lock_guard lock(MidiStreamMutex());
  OutputSetting() = output;
}

MidiOutput* GetMidiStreamOutput() {
  std::lock_guard lock(MidiStreamMutex());
  return OutputSetting() ? OutputSetting() : DefaultMidiOutput();
}

int MidiStreamDue(int maxFrames) {
  std::lock_guard lock(MidiStreamMutex());
  if (maxFrames < 1) return 1;
  int frames = maxFrames;
  for (MidiStreamObject* s : OpenStreams()) {
    int wait = s->SendDue(maxFrames);
    // The nearest event wins: with maxFrames 512 and waits of 512 and 100, the result is 100.
    if (wait < frames) frames = wait;
  }
  return frames < 1 ? 1 : frames;
}

void MidiStreamAdvance(int frames) {
  std::lock_guard lock(MidiStreamMutex());
  for (MidiStreamObject* s : OpenStreams()) s->Advance(frames);
  SampleTime() += frames;
}

int MidiStreamPump(int maxFrames) {
  std::lock_guard lock(MidiStreamMutex());
  // The lock is recursive, so both calls can take it again while other threads stay out between
  // them.
  int frames = MidiStreamDue(maxFrames);
  MidiStreamAdvance(frames);
  return frames;
}

bool MidiStreamAnyRunning() {
  std::lock_guard lock(MidiStreamMutex());
  for (MidiStreamObject* s : OpenStreams())
    if (s->running) return true;
  return false;
}

void MidiStreamRun(int64_t frames) {
  while (frames > 0) {
    int step = frames < 4096 ? static_cast<int>(frames) : 4096;
    // Each pump returns between 1 and step, so the loop ends with frames at exactly 0.
    frames -= MidiStreamPump(step);
  }
}

int64_t MidiStreamSampleTime() {
  std::lock_guard lock(MidiStreamMutex());
  return SampleTime();
}

void MidiRecorder::ShortMessage(uint32_t message) {
  entries.push_back({MidiStreamSampleTime(), message, {}});
}

void MidiRecorder::LongMessage(const uint8_t* data, int size) {
  entries.push_back({MidiStreamSampleTime(), 0, std::vector<uint8_t>(data, data + size)});
}

}  // namespace plat
