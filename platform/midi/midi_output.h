// Where MIDI streams play, and the clock that drives them.
//
// A stream sends its events to a MidiOutput: the synthesizer in the program,
// a recorder in tests. MidiStreamPump is the stream device's part of an audio
// render: it sends the events that are due, then says how many frames may be
// rendered before the next one and counts them as rendered.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

class MidiOutput {
 public:
  virtual ~MidiOutput() = default;
  // A channel message: status | data1 << 8 | data2 << 16.
  virtual void ShortMessage(uint32_t message) = 0;
  // A system-exclusive message with its leading 0xF0 (or 0xF7).
  virtual void LongMessage(const uint8_t* data, int size) = 0;
};

// The output of the streams opened from now on; null gives the default (the
// synthesizer when one is available; without output midiStreamOpen fails).
void SetMidiStreamOutput(MidiOutput* output);
MidiOutput* GetMidiStreamOutput();

// Sends every due event of every open stream and returns how many frames
// (1..maxFrames) may be rendered before the next event.
int MidiStreamDue(int maxFrames);
// Counts frames as rendered (at most what MidiStreamDue returned).
void MidiStreamAdvance(int frames);
// Both: sends what is due, counts the frames up to the next event and returns them.
int MidiStreamPump(int maxFrames);
// Whether any stream is playing (not paused or stopped).
bool MidiStreamAnyRunning();
// Callback messages posted to callback threads so far.
int64_t MidiStreamThreadPosts();
// Pumps until the given number of frames has passed (the null back end's render).
void MidiStreamRun(int64_t frames);
// Frames counted by MidiStreamPump since the program started.
int64_t MidiStreamSampleTime();

// The recording back end: logs every message with the sample time it was sent at.
class MidiRecorder : public MidiOutput {
 public:
  struct Entry {
    int64_t sample;
    uint32_t message;            // short messages (0 for long ones)
    std::vector<uint8_t> data;   // long messages
  };
  void ShortMessage(uint32_t message) override;
  void LongMessage(const uint8_t* data, int size) override;
  std::vector<Entry> entries;
};

}  // namespace plat
