// The demo's music as the game plays it at the default volumes (music and
// sounds at full), rendered offline through the mixer: the four pieces about
// as loud as one another, the pick-up sound over each never driven to full
// scale, and each piece going round its loop without falling silent. Loads
// the soundfont, so it skips where none is installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "platform/audio/audio.h"
#include "platform/audio/midi_synth.h"
#include "sound/bgm/bgm_player.h"
#include "sound/se/ds_sound.h"
#include "support/temp_dir.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/media/sounds.h"

namespace {

constexpr int kRate = plat::kAudioRate;
// Long enough to hold the loudest bars of each piece (the cave's whole loop).
constexpr int kSeconds = 12;
// The pieces may differ by this much in loudness (RMS, in decibels).
constexpr double kLevelSpread = 3.0;
// A pick-up sound every half second, as when the hero runs along a row of gems.
constexpr int kPickUpFrames = kRate / 2;

struct Piece {
  const char* file;
  double rmsDb = 0;
  float peak = 0;
  int clipped = 0;  // samples at full scale with the pick-up sounds over the piece
};

// A loop: the piece's length, from its tempo and bars (title 64 eighths at 120
// beats a minute, the map 64 at 96, the stage 64 at 150; the cave's ogg 8 s).
struct Loop {
  const char* file;
  double seconds;
};
const Loop kLoops[] = {
    {builder::kTitleMusic, 16.0}, {builder::kMapMusic, 20.0}, {builder::kStageMusic, 12.8}, {builder::kCaveMusic, 8.0}};
// Around the loop point (a second either side), nothing falls below -60 dBFS
// for longer than this, in blocks of a millisecond.
constexpr double kLoopWindow = 1.0;
constexpr float kSilence = 0.001f;
constexpr int kBlock = kRate / 1000;
constexpr int kLongestSilenceMs = 50;

// The longest run of blocks, in milliseconds, whose peak stays below kSilence;
// frames [from, to) of interleaved stereo.
int LongestSilenceMs(const std::vector<float>& stereo, size_t from, size_t to) {
  int run = 0, longest = 0;
  for (size_t block = from; block + kBlock <= to; block += kBlock) {
    float peak = 0;
    for (size_t i = 2 * block; i < 2 * (block + kBlock); ++i) peak = std::max(peak, std::fabs(stereo[i]));
    run = peak < kSilence ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

double Decibels(double v) { return 20.0 * std::log10(std::max(v, 1e-9)); }

class DemoMusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    OpenReport("Report_Game.txt");
    builder::WriteDemoGame(dir_.path());
    ASSERT_TRUE(plat::AudioOpen(plat::AudioBackend::Null));
    ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
  }
  void TearDown() override {
    bgm_.Release();
    DS_End();
  }

  // The piece alone, then again from its start with the pick-up sound over it.
  void Measure(Piece& piece, DSSoundEntry& pickUp) {
    bgm_.SetFile(0, piece.file, 100);
    ASSERT_EQ(bgm_.Play(0, 0, 1, 0, 1), 1) << piece.file;
    const std::vector<float> alone = plat::AudioRenderFrames(kSeconds * kRate);
    double sum = 0;
    for (float v : alone) {
      sum += double(v) * v;
      piece.peak = std::max(piece.peak, std::fabs(v));
    }
    piece.rmsDb = Decibels(std::sqrt(sum / alone.size()));
    bgm_.Stop();
    ASSERT_EQ(bgm_.Play(0, 0, 1, 0, 1), 1) << piece.file;
    for (int frame = 0; frame < kSeconds * kRate; frame += kPickUpFrames) {
      DS_Play(&pickUp, 0);
      for (float v : plat::AudioRenderFrames(kPickUpFrames))
        if (std::fabs(v) >= 1.0f) ++piece.clipped;
    }
    bgm_.Stop();
  }

  testing_support::TempDir dir_;
  cOggName ogg_[kBgmCount];
  cBgmName midi_[kBgmCount];
  cBgmPlayer bgm_;
};

TEST_F(DemoMusicTest, PiecesAreLevelAndLeaveRoomForTheSounds) {
  if (!plat::MidiSynth::Get()) GTEST_SKIP() << plat::AudioLastError();
  FillDefaultBgmNames(ogg_, midi_);
  ASSERT_EQ(bgm_.Init(1, ogg_, midi_, kBgmCount, 1), 1);
  DSSoundEntry pickUp{};
  ASSERT_TRUE(DS_Load(&pickUp, builder::kDemoSoundFiles[1], 4, kDsVolumeTable[10]));
  Piece pieces[] = {{builder::kTitleMusic}, {builder::kMapMusic}, {builder::kStageMusic}, {builder::kCaveMusic}};
  double mean = 0;
  for (Piece& p : pieces) {
    Measure(p, pickUp);
    std::printf("%s: RMS %.1f dBFS, peak %.3f, %d samples at full scale under the pick-up sound\n", p.file,
                p.rmsDb, p.peak, p.clipped);
    mean += p.rmsDb / std::size(pieces);
  }
  for (const Piece& p : pieces) {
    SCOPED_TRACE(p.file);
    EXPECT_NEAR(p.rmsDb, mean, kLevelSpread);
    EXPECT_GT(p.peak, 0.05f);  // it was heard at all
    EXPECT_EQ(p.clipped, 0);
  }
  DS_Release(&pickUp);
}

// A played piece loops at its track's end: the last notes last to it and the
// start follows at once, with no gap of silence at each turn.
TEST_F(DemoMusicTest, PiecesLoopWithoutFallingSilent) {
  if (!plat::MidiSynth::Get()) GTEST_SKIP() << plat::AudioLastError();
  FillDefaultBgmNames(ogg_, midi_);
  ASSERT_EQ(bgm_.Init(1, ogg_, midi_, kBgmCount, 1), 1);
  for (const Loop& loop : kLoops) {
    SCOPED_TRACE(loop.file);
    bgm_.SetFile(0, loop.file, 100);
    ASSERT_EQ(bgm_.Play(0, 0, 1, 0, 1), 1);
    const auto end = static_cast<size_t>((loop.seconds + kLoopWindow) * kRate);
    const std::vector<float> played = plat::AudioRenderFrames(static_cast<int>(end));
    const int silence = LongestSilenceMs(played, end - static_cast<size_t>(2 * kLoopWindow * kRate), end);
    std::printf("%s: longest silence around the loop at %.1f s: %d ms\n", loop.file, loop.seconds, silence);
    EXPECT_LE(silence, kLongestSilenceMs);
    bgm_.Stop();
  }
}

}  // namespace
