// The audio output: one device of interleaved stereo float at 48 kHz, fed by our
// own mixer. Every sound (wave buffers, the MIDI synthesizer, ogg streams) is a
// source that the mixer asks for frames.
//
// Back ends: Sdl opens the SDL2 audio device (SDL's own drivers, including the
// file-writing "disk" driver); Null renders only when AudioRender is called, so
// tests can hear exactly what would be played.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace plat {

inline constexpr int kAudioRate = 48000;
inline constexpr int kAudioChannels = 2;
// At most this many frames are rendered in one call of a source.
inline constexpr int kAudioMaxFrames = 1024;

enum class AudioBackend { Null, Sdl };

// The back end AudioOpen() opens: Null until the back ends are assembled
// (platform/setup/backends.h).
void ChooseAudioBackend(AudioBackend backend);
AudioBackend ChosenAudioBackend();

// Opens the output; true when it is open (also when it already was).
// False leaves the program silent; AudioLastError tells why.
bool AudioOpen();
bool AudioOpen(AudioBackend backend);
// Opens the chosen back end without waiting for a real device: SDL's is opened
// on a thread of its own, and sources added and played meanwhile wait in the
// mixer until its first buffer. False only when the open failed before this
// returned; a later failure calls failed on the opening thread with the reason
// (AudioLastError is left alone, so it keeps naming the failures of the
// callers' own thread). True too when the output is open or opening already.
using AudioOpenFailed = void (*)(const std::string& why);
bool AudioOpenInBackground(AudioOpenFailed failed);
// For tests: while held, an open on the opening thread waits before it starts.
void HoldBackgroundAudioOpen(bool hold);
void AudioClose();
// These wait for an open under way to finish.
bool AudioIsOpen();
// True when the output is open on that back end.
bool AudioIsOpenOn(AudioBackend backend);
// True while the output is SDL's device or that device is being opened; does not wait.
bool AudioIsRealDevice();
// The last failure of the audio layer (device, synthesizer, soundfont), or empty.
std::string AudioLastError();
void SetAudioError(const std::string& text);

// Null back end: mixes the next frames into out (frames x 2 floats).
void AudioRender(float* out, int frames);
std::vector<float> AudioRenderFrames(int frames);

// Everything that sounds. Mix adds frames (at most kAudioMaxFrames) of interleaved
// stereo into out; it is called with the audio lock held.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual void Mix(float* out, int frames) = 0;
};
void AudioAddSource(AudioSource* source);
void AudioRemoveSource(AudioSource* source);

// The lock of the mixer: held while sources render; every change of a source's
// state takes it too.
std::recursive_mutex& AudioMutex();
using AudioLock = std::lock_guard<std::recursive_mutex>;

// Decibels in hundredths (-10000 silent, 0 full) to a linear gain.
float VolumeToGain(long volume);

}  // namespace plat
