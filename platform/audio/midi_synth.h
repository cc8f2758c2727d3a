// The one General MIDI synthesizer (FluidSynth), rendering into the mixer.
// Sequencers feed it events sample-accurately from inside the audio render.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace plat {

class MidiSynth;

// A player that sends MIDI events on the audio clock. Pump and Advance are
// called with the audio lock held: Pump sends every event due now and returns
// how many frames (1..maxFrames) may be rendered before its next event; Advance
// then counts the frames actually rendered (never more than Pump returned; less
// when another sequencer's event comes sooner).
class MidiSequencer {
 public:
  virtual ~MidiSequencer() = default;
  virtual int Pump(MidiSynth& synth, int maxFrames) = 0;
  virtual void Advance(int frames) = 0;
  // Whether the synthesizer is heard: false while stopped or paused. The
  // synthesizer goes on rendering unheard, so release and reverb tails die away
  // in silence instead of sounding at the next start.
  virtual bool Audible() const = 0;
};

// The soundfont to try first (UTF-8 path); empty leaves only the usual places:
// /usr/share/sounds/sf2/default-GM.sf2, FluidR3_GM.sf2, TimGM6mb.sf2.
// Set it before PrepareMidiSynth: the preparation takes the path it finds.
void SetSoundFontPath(const std::string& path);

// Starts making the synthesizer (loading its soundfont, the slow part) on a
// thread of its own, so the program can do other start-up work meanwhile; the
// first MidiSynth::Get waits for it. Does nothing once started or once Get has
// run. A preparation still running at exit is waited for there.
void PrepareMidiSynth();
// Whether a preparation was started and no Get has taken its synthesizer yet.
bool MidiSynthPreparationPending();
// How many synthesizers the program has made (tried to make): at most one.
int MidiSynthsMade();

class MidiSynth : public AudioSource {
 public:
  // The synthesizer, made on first use (or taken from PrepareMidiSynth, waiting
  // for it to finish); null (and AudioLastError set) when FluidSynth fails or no
  // soundfont loads. A failure is remembered.
  static MidiSynth* Get();

  // A channel message: status | data1 << 8 | data2 << 16.
  void ShortMessage(uint32_t message);
  // A system-exclusive message with its leading 0xF0 or 0xF7 and trailing 0xF7.
  void LongMessage(const uint8_t* data, int size);
  // Silences every voice and resets every channel to the General MIDI defaults.
  void Reset();
  // Linear gain on the synthesizer's output.
  void SetOutputGain(float gain);
  float OutputGain() const { return m_fGain; }
  // The largest sample of the last render (before the gain), heard or not.
  float LastPeak() const { return m_fLastPeak; }
  // The sequencers that feed the synthesizer (the outside-player stand-in and
  // the MIDI stream device); each is pumped in every render.
  void AddSequencer(MidiSequencer* sequencer);
  void RemoveSequencer(MidiSequencer* sequencer);

  void Mix(float* out, int frames) override;

 private:
  friend void PrepareMidiSynth();

  MidiSynth() = default;
  ~MidiSynth() override;
  // A new synthesizer with the first soundfont that loads; null and error set
  // when none does. Takes no lock: it runs on the preparing thread.
  static MidiSynth* Create(const std::string& soundFont, std::string* error);
  bool Open(const std::string& soundFont, std::string* error);

  void* m_lpSettings = nullptr;
  void* m_lpSynth = nullptr;
  std::vector<MidiSequencer*> m_vSequencers;
  float m_fGain = 1.0f;
  float m_fLastPeak = 0.0f;
  std::vector<float> m_vLeft, m_vRight;
};

}  // namespace plat
