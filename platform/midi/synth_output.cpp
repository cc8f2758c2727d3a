// The stream device on the shared synthesizer: events go to it, and the
// device's clock is pumped by the synthesizer's render.
#include "platform/audio/midi_synth.h"
#include "platform/midi/stream_list.h"

namespace plat {

namespace {

class SynthOutput : public MidiOutput {
 public:
  explicit SynthOutput(MidiSynth* synth) : m_lpSynth(synth) {}
  void ShortMessage(uint32_t message) override { m_lpSynth->ShortMessage(message); }
  void LongMessage(const uint8_t* data, int size) override { m_lpSynth->LongMessage(data, size); }

 private:
  MidiSynth* m_lpSynth;
};

class StreamSequencer : public MidiSequencer {
 public:
  int Pump(MidiSynth&, int maxFrames) override { return MidiStreamDue(maxFrames); }
  void Advance(int frames) override { MidiStreamAdvance(frames); }
  bool Audible() const override { return MidiStreamAnyRunning(); }
};

}  // namespace

MidiOutput* DefaultMidiOutput() {
  std::lock_guard lock(MidiStreamMutex());
  static SynthOutput* output = nullptr;
  static StreamSequencer sequencer;
  if (!output) {
    MidiSynth* synth = MidiSynth::Get();
    if (!synth) return nullptr;
    // Both live as long as the synthesizer, to the end of the program.
    output = new SynthOutput(synth);
    synth->AddSequencer(&sequencer);
  }
  return output;
}

}  // namespace plat
