// The real output path: SDL's audio device with its file-writing driver.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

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

// The device is opened on a thread of its own while the program goes on: a
// sound played before the device is open waits in the mixer and is heard whole,
// from its first sample, once the device opens.
TEST(SdlAudio, ASoundPlayedWhileTheDeviceOpensIsHeardWhole) {
  testing_support::TempDir dir;
  std::string raw = (dir.path() / "out.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "5", 1);
  plat::AudioClose();
  plat::ChooseAudioBackend(plat::AudioBackend::Sdl);
  plat::HoldBackgroundAudioOpen(true);
  static std::atomic<int> failures{0};
  ASSERT_TRUE(plat::AudioOpenInBackground([](const std::string&) { ++failures; }));
  EXPECT_TRUE(plat::AudioIsRealDevice());  // known at once, without waiting for the device
  // 3,000 frames of 0.5 then 1,000 of -0.5, played once, while the device is still being opened.
  plat::WAVEFORMATEX f{plat::WAVE_FORMAT_PCM, 1, 48000, 96000, 2, 16, 0};
  plat::SoundBuffer* b = plat::SoundBuffer::Create(f, 8000);
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 4000; ++i) bytes.insert(bytes.end(), {0x00, uint8_t(i < 3000 ? 0x40 : 0xC0)});
  b->Write(bytes.data(), 8000);
  b->Play(0);
  plat::HoldBackgroundAudioOpen(false);
  ASSERT_TRUE(plat::AudioIsOpenOn(plat::AudioBackend::Sdl)) << "the disk driver did not open";
  auto heard = [&](size_t* high, size_t* low) {
    std::string data = testing_support::ReadAll(raw);
    std::vector<float> samples(data.size() / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), data.data(), samples.size() * sizeof(float));
    *high = *low = 0;
    for (float v : samples) {
      if (v == 0.5f) ++*high;
      if (v == -0.5f) ++*low;
    }
  };
  size_t high = 0, low = 0;
  for (int i = 0; i < 3000 && low < 2000; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    heard(&high, &low);
  }
  plat::AudioClose();
  b->Release();
  plat::ChooseAudioBackend(plat::AudioBackend::Null);
  heard(&high, &low);
  EXPECT_EQ(high, 2 * 3000u);  // both channels of every frame
  EXPECT_EQ(low, 2 * 1000u);
  EXPECT_EQ(failures, 0);
}

// A device that cannot be opened on the opening thread is told to the caller's
// handler with SDL's reason; the error text of the caller's thread stays its own.
TEST(SdlAudio, ADeviceThatFailsToOpenInTheBackgroundIsToldWithItsReason) {
  plat::AudioClose();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  plat::ChooseAudioBackend(plat::AudioBackend::Sdl);
  plat::SetAudioError("");
  static std::string why;
  plat::HoldBackgroundAudioOpen(true);
  EXPECT_TRUE(plat::AudioOpenInBackground([](const std::string& text) { why = text; }));
  plat::HoldBackgroundAudioOpen(false);
  EXPECT_FALSE(plat::AudioIsOpen());
  plat::AudioClose();  // the opening thread has done its work
  plat::ChooseAudioBackend(plat::AudioBackend::Null);
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(why.rfind("audio", 0), 0u) << why;
  EXPECT_EQ(plat::AudioLastError(), "");
}

// A source that counts its mixes.
class cCountingSource : public plat::AudioSource {
 public:
  void Mix(float*, int) override { ++m_nMixes; }
  std::atomic<int> m_nMixes{0};
};

// Made before main, so it goes after everything the program sets up for its
// exit: when armed (in a child), it ends the child with 0 only if the device
// mixes no more (watched for longer than several of its buffers).
struct cExitProbe {
  ~cExitProbe() {
    if (!m_pSource) return;
    const int before = m_pSource->m_nMixes;
    for (int i = 0; i < 60; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (m_pSource->m_nMixes != before) ::_exit(1);
    }
    ::_exit(0);
  }
  cCountingSource* m_pSource = nullptr;
} g_exitProbe;

// A program that ends with the device open (the game's normal exit) stops the
// device before its objects go, so that the device's thread mixes no source
// or list that is already destroyed.
TEST(SdlAudio, DeviceStopsAtProgramExit) {
  testing_support::TempDir dir;
  const std::string raw = (dir.path() / "out.raw").string();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    plat::AudioClose();
    auto* source = new cCountingSource;  // lives on, like the game's synthesizer
    plat::AudioAddSource(source);
    if (!plat::AudioOpen(plat::AudioBackend::Sdl)) ::_exit(2);
    for (int i = 0; i < 3000 && source->m_nMixes < 5; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (source->m_nMixes < 5) ::_exit(3);
    g_exitProbe.m_pSource = source;
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: still mixing at exit; 2: no device; 3: never mixed";
}

}  // namespace
