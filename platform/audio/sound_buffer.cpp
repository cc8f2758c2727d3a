/*
 * Keeps PCM as floats and adds it, resampled, to the mixer's output. A buffer is in the mixer's
 * list from construction to destruction, and Mix does nothing until Play sets the playing flag.
 * Mix takes no lock itself because MixFrames already holds the audio lock; the methods that change
 * or read the play state take that same lock, so they never fall in the middle of a block.
 */
#include "platform/audio/sound_buffer.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

bool FormatUsable(const WAVEFORMATEX& f) {
  if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (f.nChannels != 1 && f.nChannels != 2) return false;
  if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
  if (f.nSamplesPerSec == 0 || f.nSamplesPerSec > 384000) return false;
  // For 16-bit stereo this is 2 * 16 / 8 = 4 bytes; later code divides by the block size, so it
  // must agree with the other fields.
  return f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

}  // namespace

SoundBuffer* SoundBuffer::Create(const WAVEFORMATEX& format, uint32_t bytes) {
  if (!FormatUsable(format) || bytes < format.nBlockAlign) return nullptr;
  auto samples = std::make_shared<Samples>();
  samples->channels = format.nChannels;
  samples->blockAlign = format.nBlockAlign;
  samples->bits = format.wBitsPerSample;
  samples->rate = format.nSamplesPerSec;
  // A partial frame at the end gets no samples, though Size() still reports it: 10 bytes in blocks
  // of 4 make 2 frames.
  uint32_t frames = bytes / format.nBlockAlign;
  // A silent 8-bit sample is 128, which reads as 0.0 too.
  samples->data.assign(static_cast<size_t>(frames) * format.nChannels, 0.0f);
  return new SoundBuffer(std::move(samples), bytes);
}

SoundBuffer::SoundBuffer(std::shared_ptr<Samples> samples, uint32_t bytes)
    : m_lpSamples(std::move(samples)), m_nBytes(bytes) {
  // Comes after the members are set, since the audio thread may call Mix as soon as the buffer is
  // listed.
  AudioAddSource(this);
}

// Removal waits for the audio lock, so a mix running on another thread ends before the members go.
SoundBuffer::~SoundBuffer() { AudioRemoveSource(this); }

SoundBuffer* SoundBuffer::Duplicate() {
  AudioLock lock(AudioMutex());
  return new SoundBuffer(m_lpSamples, m_nBytes);
}

int SoundBuffer::Frames() const {
  return static_cast<int>(m_lpSamples->data.size() / m_lpSamples->channels);
}

// Duplicates share these samples, so they play the new data too.
void SoundBuffer::Write(const void* data, uint32_t bytes) {
  AudioLock lock(AudioMutex());
  Samples& s = *m_lpSamples;
  const uint8_t* src = static_cast<const uint8_t*>(data);
  size_t count = std::min<size_t>(bytes / (s.bits / 8), s.data.size());
  for (size_t i = 0; i < count; ++i) {
    if (s.bits == 8) {
      // Unsigned bytes centre on 128: 0 becomes -1.0 and 255 becomes 127/128.
      s.data[i] = (static_cast<int>(src[i]) - 128) / 128.0f;
    } else {
      int16_t v = static_cast<int16_t>(src[2 * i] | (src[2 * i + 1] << 8));
      s.data[i] = v / 32768.0f;
    }
  }
}

void SoundBuffer::Play(uint32_t flags) {
  AudioLock lock(AudioMutex());
  // The position is left alone, so Play after Stop resumes where the sound was.
  m_bPlaying = true;
  m_bLoop = (flags & DSBPLAY_LOOPING) != 0;
}

void SoundBuffer::Stop() {
  AudioLock lock(AudioMutex());
  m_bPlaying = false;
}

void SoundBuffer::SetCurrentPosition(uint32_t bytes) {
  AudioLock lock(AudioMutex());
  m_nBase = std::min<int64_t>(bytes / m_lpSamples->blockAlign, Frames());
  m_nOut = 0;
}

uint32_t SoundBuffer::GetCurrentPosition() const {
  AudioLock lock(AudioMutex());
  // Multiplying before dividing keeps the count exact; the clamp below covers a position already
  // past the last frame that Mix has yet to handle.
  int64_t frame = m_nBase + m_nOut * m_lpSamples->rate / kAudioRate;
  return static_cast<uint32_t>(std::min<int64_t>(frame, Frames())) * m_lpSamples->blockAlign;
}

bool SoundBuffer::IsPlaying() const {
  AudioLock lock(AudioMutex());
  return m_bPlaying;
}

void SoundBuffer::SetVolume(long volume) {
  AudioLock lock(AudioMutex());
  m_nVolume = std::clamp(volume, DSBVOLUME_MIN, DSBVOLUME_MAX);
}

long SoundBuffer::GetVolume() const {
  AudioLock lock(AudioMutex());
  return m_nVolume;
}

// Linear interpolation between neighbouring source frames; the last frame is held
// at the end (or joined to the first when looping). Mono plays on both sides.
void SoundBuffer::Mix(float* out, int frames) {
  if (!m_bPlaying) return;
  const Samples& s = *m_lpSamples;
  const int64_t total = Frames();
  const int ch = s.channels;
  // Hundredths of a decibel become a factor: -2000 gives 0.1.
  const float gain = VolumeToGain(m_nVolume);
  for (int i = 0; i < frames; ++i) {
    int64_t num = m_nOut * s.rate;
    int64_t a = m_nBase + num / kAudioRate;
    if (a >= total) {
      if (!m_bLoop) {
        m_bPlaying = false;
        m_nBase = m_nOut = 0;  // a buffer played to its end replays from its start
        return;
      }
      // Go round: keep the fraction, restart the count from the wrapped frame.
      m_nBase = a - total;
      m_nOut = 0;
      num = 0;
      a = m_nBase;
    }
    int64_t b = a + 1 < total ? a + 1 : (m_bLoop ? 0 : a);
    // The remainder is the fraction between frames a and b: at 24000 Hz into 48000, m_nOut 3 gives
    // num 72000, one whole frame and t 0.5.
    float t = static_cast<float>(num % kAudioRate) / kAudioRate;
    for (int c = 0; c < kAudioChannels; ++c) {
      int sc = ch == 1 ? 0 : c;
      float va = s.data[static_cast<size_t>(a) * ch + sc];
      float vb = s.data[static_cast<size_t>(b) * ch + sc];
      out[i * kAudioChannels + c] += gain * (va + (vb - va) * t);
    }
    ++m_nOut;
  }
}

}  // namespace plat
