/*
 * Synthesizes the demo's sound effects and music from number tables and note text. Effects go from
 * a SweepSpec through Sweep to samples and through WaveFile to a file. Most music goes from note
 * text through Notes to MidiFile, while the cave piece is computed sample by sample and encoded as
 * Ogg. DemoSounds puts the results together under their file names. The randomness comes from a
 * fixed seed, so the effects come out the same on each run.
 */
#include "tools/builder/media/sounds.h"

#include "tools/builder/media/ogg_encode.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "tools/builder/media/files.h"

namespace builder {

// Entry i is made from kSysSweeps[i], so the two tables must be kept in the same order.
const char* const kSysSoundFiles[kSysSoundCount] = {
    "wave\\Cursor.wav", "wave\\Decide.wav", "wave\\Cancel.wav", "wave\\Refuse.wav", "wave\\Pause.wav",
    "wave\\Save.wav",   "wave\\Switch.wav", "wave\\Hit.wav",    "wave\\Death.wav",  "wave\\Defeat.wav",
    "wave\\Spring.wav", "wave\\Open.wav",   "wave\\Close.wav",  "wave\\Warning.wav", "wave\\Clear.wav",
    "wave\\OneUp.wav",  "wave\\Entry.wav",
};
const char* const kDemoSoundFiles[3] = {"wave\\Jump.wav", "wave\\Coin.wav", "wave\\Shot.wav"};

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// The pitch glides from fromHz to toHz over the duration. Shape 0 is a square wave, 1 a triangle,
// and other values give noise.
struct SweepSpec {
  double seconds, fromHz, toHz;
  int shape;
};

// clang-format off
const SweepSpec kSysSweeps[kSysSoundCount] = {
    {0.05, 880, 880, 0},  {0.12, 660, 1320, 0}, {0.12, 660, 330, 0},  {0.15, 150, 120, 0},
    {0.20, 520, 780, 1},  {0.25, 440, 880, 1},  {0.06, 1200, 1000, 0}, {0.15, 300, 80, 2},
    {0.60, 700, 60, 1},   {0.20, 400, 100, 2},  {0.25, 200, 900, 1},  {0.10, 500, 1000, 1},
    {0.10, 1000, 500, 1}, {0.30, 1000, 1000, 0}, {0.70, 523, 1047, 1}, {0.45, 660, 1760, 0},
    {0.35, 784, 1568, 1},
};
const SweepSpec kDemoSweeps[3] = {{0.15, 300, 700, 0}, {0.12, 1400, 2000, 0}, {0.10, 900, 300, 2}};
// clang-format on

// Notes from text: "C5:2 E5 R:4 ..." (name, sharp '#', octave; ':' length in
// eighths, 1 when left out; R a rest).
std::vector<Note> Notes(const std::string& text) {
  // Semitones above C, indexed by letter from A; octaves begin at C, hence A = 9 and B = 11.
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  std::vector<Note> out;
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    int eighths = 1;
    std::string name = item;
    if (size_t colon = item.find(':'); colon != std::string::npos) {
      eighths = std::stoi(item.substr(colon + 1));
      name = item.substr(0, colon);
    }
    // Key 0 stands for a rest, and MidiFile relies on that.
    int key = 0;
    if (name[0] != 'R') {
      size_t i = 1;
      key = kSemis[name[0] - 'A'];
      if (name[i] == '#') ++key, ++i;
      // MIDI numbers C of octave -1 as 0, hence the + 1: C5 is 0 + 6 * 12 = 72 and F#2 is 6 + 3 *
      // 12 = 42.
      key += (std::stoi(name.substr(i)) + 1) * 12;
    }
    // An eighth is 240 ticks because MidiFile declares 480 per quarter note; change both together.
    out.push_back({key, eighths * 240});
  }
  return out;
}

// Writes a MIDI variable-length number: groups of 7 bits, highest first, with the top bit set on
// all but the last byte. 210 becomes 0x81 0x52. The do loop makes zero come out as one zero byte,
// and five bytes are enough for 32 bits.
void VarLen(ByteWriter& b, unsigned v) {
  unsigned char bytes[5];
  int n = 0;
  do {
    bytes[n++] = v & 0x7F;
    v >>= 7;
  } while (v);
  while (n--) b.U8(bytes[n] | (n ? 0x80 : 0));
}

// Standard MIDI files store lengths big-endian, unlike the WAVE chunks below.
std::string Chunk(const char* id, const std::string& body) {
  ByteWriter b;
  b.Str(id).Be32(static_cast<unsigned>(body.size())).Str(body);
  return b.data;
}

}  // namespace

std::vector<unsigned char> Sweep(double seconds, double fromHz, double toHz, int shape) {
  const int n = static_cast<int>(seconds * kRate);
  std::vector<unsigned char> out(n);
  double phase = 0;
  uint32_t noise = 0x1234567;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    // Adding up the phase step by step keeps the wave continuous while the pitch changes;
    // computing it from the time and the current frequency would bend the glide.
    phase += (fromHz + (toHz - fromHz) * t) / kRate;
    phase -= std::floor(phase);
    double v;
    if (shape == 0) {
      v = phase < 0.5 ? 1 : -1;
    } else if (shape == 1) {
      // Rises from -1 at phase 0 to 1 at one half, then falls back to -1, so the wave has no jump
      // where the phase wraps.
      v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    } else {
      noise = noise * 1103515245u + 12345u;
      // Takes bits 16..23 of the generator, as its low bits repeat quickly, and maps 0..255 to
      // -1..1.
      v = ((noise >> 16) & 0xFF) / 127.5 - 1;
    }
    // Fades in over 60 samples, about 3 ms, and falls in a straight line towards zero, which
    // avoids clicks at both ends.
    const double envelope = (1 - t) * std::min(1.0, i / 60.0);
    // Unsigned 8-bit samples rest at 128; the factor 90 keeps them within 38..218.
    out[i] = static_cast<unsigned char>(128 + std::lround(v * envelope * 90));
  }
  return out;
}

std::string WaveFile(const std::vector<unsigned char>& samples) {
  ByteWriter b;
  const unsigned size = static_cast<unsigned>(samples.size());
  // The 36 bytes are the WAVE tag, the whole format chunk and the data chunk's header. The pad
  // byte of an odd length counts here but not in the data chunk's own size.
  b.Str("RIFF").Le32(36 + size + (size & 1)).Str("WAVE");
  // PCM, mono, 8 bits: one byte per frame, so the byte rate equals the sample rate.
  b.Str("fmt ").Le32(16).Le16(1).Le16(1).Le32(kRate).Le32(kRate).Le16(1).Le16(8);
  b.Str("data").Le32(size);
  b.data.append(samples.begin(), samples.end());
  if (size & 1) b.U8(128);
  return b.data;
}

std::string MidiFile(int beatsPerMinute, const std::vector<MidiTrack>& tracks) {
  ByteWriter head;
  // Format 1 means tracks played together; the extra one is the tempo track written first.
  head.Be16(1).Be16(static_cast<unsigned>(tracks.size() + 1)).Be16(480);
  std::string file = Chunk("MThd", head.data);
  ByteWriter tempo;
  // The tempo is stored as microseconds per quarter note in three bytes: 120 beats per minute give
  // 500,000. beatsPerMinute must not be zero.
  const unsigned usPerBeat = 60000000u / static_cast<unsigned>(beatsPerMinute);
  tempo.U8(0).U8(0xFF).U8(0x51).U8(3).U8(usPerBeat >> 16).U8(usPerBeat >> 8).U8(usPerBeat);
  // The time signature: 4 over 2 to the power 2, that is 4/4, with 24 MIDI clocks per click and 8
  // thirty-second notes per quarter.
  tempo.U8(0).U8(0xFF).U8(0x58).U8(4).U8(4).U8(2).U8(24).U8(8);
  tempo.U8(0).U8(0xFF).U8(0x2F).U8(0);
  file += Chunk("MTrk", tempo.data);
  for (const MidiTrack& t : tracks) {
    ByteWriter b;
    const unsigned ch = static_cast<unsigned>(t.channel) & 15;
    b.U8(0).U8(0xB0 | ch).U8(7).U8(static_cast<unsigned>(t.volume));
    b.U8(0).U8(0xC0 | ch).U8(static_cast<unsigned>(t.program));
    // Silence gathered since the last event. MIDI events carry the time since the previous one, so
    // rests write nothing and only lengthen the next delay.
    unsigned pending = 0;
    for (size_t i = 0; i < t.notes.size(); ++i) {
      const Note& n = t.notes[i];
      if (n.key <= 0) {
        pending += static_cast<unsigned>(n.ticks);
        continue;
      }
      VarLen(b, pending);
      b.U8(0x90 | ch).U8(static_cast<unsigned>(n.key)).U8(static_cast<unsigned>(t.velocity));
      const bool last = i + 1 == t.notes.size();
      // A note sounds for 7/8 of its length so that repeated notes stay apart: 240 ticks give 210
      // of sound and 30 of silence. The last item of the list, if it is a note, is held in full.
      const unsigned sound = static_cast<unsigned>(n.ticks) * (last ? 8 : 7) / 8;
      VarLen(b, sound);
      b.U8(0x80 | ch).U8(static_cast<unsigned>(n.key)).U8(0);
      pending = static_cast<unsigned>(n.ticks) - sound;
    }
    // The end-of-track event takes up the remaining silence, so a closing rest still counts
    // towards the track's length.
    VarLen(b, pending);
    b.U8(0xFF).U8(0x2F).U8(0);
    file += Chunk("MTrk", b.data);
  }
  return file;
}

std::string OggTune(double seconds) {
  // A slow minor arpeggio with a soft echo, as loud as the MIDI pieces.
  static const double kKeys[8] = {220.0, 261.63, 329.63, 440.0, 329.63, 261.63, 196.0, 246.94};
  // A note lasts a quarter of a second, 5512 samples after rounding down.
  const long total = static_cast<long>(seconds * kRate), step = kRate / 4;
  return EncodeOgg(1, kRate, 0.2f, 20, total, [&](long s) {
    const long note = s / step, inNote = s % step;
    // Each note starts at full level and fades to nearly nothing before the next begins.
    const double env = 1.0 - static_cast<double>(inNote) / step;
    const double f = kKeys[note % 8];
    double v = 0.125 * env * std::sin(2 * kPi * f * s / kRate);
    // A quiet bass an octave below the table's pitches: 110 Hz for eight notes, then 98 Hz for the
    // next eight.
    v += 0.053 * std::sin(2 * kPi * kKeys[(note / 8) % 2 ? 6 : 0] / 2 * s / kRate);
    return static_cast<float>(v);
  });
}

std::vector<NamedFile> DemoSounds() {
  std::vector<NamedFile> files;
  for (int i = 0; i < kSysSoundCount; ++i) {
    const SweepSpec& s = kSysSweeps[i];
    files.push_back({kSysSoundFiles[i], WaveFile(Sweep(s.seconds, s.fromHz, s.toHz, s.shape))});
  }
  for (int i = 0; i < 3; ++i) {
    const SweepSpec& s = kDemoSweeps[i];
    files.push_back({kDemoSoundFiles[i], WaveFile(Sweep(s.seconds, s.fromHz, s.toHz, s.shape))});
  }
  // Title: a bright march. Map: a calm walk. Stage: a running tune. The four
  // pieces (the cave's ogg below too) are about equally loud, near -24 dBFS RMS
  // through the synthesizer's default gain, and peak low enough that a sound
  // effect over them stays below full scale: the map's soft flute and bass play
  // at full velocity and channel volume.
  files.push_back({kTitleMusic, MidiFile(120, {
      {0, 80, 100, Notes("C5:2 E5:2 G5:3 E5 F5:2 A5:2 G5:4 E5:2 C5:2 D5:2 E5:2 D5:4 R:4 "
                         "C5:2 E5:2 G5:3 E5 A5:2 G5:2 F5:4 E5:2 D5:2 B4:2 D5:2 C5:4 R:4")},
      {1, 33, 90, Notes("C3:4 G3:4 F3:4 C3:4 A2:4 E3:4 G3:4 G2:4 C3:4 G3:4 F3:4 C3:4 F3:4 G3:4 C3:8")},
  })});
  files.push_back({kMapMusic, MidiFile(96, {
      {0, 73, 127, Notes("E5:3 D5 C5:2 D5:2 E5:2 G5:2 E5:4 D5:3 C5 A4:2 C5:2 D5:8 "
                         "E5:3 D5 C5:2 D5:2 E5:2 G5:2 A5:4 G5:3 E5 D5:2 E5:2 C5:8"), 127},
      {1, 32, 127, Notes("C3:4 E3:4 A2:4 E3:4 F2:4 A2:4 G2:4 B2:4 C3:4 E3:4 A2:4 E3:4 F2:4 G2:4 C3:8"), 127},
  })});
  // In the drum part C2, D2 and F#2 become keys 36, 38 and 42, which General MIDI assigns to bass
  // drum, snare and closed hi-hat.
  files.push_back({kStageMusic, MidiFile(150, {
      {0, 81, 90, Notes("A4 C5 E5 A5 G5 E5 C5 E5 F4 A4 C5 F5 E5 C5 A4 C5 G4 B4 D5 G5 F5 D5 B4 D5 "
                        "E5:2 E5 D5 C5:2 B4:2 A4 C5 E5 A5 G5 E5 C5 E5 F4 A4 C5 F5 E5 C5 A4 C5 "
                        "G4 B4 D5 G5 F5 D5 B4 G4 A4:8")},
      {1, 38, 100, Notes("A2:2 A2:2 A2:2 A2:2 F2:2 F2:2 F2:2 F2:2 G2:2 G2:2 G2:2 G2:2 E2:2 E2:2 E2:2 E2:2 "
                         "A2:2 A2:2 A2:2 A2:2 F2:2 F2:2 F2:2 F2:2 G2:2 G2:2 G2:2 G2:2 A2:8")},
      {9, 0, 80, Notes("C2 R F#2 R D2 R F#2 R C2 R F#2 R D2 R F#2 R C2 R F#2 R D2 R F#2 R C2 R F#2 R D2 R F#2 R")},
  })});
  files.push_back({kCaveMusic, OggTune(8.0)});
  return files;
}

}  // namespace builder
