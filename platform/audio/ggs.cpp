/*
 * Plays parsed MIDI songs on the shared synthesizer behind a small set of player functions. Songs
 * are parsed into a list by id; playing one points the sequencer at it, and the synthesizer's
 * render then calls Pump and Advance to send due events and move the position. The functions and
 * the renders share one state under the audio lock. The device must be open before songs are added
 * or played, and closing it drops the list.
 */
#include "platform/audio/ggs.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/audio/midi_synth.h"
#include "platform/audio/smf_song.h"
#include "platform/files/file.h"

namespace plat {

namespace {

// A MIDI file can hardly be larger; a bigger one is refused rather than read.
constexpr int64_t kMaxMidiFile = 64 << 20;

// After the end of a song that does not loop, its last notes release and the
// synthesizer stays heard until it has fallen silent (below -80 dB), at most 4 s.
constexpr int64_t kMaxRingFrames = 4 * kAudioRate;
constexpr float kSilentPeak = 1e-4f;

class GgsSequencer : public MidiSequencer {
 public:
  int Pump(MidiSynth& synth, int maxFrames) override {
    if (ringing > 0 && synth.LastPeak() < kSilentPeak) ringing = 0;
    if (!playing || !song) return maxFrames;
    const SmfSong& s = *song;
    for (;;) {
      // Stops at the first event not yet due, so the events must be in frame order.
      while (next < s.events.size() && s.events[next].frame <= static_cast<double>(pos)) {
        const SmfEvent& e = s.events[next++];
        if (e.sysexSize)
          synth.LongMessage(&s.sysex[e.sysexOffset], static_cast<int>(e.sysexSize));
        else
          synth.ShortMessage(e.shortMsg);
      }
      // After the last event the song still runs on to lengthFrames, so closing silence counts
      // before a loop or the end.
      if (next < s.events.size() || static_cast<double>(pos) < s.lengthFrames) break;
      if (!loop) {
        playing = false;
        ReleaseAll(synth);
        ringing = kMaxRingFrames;
        return maxFrames;
      }
      // Notes still held would otherwise sound on into the repeat. The next pass sends the events
      // of frame 0 at once.
      AllNotesOff(synth);
      next = 0;
      pos = 0;
    }
    double due = next < s.events.size() ? s.events[next].frame : s.lengthFrames;
    double wait = std::max(due - static_cast<double>(pos), 1.0);
    // Rounds up so the event is due by the next call: at pos 0 an event at frame 100.25 gives 101.
    // Comparing with maxFrames first keeps a long wait from overflowing the int.
    int n = wait >= maxFrames ? maxFrames : static_cast<int>(wait + 0.999999);
    return std::clamp(n, 1, maxFrames);
  }

  void Advance(int frames) override {
    if (playing && song) pos += frames;
    if (ringing > 0) ringing = std::max<int64_t>(ringing - frames, 0);
  }

  bool Audible() const override { return playing || ringing > 0; }

  static void AllNotesOff(MidiSynth& synth) {
    // Controller 123 with value 0 is All Notes Off for one channel.
    for (uint32_t ch = 0; ch < 16; ++ch) synth.ShortMessage(0xB0 | ch | (123 << 8));
  }
  // Lifts the sustain pedal and lets every note go into its release.
  static void ReleaseAll(MidiSynth& synth) {
    // The pedal comes first, since a held pedal keeps notes sounding through All Notes Off.
    for (uint32_t ch = 0; ch < 16; ++ch) synth.ShortMessage(0xB0 | ch | (64 << 8));
    AllNotesOff(synth);
  }

  // Shared with the list, so deleting or replacing an item leaves a playing song intact.
  std::shared_ptr<SmfSong> song;
  size_t next = 0;
  int64_t pos = 0;
  bool playing = false;
  // Set only by GGS4Pause, and never true together with playing.
  bool paused = false;
  bool loop = false;
  int64_t ringing = 0;  // frames the release of a finished song may still sound
};

struct GgsState {
  MidiSynth* synth = nullptr;
  GgsSequencer sequencer;
  std::map<int, std::shared_ptr<SmfSong>> list;
};

GgsState& State() {
  static GgsState state;
  return state;
}

}  // namespace

int GGS4OpenDevice(int, HWND) {
  // Made (its soundfont checked, not read) before taking the audio lock.
  MidiSynth* synth = MidiSynth::Get();
  AudioLock lock(AudioMutex());
  GgsState& g = State();
  if (!g.synth) {
    g.synth = synth;
    if (!g.synth) return GGSERROR_NO_DEVICE;
    g.synth->AddSequencer(&g.sequencer);
  }
  return 0;
}

void GGS4CloseDevice() {
  AudioLock lock(AudioMutex());
  GgsState& g = State();
  if (!g.synth) return;
  // Must run while g.synth is still set, because GGS4Stop returns early without it. It takes the
  // audio lock again, so that lock has to allow nesting.
  GGS4Stop(0);
  g.synth->RemoveSequencer(&g.sequencer);
  g.synth = nullptr;
  g.list.clear();
  g.sequencer.song.reset();
}

int GGS4AddListFromFileA(const char* fileName, int, int id) {
  AudioLock lock(AudioMutex());
  GgsState& g = State();
  if (!g.synth) return GGSERROR_DEVICE_CLOSED;
  std::unique_ptr<File> file = OpenFile(fileName ? fileName : "", FileMode::Read);
  if (!file) return GGSERROR_FILE;
  int64_t size = file->Size();
  if (size <= 0 || size > kMaxMidiFile) return GGSERROR_FILE;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // Trims the buffer to the count Read returned, so a short read leaves no zero padding for the
  // parser.
  bytes.resize(file->Read(bytes.data(), bytes.size()));
  auto song = std::make_shared<SmfSong>();
  std::string error;
  if (!ParseSmf(bytes, song.get(), &error)) return GGSERROR_NOT_SMF;
  g.list[id] = std::move(song);
  return 0;
}

int GGS4DeleteListItem(int id) {
  AudioLock lock(AudioMutex());
  return State().list.erase(id) ? 0 : GGSERROR_NO_ITEM;
}

void GGS4ClearList() {
  AudioLock lock(AudioMutex());
  State().list.clear();
}

int GGS4Play(int option, int id, int, int, int) {
  AudioLock lock(AudioMutex());
  GgsState& g = State();
  if (!g.synth) return GGSERROR_DEVICE_CLOSED;
  auto it = g.list.find(id);
  if (it == g.list.end()) return GGSERROR_NO_ITEM;
  g.synth->Reset();
  GgsSequencer& s = g.sequencer;
  s.song = it->second;
  s.next = 0;
  s.pos = 0;
  s.loop = (option & GGSPLAY_LOOP) != 0;
  s.playing = true;
  s.paused = false;
  s.ringing = 0;
  return 0;
}

void GGS4Stop(int) {
  AudioLock lock(AudioMutex());
  GgsState& g = State();
  if (!g.synth) return;
  g.sequencer.playing = g.sequencer.paused = false;
  g.sequencer.ringing = 0;
  g.sequencer.next = 0;
  g.sequencer.pos = 0;
  // Controller 120, All Sound Off, cuts voices without the release that 123 allows.
  for (uint32_t ch = 0; ch < 16; ++ch) g.synth->ShortMessage(0xB0 | ch | (120 << 8));
  g.synth->Reset();
}

void GGS4Pause() {
  AudioLock lock(AudioMutex());
  GgsState& g = State();
  if (!g.synth || !g.sequencer.playing) return;
  g.sequencer.playing = false;
  g.sequencer.paused = true;
  g.sequencer.ringing = 0;
  // next and pos stay, so GGS4Restart goes on from here; notes ended now are not struck again.
  GgsSequencer::AllNotesOff(*g.synth);
}

void GGS4Restart() {
  AudioLock lock(AudioMutex());
  GgsState& g = State();
  // After a stop or a natural end paused is false, so there is nothing to resume.
  if (!g.synth || !g.sequencer.paused) return;
  g.sequencer.paused = false;
  g.sequencer.playing = true;
}

void GGS4SetMasterVolume(int volume) {
  AudioLock lock(AudioMutex());
  GgsState& g = State();
  // For example, -64 gives 63 / 127 = 0.496, which squared is a gain of about 0.246.
  float v = (std::clamp(volume, -127, 0) + 127) / 127.0f;
  if (g.synth) g.synth->SetOutputGain(v * v);
}

bool GgsIsPlaying() {
  AudioLock lock(AudioMutex());
  return State().sequencer.playing;
}

}  // namespace plat
