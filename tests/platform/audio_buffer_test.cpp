// Sound buffers on the null back end: formats, duplicates, channels, looping.
#include "platform/audio/sound_buffer.h"

#include <gtest/gtest.h>

namespace {

// The block alignment is the bytes of one frame: 2 channels of 16 bits give 4, and 22050 frames a
// second give 88200 bytes. Nothing is checked here, so a test can also build formats meant to be
// refused.
plat::WAVEFORMATEX Pcm(int channels, int rate, int bits) {
  uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  return {plat::WAVE_FORMAT_PCM, static_cast<uint16_t>(channels), static_cast<uint32_t>(rate),
          static_cast<uint32_t>(rate * align), align, static_cast<uint16_t>(bits), 0};
}

class AudioBufferTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(plat::AudioOpen(plat::AudioBackend::Null)); }
};

TEST_F(AudioBufferTest, OnlyPlainPcmMakesABuffer) {
  plat::WAVEFORMATEX zeroBits = Pcm(1, 22050, 16);
  // The zero alignment agrees with zero bits (1 x 0 / 8), so comparing those two fields alone
  // would not expose this format.
  zeroBits.wBitsPerSample = 0;
  zeroBits.nBlockAlign = 0;
  plat::WAVEFORMATEX badAlign = Pcm(2, 22050, 16);
  // Two 16-bit channels need 4 bytes a frame.
  badAlign.nBlockAlign = 2;
  plat::WAVEFORMATEX adpcm = Pcm(1, 22050, 16);
  adpcm.wFormatTag = 2;
  for (const plat::WAVEFORMATEX& f :
       {zeroBits, badAlign, adpcm, Pcm(3, 22050, 16), Pcm(1, 0, 8), Pcm(1, 22050, 24)}) {
    SCOPED_TRACE(testing::Message() << f.wFormatTag << " " << f.nChannels << " "
                                    << f.nSamplesPerSec << " " << f.wBitsPerSample);
    EXPECT_EQ(plat::SoundBuffer::Create(f, 64), nullptr);
  }
  EXPECT_EQ(plat::SoundBuffer::Create(Pcm(2, 22050, 16), 3), nullptr);  // no whole frame
}

TEST_F(AudioBufferTest, DuplicatesShareSamplesWithTheirOwnPositionAndVolume) {
  // 8-bit stereo at the output rate: left 192 (+0.5), right 64 (-0.5).
  plat::SoundBuffer* a = plat::SoundBuffer::Create(Pcm(2, 48000, 8), 200);
  ASSERT_NE(a, nullptr);
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 100; ++i) bytes.insert(bytes.end(), {192, 64});
  a->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  plat::SoundBuffer* b = a->Duplicate();
  // In DirectSound's hundredths of a decibel this is silence, so the first render carries only the
  // samples of a.
  b->SetVolume(-10000);
  EXPECT_EQ(b->GetVolume(), -10000);
  EXPECT_EQ(a->GetVolume(), 0);
  a->Play(0);
  b->Play(0);
  std::vector<float> out = plat::AudioRenderFrames(60);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], -0.5f);
  // Positions count bytes: 60 frames of 2 bytes. The silenced duplicate advances as well.
  EXPECT_EQ(a->GetCurrentPosition(), 120u);
  EXPECT_EQ(b->GetCurrentPosition(), 120u);
  // Without the rewind b would have only 40 of its 100 frames left, and the last frame checked
  // below would be silent.
  b->SetCurrentPosition(0);
  EXPECT_EQ(a->GetCurrentPosition(), 120u);
  a->Release();  // the duplicate keeps the samples
  b->SetVolume(0);
  out = plat::AudioRenderFrames(100);
  EXPECT_FLOAT_EQ(out[2 * 99], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 100 - 1], -0.5f);
  b->Release();
}

TEST_F(AudioBufferTest, LoopingGoesRoundAndStopEnds) {
  plat::SoundBuffer* a = plat::SoundBuffer::Create(Pcm(1, 48000, 16), 20);
  std::vector<uint8_t> bytes(20, 0);
  // Samples are little-endian, so this makes 0x4000, and 16384 / 32768 = 0.5.
  bytes[1] = 0x40;  // first frame 0.5, the rest silent
  a->Write(bytes.data(), 20);
  a->Play(plat::DSBPLAY_LOOPING);
  // The 20 bytes are 10 frames, so 35 frames cover three and a half rounds, starting at 0, 10, 20
  // and 30.
  std::vector<float> out = plat::AudioRenderFrames(35);
  for (int i : {0, 10, 20, 30}) EXPECT_FLOAT_EQ(out[2 * i], 0.5f) << i;
  EXPECT_FLOAT_EQ(out[2 * 5], 0.0f);
  EXPECT_TRUE(a->IsPlaying());
  a->Stop();
  // Two full rounds long, so a buffer still looping would show its loud frame.
  out = plat::AudioRenderFrames(20);
  for (float v : out) ASSERT_EQ(v, 0.0f);
  a->Release();
}

}  // namespace
