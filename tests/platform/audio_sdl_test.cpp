// The real output path: SDL's audio device with its file-writing driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/sound_buffer.h"
#include "support/temp_dir.h"

namespace {

TEST(SdlAudio, MixedFramesReachTheDevice) {
  testing_support::TempDir dir;
  std::string raw = (dir.path() / "out.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "5", 1);  // ms a buffer: faster than real time
  plat::WAVEFORMATEX f{plat::WAVE_FORMAT_PCM, 1, 48000, 96000, 2, 16, 0};
  plat::SoundBuffer* b = plat::SoundBuffer::Create(f, 96000);
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 48000; ++i) bytes.insert(bytes.end(), {0x00, 0x20});  // 0.25
  b->Write(bytes.data(), 96000);
  b->Play(plat::DSBPLAY_LOOPING);
  // Playing before the device opens: its first buffer already holds the sound.
  plat::AudioClose();  // whatever an earlier test of this process opened
  ASSERT_TRUE(plat::AudioOpen(plat::AudioBackend::Sdl)) << plat::AudioLastError();
  // Float stereo frames of 0.25. The device writes silence until it is
  // unpaused, which on a loaded machine can be several buffers; everything
  // that sounds is 0.25. Waits (up to 30 s) for one whole buffer of sound.
  auto loudSamples = [&](bool* allQuarter) {
    std::string data = testing_support::ReadAll(raw);
    std::vector<float> samples(data.size() / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), data.data(), samples.size() * sizeof(float));
    size_t loud = 0;
    for (float v : samples) {
      if (v == 0.0f) continue;
      if (v != 0.25f) *allQuarter = false;
      ++loud;
    }
    return loud;
  };
  bool allQuarter = true;
  for (int i = 0; i < 3000 && loudSamples(&allQuarter) < 2 * 1024u; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  plat::AudioClose();
  b->Release();
  allQuarter = true;
  EXPECT_GE(loudSamples(&allQuarter), 2 * 1024u);
  EXPECT_TRUE(allQuarter);
}

}  // namespace
