// The MIDI synthesizer made early on a thread of its own: Get takes that one,
// waiting for it, and nobody makes a second. These tests load the soundfont.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/audio/audio.h"
#include "platform/audio/midi_synth.h"
#include "support/audio_files.h"
#include "support/fresh_process.h"
#include "support/temp_dir.h"

using testing_support::Peak;

namespace {

// Keeps the synthesizer heard without sending anything itself.
class cAudible : public plat::MidiSequencer {
 public:
  int Pump(plat::MidiSynth&, int maxFrames) override { return maxFrames; }
  void Advance(int) override {}
  bool Audible() const override { return true; }
};

// A piano A4 from the synthesizer, through the mixer.
std::vector<float> RenderNote(plat::MidiSynth* synth) {
  cAudible audible;
  synth->AddSequencer(&audible);
  synth->ShortMessage(0xC0);                        // piano
  synth->ShortMessage(0x90 | 69 << 8 | 120 << 16);  // note on
  std::vector<float> out = plat::AudioRenderFrames(4800);
  synth->ShortMessage(0x80 | 69 << 8);
  synth->RemoveSequencer(&audible);
  return out;
}

TEST(MidiSynthPreparation, GetTakesThePreparedSynthWhichSoundsLikeADirectlyMadeOne) {
  if (testing_support::RanInFreshProcess()) return;
  testing_support::TempDir dir;
  const std::string direct = (dir.path() / "direct.raw").string();
  // A fresh process makes its synthesizer the direct way and keeps its note.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!plat::AudioOpen(plat::AudioBackend::Null)) ::_exit(2);
    plat::MidiSynth* synth = plat::MidiSynth::Get();
    if (!synth) ::_exit(3);
    std::vector<float> out = RenderNote(synth);
    std::FILE* f = std::fopen(direct.c_str(), "wb");
    if (!f || std::fwrite(out.data(), sizeof(float), out.size(), f) != out.size()) ::_exit(4);
    std::fclose(f);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "no synthesizer here";
  ASSERT_EQ(WEXITSTATUS(status), 0);

  ASSERT_TRUE(plat::AudioOpen(plat::AudioBackend::Null));
  plat::PrepareMidiSynth();
  EXPECT_TRUE(plat::MidiSynthPreparationPending());
  plat::MidiSynth* synth = plat::MidiSynth::Get();
  ASSERT_NE(synth, nullptr) << plat::AudioLastError();
  EXPECT_FALSE(plat::MidiSynthPreparationPending());
  plat::PrepareMidiSynth();  // too late: changes nothing
  EXPECT_FALSE(plat::MidiSynthPreparationPending());
  EXPECT_EQ(plat::MidiSynth::Get(), synth);
  EXPECT_EQ(plat::MidiSynthsMade(), 1);

  // Same soundfont and settings, and a source of the mixer: the same samples.
  std::vector<float> prepared = RenderNote(synth);
  EXPECT_GT(Peak(prepared, 0, 4800), 0.01f);
  std::string bytes = testing_support::ReadAll(direct);
  ASSERT_EQ(bytes.size(), prepared.size() * sizeof(float));
  std::vector<float> expected(prepared.size());
  std::memcpy(expected.data(), bytes.data(), bytes.size());
  EXPECT_EQ(prepared, expected);
}

// Callers that come while the soundfont still loads all wait and get the one
// synthesizer, also a caller holding the audio lock (as the music player's
// device does) while another waits without it.
TEST(MidiSynthPreparation, GetsDuringThePreparationWaitAndShareOneSynth) {
  if (testing_support::RanInFreshProcess()) return;
  ASSERT_TRUE(plat::AudioOpen(plat::AudioBackend::Null));
  plat::PrepareMidiSynth();
  constexpr int kCallers = 4;
  std::vector<plat::MidiSynth*> got(kCallers, nullptr);
  std::vector<std::thread> callers;
  for (int i = 0; i < kCallers; ++i) {
    callers.emplace_back([&got, i] {
      if (i % 2) {
        plat::AudioLock lock(plat::AudioMutex());
        got[i] = plat::MidiSynth::Get();
      } else {
        got[i] = plat::MidiSynth::Get();
      }
    });
  }
  for (std::thread& t : callers) t.join();
  for (int i = 1; i < kCallers; ++i) EXPECT_EQ(got[i], got[0]) << i;
  EXPECT_EQ(plat::MidiSynth::Get(), got[0]);
  EXPECT_EQ(plat::MidiSynthsMade(), 1);
  if (!got[0]) {
    EXPECT_FALSE(plat::AudioLastError().empty());
  }
}

}  // namespace
