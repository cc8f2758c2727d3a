// The MIDI file player on the General MIDI synthesizer, rendered offline. These
// tests load the soundfont, so there are few of them.
#include "platform/audio/ggs.h"

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/audio/midi_synth.h"
#include "support/audio_files.h"
#include "support/temp_dir.h"

using testing_support::Bytes;
using testing_support::Peak;
using testing_support::TempDir;

namespace {

// Division 96 at 120 beats a minute: a quarter of 96 ticks is 24000 frames.
// A piano note (program 0) of one quarter, then a quarter of silence.
std::string OneNote() {
  std::string track = Bytes().U8(0).U8(0xC0).U8(0)
                          .U8(0).U8(0x90).U8(69).U8(120)
                          .U8(96).U8(0x80).U8(69).U8(0)
                          .U8(96).U8(0xFF).U8(0x2F).U8(0).data;
  return Bytes().Str("MThd").Be32(6).Be16(0).Be16(1).Be16(96)
      .Str("MTrk").Be32(static_cast<uint32_t>(track.size())).Str(track).data;
}

// A piano note held to the very end of the song: the file ends as the note is let go.
std::string NoteToTheEnd() {
  std::string track = Bytes().U8(0).U8(0xC0).U8(0)
                          .U8(0).U8(0x90).U8(69).U8(120)
                          .U8(96).U8(0x80).U8(69).U8(0)
                          .U8(0).U8(0xFF).U8(0x2F).U8(0).data;
  return Bytes().Str("MThd").Be32(6).Be16(0).Be16(1).Be16(96)
      .Str("MTrk").Be32(static_cast<uint32_t>(track.size())).Str(track).data;
}

TEST(GgsTest, PlaysAMidiFileLoopsAndFallsSilentAfterStop) {
  TempDir dir;
  dir.ChangeInto();
  ASSERT_TRUE(plat::AudioOpen(plat::AudioBackend::Null));
  if (!plat::MidiSynth::Get()) GTEST_SKIP() << plat::AudioLastError();
  testing_support::WriteAll(dir.path() / "BGM" / "song.mid", OneNote());
  ASSERT_EQ(plat::GGS4OpenDevice(-1, nullptr), 0);
  EXPECT_EQ(plat::GGS4AddListFromFileA("bgm\\SONG.mid", 0, 0), 0);  // found ignoring case
  EXPECT_EQ(plat::GGS4AddListFromFileA("bgm\\none.mid", 0, 1), plat::GGSERROR_FILE);
  EXPECT_EQ(plat::GGS4Play(0, 1, 0, 0, 0), plat::GGSERROR_NO_ITEM);

  ASSERT_EQ(plat::GGS4Play(plat::GGSPLAY_LOOP, 0, 0, 0, 0), 0);
  std::vector<float> out = plat::AudioRenderFrames(48000 + 12000);
  EXPECT_GT(Peak(out, 0, 12000), 0.01f);           // the note
  EXPECT_LT(Peak(out, 40000, 48000), 0.001f);      // the quarter rest, after the release
  EXPECT_GT(Peak(out, 48000, 60000), 0.01f);       // round again
  EXPECT_TRUE(plat::GgsIsPlaying());

  // A lower master volume is quieter.
  plat::GGS4Play(0, 0, 0, 0, 0);
  float full = Peak(plat::AudioRenderFrames(12000), 0, 12000);
  plat::GGS4SetMasterVolume(-64);
  plat::GGS4Play(0, 0, 0, 0, 0);
  float lower = Peak(plat::AudioRenderFrames(12000), 0, 12000);
  EXPECT_LT(lower, full * 0.4f);
  EXPECT_GT(lower, 0.0f);

  plat::GGS4Stop(0);
  EXPECT_EQ(Peak(plat::AudioRenderFrames(4800), 0, 4800), 0.0f);
  EXPECT_FALSE(plat::GgsIsPlaying());
  plat::GGS4CloseDevice();
  EXPECT_EQ(plat::GGS4Play(0, 0, 0, 0, 0), plat::GGSERROR_DEVICE_CLOSED);
}

// A song played once ends with its last note's release, not with the sound cut
// off at the end of the file: the output fades out and then stays silent.
TEST(GgsTest, ASongThatDoesNotLoopRingsOutWithoutAClick) {
  TempDir dir;
  dir.ChangeInto();
  ASSERT_TRUE(plat::AudioOpen(plat::AudioBackend::Null));
  if (!plat::MidiSynth::Get()) GTEST_SKIP() << plat::AudioLastError();
  testing_support::WriteAll(dir.path() / "end.mid", NoteToTheEnd());
  ASSERT_EQ(plat::GGS4OpenDevice(-1, nullptr), 0);
  ASSERT_EQ(plat::GGS4AddListFromFileA("end.mid", 0, 3), 0);
  plat::GGS4SetMasterVolume(0);
  ASSERT_EQ(plat::GGS4Play(0, 3, 0, 0, 0), 0);
  const std::vector<float> out = plat::AudioRenderFrames(24000 + 5 * 48000);
  EXPECT_FALSE(plat::GgsIsPlaying());
  const float atEnd = Peak(out, 23000, 24000);
  ASSERT_GT(atEnd, 0.01f);
  EXPECT_GT(Peak(out, 24000, 24480), atEnd * 0.1f);  // the release goes on past the end
  size_t last = 0;
  for (size_t i = 0; i < out.size(); ++i)
    if (out[i] != 0.0f) last = i / 2;
  EXPECT_GT(last, 24480u);
  EXPECT_LT(Peak(out, last - 480, last + 1), 1e-3f);  // what is cut at last is near silence
  EXPECT_EQ(Peak(out, 24000 + 4 * 48000 + 2400, out.size() / 2), 0.0f);  // and it does end
  plat::GGS4CloseDevice();
}

}  // namespace
