// The ogg player on the null back end, with files encoded by the test.
#include "platform/audio/vox.h"

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "support/audio_files.h"
#include "support/temp_dir.h"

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

}  // namespace
