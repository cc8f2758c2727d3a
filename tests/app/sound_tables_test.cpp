// The project's sounds by number: the system sounds loaded at start-up, a
// database sound loaded the first time it plays, rendered through the null
// audio back end.
#include "app/startup/sound_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "database/database.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "platform/audio/audio.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "sound/se/ds_sound.h"
#include "support/audio_files.h"
#include "support/temp_dir.h"
#include "support/text_parts.h"

namespace {

using testing_support::Bytes;
using testing_support::Count;

// 0.1 s of a constant level at 22,050 Hz, 16-bit mono.
std::string ConstantWave(int16_t level) {
  Bytes samples;
  for (int i = 0; i < 2205; ++i) samples.Le16(static_cast<uint16_t>(level));
  const std::string fmt = Bytes().Le16(1).Le16(1).Le32(22050).Le32(44100).Le16(2).Le16(16).data;
  Bytes body;
  body.Str("WAVE").Str("fmt ").Le32(16).Str(fmt).Str("data").Le32(4410).Str(samples.data);
  return Bytes().Str("RIFF").Le32(static_cast<uint32_t>(body.data.size())).Str(body.data).data;
}

class SoundTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    OpenReport("Report_Game.txt");
    bQuit = 0;
    ASSERT_TRUE(plat::AudioOpen(plat::AudioBackend::Null));
    ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
    testing_support::WriteAll("cursor.wav", ConstantWave(8192));
    testing_support::WriteAll("hit.wav", ConstantWave(16384));
    g_SystemData.m_vSysSoundNames.assign(17, "");
    g_SystemData.m_vSysSoundNames[0] = "cursor.wav";
    // Record 0 has no number; records 1 and 2 are sounds 17 and 18.
    g_Database.m_vSound.assign(3, cSoundDef());
    g_Database.m_vSound[1].m_strFile = "hit.wav";
    g_Database.m_vSound[2].m_strFile = "missing.wav";
    g_OptionData.m_nSeVolume = 8;  // -200: a sound loaded later plays at the setting too
  }
  void TearDown() override {
    ReleasePlayedSounds();
    DS_End();
    g_SoundBuffers.clear();
    g_SoundEntries.clear();
    g_Database.SetDefault();
    g_SystemData = cSystemData();
    g_OptionData = cOptionData();
    bQuit = 0;
  }
  static float Level() { return plat::AudioRenderFrames(256)[200]; }
  testing_support::TempDir dir_;
};

TEST_F(SoundTablesTest, SystemSoundsLoadAtOnceAndDatabaseSoundsWhenFirstPlayed) {
  LoadSystemSounds(kDsVolumeTable[8]);
  EXPECT_EQ(g_SoundBuffers.Count(), 17);  // the system sounds alone
  EXPECT_EQ(Count(testing_support::ReadAll("Report_Game.txt"), "missing.wav"), 0);  // not tried yet

  const float gain = std::pow(10.0f, -0.1f);  // -200 hundredths of a decibel
  PlaySoundNumber(0);
  EXPECT_NEAR(Level(), 0.25f * gain, 1e-3);
  plat::AudioRenderFrames(6000);  // played out
  PlaySoundNumber(17);
  EXPECT_NEAR(Level(), 0.5f * gain, 1e-3);
  plat::AudioRenderFrames(6000);

  // A file that cannot be read is tried once and stays silent.
  PlaySoundNumber(18);
  PlaySoundNumber(18);
  EXPECT_EQ(Level(), 0.0f);
  EXPECT_EQ(Count(testing_support::ReadAll("Report_Game.txt"), "missing.wav"), 1);
  EXPECT_EQ(bQuit, 0);
}

TEST_F(SoundTablesTest, VolumeReachesSoundsLoadedLaterAndANumberOutOfRangeReports) {
  LoadSystemSounds(0);
  PlaySoundNumber(17);
  plat::AudioRenderFrames(6000);
  SetLoadedSoundVolumes(-10000);
  PlaySoundNumber(17);
  EXPECT_EQ(Level(), 0.0f);

  PlaySoundNumber(19);  // 19 numbers: 0 to 18
  EXPECT_NE(testing_support::ReadAll("Report_Game.txt").find("err V[19] ( 19 , "), std::string::npos);
  EXPECT_EQ(bQuit, 1);
}

}  // namespace
