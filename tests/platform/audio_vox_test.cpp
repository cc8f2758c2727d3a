// The ogg player on the null back end, with files encoded by the test.
#include "platform/audio/vox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/audio.h"
#include "support/audio_files.h"
#include "support/temp_dir.h"
#include "tools/builder/media/ogg_encode.h"

using testing_support::Peak;
using testing_support::TempDir;

namespace {

class VoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.ChangeInto();
    ASSERT_TRUE(plat::AudioOpen(plat::AudioBackend::Null));
    vox = plat::CreateVox();
  }
  void TearDown() override { vox->Delete(); }
  TempDir dir;
  plat::Vox* vox = nullptr;
};

TEST_F(VoxTest, PlaysOnceOrLoops) {
  // 0.1 s of a 0.5 tone at 22050 Hz mono: 4800 frames at the output rate.
  testing_support::WriteOggTone("tone.ogg", 0.1, 441, 0.5, 22050, 1);
  ASSERT_TRUE(vox->Open("tone.ogg"));
  vox->SetLoop(0);
  vox->Play();
  std::vector<float> out = plat::AudioRenderFrames(9600);
  EXPECT_NEAR(Peak(out, 0, 4700), 0.5f, 0.08f);
  EXPECT_EQ(Peak(out, 4810, 9600), 0.0f);
  EXPECT_FALSE(vox->IsPlaying());

  vox->SetLoop(plat::kVoxLoopForever);
  vox->Play();
  out = plat::AudioRenderFrames(48000);  // ten rounds
  for (size_t at : {0u, 12000u, 30000u, 47000u}) EXPECT_GT(Peak(out, at, at + 800), 0.3f) << at;
  EXPECT_TRUE(vox->IsPlaying());
  vox->Stop();
  EXPECT_EQ(Peak(plat::AudioRenderFrames(1000), 0, 1000), 0.0f);
}

TEST_F(VoxTest, VolumeScalesAndANewFileStartsAtFullVolume) {
  testing_support::WriteOggTone("tone.ogg", 0.2, 440, 0.5);
  ASSERT_TRUE(vox->Open("tone.ogg"));
  vox->SetVolume(0.37f);
  vox->Play();
  EXPECT_NEAR(Peak(plat::AudioRenderFrames(4800), 0, 4800), 0.5f * 0.37f, 0.03f);
  ASSERT_TRUE(vox->Open("tone.ogg"));
  EXPECT_FLOAT_EQ(vox->GetVolume(), 1.0f);
}

TEST_F(VoxTest, RefusesWhatIsNoOggFile) {
  testing_support::WriteAll("bad.ogg", "OggS but not really");
  EXPECT_FALSE(vox->Open("bad.ogg"));
  EXPECT_FALSE(vox->Open("missing.ogg"));
  EXPECT_FALSE(vox->Play());
}

// One part of a chained file: a sine of amplitude 0.5 lasting 0.25 s.
struct OggPart {
  int channels, rate;
  double frequency;
  int serial;
};
std::string EncodePart(const OggPart& p) {
  return builder::EncodeOgg(p.channels, p.rate, 0.4f, p.serial, p.rate / 4, [&](long frame) {
    return static_cast<float>(0.5 * std::sin(2 * M_PI * p.frequency * frame / p.rate));
  });
}

// Rising zero crossings of the left channel over a range of output frames.
int RisingCrossings(const std::vector<float>& out, size_t first, size_t end) {
  int n = 0;
  for (size_t i = first + 1; i < end; ++i) n += out[(i - 1) * 2] < 0 && out[i * 2] >= 0;
  return n;
}

// A file of two parts joined (a stereo part at 48 kHz and a mono part at 24 kHz, in
// either order) plays each part whole at its own pitch: 0.25 s each at the output
// rate, then silence. A mono part read as stereo would read past its channels.
TEST_F(VoxTest, ChainedPartsPlayWithTheirOwnChannelsAndRate) {
  const OggPart stereo48{2, 48000, 480, 11}, mono24{1, 24000, 300, 12};
  const OggPart orders[][2] = {{stereo48, mono24}, {mono24, stereo48}};
  for (const auto& parts : orders) {
    SCOPED_TRACE(parts[0].channels == 2 ? "stereo first" : "mono first");
    testing_support::WriteAll("chain.ogg", EncodePart(parts[0]) + EncodePart(parts[1]));
    ASSERT_TRUE(vox->Open("chain.ogg"));
    vox->SetLoop(0);
    vox->Play();
    const std::vector<float> out = plat::AudioRenderFrames(30000);
    size_t last = 0;
    for (size_t i = 0; i < out.size() / 2; ++i)
      if (std::fabs(out[i * 2]) > 1e-3f || std::fabs(out[i * 2 + 1]) > 1e-3f) last = i;
    EXPECT_NEAR(static_cast<double>(last), 24000.0, 60.0);  // both parts whole, at 48 kHz out
    EXPECT_FALSE(vox->IsPlaying());
    // 10,000 frames (0.208 s) inside each part: the part's tone at its own pitch.
    for (int k = 0; k < 2; ++k) {
      const size_t from = 1000 + 12000 * k;
      EXPECT_NEAR(RisingCrossings(out, from, from + 10000), parts[k].frequency * 10000 / 48000, 2) << k;
      EXPECT_NEAR(Peak(out, from, from + 10000), 0.5f, 0.08f) << k;
    }
    // Left and right carry the same tone in both parts.
    float diff = 0;
    for (size_t i = 0; i < 24000; ++i) diff = std::max(diff, std::fabs(out[i * 2] - out[i * 2 + 1]));
    EXPECT_LT(diff, 1e-6f);
  }
}

}  // namespace
