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
  auto written = [&] {
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(raw, ec);
    return ec ? 0 : size;
  };
  for (int i = 0; i < 3000 && written() < 8 * 4096; ++i)  // up to 30 s on a loaded machine
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  plat::AudioClose();
  b->Release();
  std::string data = testing_support::ReadAll(raw);
  ASSERT_GE(data.size(), 8 * 4096u);
  // Float stereo frames of 0.25 from the first buffer on.
  float first[2];
  std::memcpy(first, data.data(), sizeof first);
  EXPECT_FLOAT_EQ(first[0], 0.25f);
  EXPECT_FLOAT_EQ(first[1], 0.25f);
}

}  // namespace
