// DirectSound-style static buffers: PCM of 8 or 16 bits, mono or stereo, any
// sample rate (resampled to the output rate). Duplicates share the samples and
// keep their own play position and volume.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio.h"

namespace plat {

inline constexpr uint16_t WAVE_FORMAT_PCM = 1;
inline constexpr uint32_t DSBPLAY_LOOPING = 1;
inline constexpr long DSBVOLUME_MIN = -10000;
inline constexpr long DSBVOLUME_MAX = 0;

// The wave format as wave files store it (18 bytes, little-endian).
struct WAVEFORMATEX {
  uint16_t wFormatTag;
  uint16_t nChannels;
  uint32_t nSamplesPerSec;
  uint32_t nAvgBytesPerSec;
  uint16_t nBlockAlign;
  uint16_t wBitsPerSample;
  uint16_t cbSize;
};

class SoundBuffer : public AudioSource {
 public:
  // A silent buffer of the given size in bytes; null when the format is not
  // 8- or 16-bit PCM with 1 or 2 channels, a rate of 1..384000 Hz and the block
  // alignment those give, or when the size holds no whole frame.
  static SoundBuffer* Create(const WAVEFORMATEX& format, uint32_t bytes);
  ~SoundBuffer() override;
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  // A new buffer on the same samples, stopped at position 0, at full volume.
  SoundBuffer* Duplicate();
  // Copies bytes into the samples from the start (the lock, copy and unlock of the
  // whole buffer); bytes past the buffer's size are ignored.
  void Write(const void* data, uint32_t bytes);

  void Play(uint32_t flags);
  void Stop();
  // Position in bytes of the sample data (rounded down to a frame).
  void SetCurrentPosition(uint32_t bytes);
  uint32_t GetCurrentPosition() const;
  bool IsPlaying() const;
  // Hundredths of a decibel, clamped to -10000..0.
  void SetVolume(long volume);
  long GetVolume() const;
  uint32_t Size() const { return m_nBytes; }
  // Deletes the buffer (the samples live on while a duplicate uses them).
  void Release() { delete this; }

  void Mix(float* out, int frames) override;

 private:
  struct Samples {
    std::vector<float> data;  // frames x channels, -1..1
    int channels = 1;
    int blockAlign = 1;
    int bits = 8;
    uint32_t rate = 0;
  };
  explicit SoundBuffer(std::shared_ptr<Samples> samples, uint32_t bytes);
  int Frames() const;

  std::shared_ptr<Samples> m_lpSamples;
  uint32_t m_nBytes;
  // The play position in source frames is m_nBase + m_nOut x rate / output rate,
  // counted exactly in integers, so a sound lasts exactly as long as it should.
  int64_t m_nBase = 0;
  int64_t m_nOut = 0;
  bool m_bPlaying = false;
  bool m_bLoop = false;
  long m_nVolume = 0;
};

}  // namespace plat
