// The mixer: sums every source into the output and keeps it inside -1..1.
#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/output.h"

namespace plat {
namespace {

// The mixer's state is never destroyed: the device's thread may still mix while
// the program's static objects go at exit.
std::vector<AudioSource*>& Sources() {
  static auto* sources = new std::vector<AudioSource*>;
  return *sources;
}

std::string& LastError() {
  static auto* text = new std::string;
  return *text;
}

}  // namespace

std::recursive_mutex& AudioMutex() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

std::string AudioLastError() {
  AudioLock lock(AudioMutex());
  return LastError();
}

void SetAudioError(const std::string& text) {
  AudioLock lock(AudioMutex());
  LastError() = text;
}

void AudioAddSource(AudioSource* source) {
  AudioLock lock(AudioMutex());
  auto& list = Sources();
  if (std::find(list.begin(), list.end(), source) == list.end()) list.push_back(source);
}

void AudioRemoveSource(AudioSource* source) {
  AudioLock lock(AudioMutex());
  auto& list = Sources();
  list.erase(std::remove(list.begin(), list.end(), source), list.end());
}

float VolumeToGain(long volume) {
  if (volume <= -10000) return 0.0f;
  if (volume >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

void MixFrames(float* out, int frames) {
  AudioLock lock(AudioMutex());
  std::fill(out, out + frames * kAudioChannels, 0.0f);
  while (frames > 0) {
    int n = std::min(frames, kAudioMaxFrames);
    // A source may remove itself while mixing: walk a copy.
    std::vector<AudioSource*> list = Sources();
    for (AudioSource* source : list) source->Mix(out, n);
    for (int i = 0; i < n * kAudioChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    out += n * kAudioChannels;
    frames -= n;
  }
}

void AudioRender(float* out, int frames) { MixFrames(out, frames); }

std::vector<float> AudioRenderFrames(int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * kAudioChannels);
  MixFrames(out.data(), frames);
  return out;
}

}  // namespace plat
