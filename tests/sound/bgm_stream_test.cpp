// The music manager without the outside MIDI player: a MIDI file plays through
// the program's own stream player on the shared synthesizer.
#include <gtest/gtest.h>

#include "foundation/log.h"
#include "platform/audio/audio.h"
#include "platform/audio/library.h"
#include "platform/audio/midi_synth.h"
#include "smf_fixtures.h"
#include "sound/bgm/bgm_player.h"
#include "support/audio_files.h"
#include "support/temp_dir.h"

using namespace smf_fixtures;

TEST(BgmStreamPlayer, PlaysMidiOnTheSynthesizerWhenTheOutsidePlayerIsMissing) {
  testing_support::TempDir dir;
  dir.ChangeInto();
  OpenReport("Report_Game.txt");
  ASSERT_TRUE(plat::AudioOpen(plat::AudioBackend::Null));
  // Skips before the library is overridden, so leaving early has nothing to restore.
  if (!plat::MidiSynth::Get()) GTEST_SKIP() << plat::AudioLastError();
  plat::OverrideLibrary("GuruGuruSMF4.dll", {});
  // The note-off delay 0x83 0x00 is 3 * 128 = 384 ticks, four quarters or 2 s at the default
  // tempo. The note is therefore still held at Stop, and the later silence is not just its natural
  // end.
  Bytes notes = {0x00, 0xC0, 0x00, 0x00, 0x90, 0x45, 0x7F,  // piano A4 at 0
                 0x83, 0x00, 0x80, 0x45, 0x40, 0x00, 0xFF, 0x2F, 0x00};
  testing_support::WriteAll(dir.path() / "bgm" / "Free.mid", AsString(SmfFile(0, 96, {notes})));
  cOggName ogg[kBgmCount];
  cBgmName midi[kBgmCount];
  FillDefaultBgmNames(ogg, midi);
  {
    // The inner scope destroys the player before the libraries are restored.
    cBgmPlayer bgm;
    ASSERT_EQ(bgm.Init(1, ogg, midi, kBgmCount, 0), 1);
    EXPECT_FALSE(bgm.UsesOutsideMidi());
    bgm.SetFile(3, "bgm\\Free.mid", 100);
    ASSERT_EQ(bgm.Play(0, 3, 1, 0, 1), 1);
    EXPECT_GT(testing_support::Peak(plat::AudioRenderFrames(4800), 0, 4800), 0.05f);
    bgm.Stop();
    // These frames are thrown away to let the sound fade before exact silence is checked.
    plat::AudioRenderFrames(4800);
    EXPECT_EQ(testing_support::Peak(plat::AudioRenderFrames(2400), 0, 2400), 0.0f);
    bgm.Release();
  }
  plat::RestoreLibraries();
  // Falling back to the stream player is a normal path and adds no report line.
  EXPECT_EQ(testing_support::ReadAll(dir.path() / "Report_Game.txt"), "");
}
