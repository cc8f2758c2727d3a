// The demo's sounds: the 17 system sound effects as short generated waves
// (22050 Hz, 8 bits, mono PCM), three standard MIDI files written note by note,
// and one ogg piece encoded with the vorbis encoder.
#pragma once

#include <string>
#include <vector>

#include "project/system_data.h"
#include "tools/builder/media/bitmaps.h"

namespace builder {

// Project-relative names of the system sounds, in the system data's order
// (0 cursor, 1 decide, 2 cancel, 3 refusal, 4 pause, 5 save, 6 switch, 7 body
// hit, 8 hero death, 9 defeat, 10 spring, 11 message open, 12 message close, 13
// time warning, 14 clear, 15 extra life, 16 ranking registered).
extern const char* const kSysSoundFiles[kSysSoundCount];
// Further sound effects of the demo's sound database: jump, coin, shot.
extern const char* const kDemoSoundFiles[3];

// Music of the demo.
inline constexpr const char kTitleMusic[] = "bgm\\Title.mid";
inline constexpr const char kMapMusic[] = "bgm\\Map.mid";
inline constexpr const char kStageMusic[] = "bgm\\Stage.mid";
inline constexpr const char kCaveMusic[] = "bgm\\Cave.ogg";

// A wave file: RIFF/WAVE, PCM, 22050 Hz, 8 bits, one channel.
std::string WaveFile(const std::vector<unsigned char>& samples);
// A sweep from one frequency to another with a fading volume: square (shape 0),
// triangle (1) or noise (2).
std::vector<unsigned char> Sweep(double seconds, double fromHz, double toHz, int shape);

// A note of a MIDI track: key (60 = middle C; 0 = a rest), length in ticks.
struct Note {
  int key;
  int ticks;
};
struct MidiTrack {
  int channel = 0;
  int program = 0;  // General MIDI instrument
  int velocity = 90;
  std::vector<Note> notes;
  int volume = 100;  // the channel's volume (controller 7)
};
// A format-1 standard MIDI file: a tempo track, then one track per MidiTrack;
// 480 ticks per quarter note. A note sounds seven eighths of its length, a
// track's last note the whole of it, so that a track ends with its last note
// (a piece looped at its end goes on without a gap).
std::string MidiFile(int beatsPerMinute, const std::vector<MidiTrack>& tracks);

// An ogg vorbis file of a short tune (mono, 22050 Hz); the same every time.
std::string OggTune(double seconds);

// Every sound and music file of the demo.
std::vector<NamedFile> DemoSounds();

}  // namespace builder
