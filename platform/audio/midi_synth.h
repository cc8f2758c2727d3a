// The one General MIDI synthesizer (FluidSynth), rendering into the mixer.
// Sequencers feed it events sample-accurately from inside the audio render.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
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
// the file named by the environment variable GAME_SOUNDFONT, then
// /usr/share/sounds/sf2/default-GM.sf2, FluidR3_GM.sf2, TimGM6mb.sf2. A place
// whose file does not start as a soundfont is passed over. usualPlaces false
// tries the given path alone. Set it before the first Get.
void SetSoundFontPath(const std::string& path, bool usualPlaces = true);

// How many times the program started reading a soundfont: at most once.
int MidiSoundFontLoads();

class MidiSynth : public AudioSource {
 public:
  // The synthesizer, made on first use; null (and AudioLastError set) when
  // there is no soundfont whose file reads as one. A failure is remembered.
  //
  // Get only checks the soundfont's header: FluidSynth itself is loaded, and the
  // soundfont (its index and the samples of the programs on the channels) read, when the first message
  // comes, on a thread of its own when the output is a real device, and at the
  // first render on the null back end (whose renders nobody waits for, and which
  // a headless run never asks for). Messages sent meanwhile are kept and sent in
  // order once it is read; the sequencers are not pumped before, so a song
  // starts from its beginning once the synthesizer can play it. A soundfont that
  // fails to read leaves the synthesizer silent with AudioLastError set.
  static MidiSynth* Get();
  // Whether the soundfont has been read (or failed to) and taken by the renders.
  bool Ready() const;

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
  struct Pending {
    uint32_t message = 0;        // a channel message, or 0 for a reset
    std::vector<uint8_t> sysex;  // a system-exclusive message when not empty
  };

  explicit MidiSynth(std::string soundFont) : m_strSoundFont(std::move(soundFont)) {}
  ~MidiSynth() override;
  // The reading of the soundfont: started once, on a thread when one can be had.
  void StartLoading();
  // Takes the finished reading (waits for it unless the output is a real
  // device); true once ready. Called with the audio lock held.
  bool TakeLoaded();
  void Keep(Pending pending);
  void Send(const Pending& pending);

  std::string m_strSoundFont;
  void* m_lpSettings = nullptr;
  void* m_lpSynth = nullptr;  // null until ready, and after a failed read
  bool m_bReady = false;
  std::vector<Pending> m_vPending;
  std::vector<MidiSequencer*> m_vSequencers;
  float m_fGain = 1.0f;
  float m_fLastPeak = 0.0f;
  std::vector<float> m_vLeft, m_vRight;
};

}  // namespace plat
