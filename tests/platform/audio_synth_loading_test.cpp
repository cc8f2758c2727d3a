// The MIDI synthesizer reads its soundfont when it first has something to play:
// Get checks only the file's header; messages sent before the reading are kept
// and played in order; a real device's render never waits for the reading.
// The synthesizer is made once per process, so each case runs in a child.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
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

constexpr uint32_t kPiano = 0xC0;
constexpr uint32_t kNoteOn = 0x90 | 69 << 8 | 120 << 16;  // A4

// Runs body in a child process; its exit code (0 when it returns true, 1 when
// false, 77 to skip) is the result.
int InChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) ::_exit(body());
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(MidiSynthLoading, AFileThatIsNoSoundFontIsRefusedAtGetWithoutReadingIt) {
  if (testing_support::RanInFreshProcess()) return;
  testing_support::TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;  // empty: no file
  };
  const Case cases[] = {
      {"missing.sf2", ""},
      {"wave.sf2", std::string("RIFF\x04\0\0\0WAVE", 12)},
      {"short.sf2", "RIFF"},
  };
  for (const Case& c : cases) {
    const std::string path = (dir.path() / c.name).string();
    if (!c.bytes.empty()) testing_support::WriteAll(path, c.bytes);
    const int code = InChild([&] {
      if (!plat::AudioOpen(plat::AudioBackend::Null)) return 2;
      plat::SetSoundFontPath(path, false);
      if (plat::MidiSynth::Get()) return 3;
      if (plat::AudioLastError() != "MIDI synthesizer: no General MIDI soundfont found") return 4;
      return plat::MidiSoundFontLoads() == 0 ? 0 : 5;
    });
    EXPECT_EQ(code, 0) << c.name << " (3: taken; 4: another reason; 5: read)";
  }
}

// A header that looks right over a body that does not: the synthesizer is
// made, then stays silent once the reading fails, telling why.
TEST(MidiSynthLoading, ASoundFontThatCannotBeReadLeavesTheSynthSilentWithItsReason) {
  if (testing_support::RanInFreshProcess()) return;
  testing_support::TempDir dir;
  const std::string path = (dir.path() / "broken.sf2").string();
  testing_support::WriteAll(path, std::string("RIFF\x10\0\0\0sfbkLIST\x99\x99\x99\x99", 20));
  ASSERT_TRUE(plat::AudioOpen(plat::AudioBackend::Null));
  plat::SetSoundFontPath(path, false);
  plat::MidiSynth* synth = plat::MidiSynth::Get();
  ASSERT_NE(synth, nullptr);
  cAudible audible;
  synth->AddSequencer(&audible);
  synth->ShortMessage(kPiano);
  synth->ShortMessage(kNoteOn);
  EXPECT_EQ(Peak(plat::AudioRenderFrames(4800), 0, 4800), 0.0f);
  EXPECT_TRUE(synth->Ready());
  EXPECT_EQ(plat::MidiSoundFontLoads(), 1);
  EXPECT_EQ(plat::AudioLastError(), "MIDI synthesizer: the soundfont cannot be read: " + path);
  synth->ShortMessage(kNoteOn);  // and goes on taking messages
  EXPECT_EQ(Peak(plat::AudioRenderFrames(480), 0, 480), 0.0f);
  synth->RemoveSequencer(&audible);
}

// GAME_SOUNDFONT names the soundfont to take before the distribution's: the
// broken one it names is the one read, whatever the machine has installed.
TEST(MidiSynthLoading, TheSoundFontNamedByTheEnvironmentIsTakenFirst) {
  if (testing_support::RanInFreshProcess()) return;
  testing_support::TempDir dir;
  const std::string path = (dir.path() / "chosen.sf2").string();
  testing_support::WriteAll(path, std::string("RIFF\x10\0\0\0sfbkLIST\x99\x99\x99\x99", 20));
  const int code = InChild([&] {
    ::setenv("GAME_SOUNDFONT", path.c_str(), 1);
    if (!plat::AudioOpen(plat::AudioBackend::Null)) return 2;
    plat::MidiSynth* synth = plat::MidiSynth::Get();
    if (!synth) return 3;
    synth->AddSequencer(new cAudible);
    synth->ShortMessage(kNoteOn);
    plat::AudioRenderFrames(480);
    return plat::AudioLastError() == "MIDI synthesizer: the soundfont cannot be read: " + path ? 0 : 4;
  });
  EXPECT_EQ(code, 0) << "(3: none taken; 4: another soundfont taken)";
}

// On the null back end the soundfont is read at the first render that has
// something to play; the messages kept until then are sent in their order, a
// reset dropping those before it.
TEST(MidiSynthLoading, KeptMessagesPlayInOrderAtTheFirstRender) {
  if (testing_support::RanInFreshProcess()) return;
  struct Case {
    const char* name;
    bool resetFirst;  // reset then note, or note then reset
    bool heard;
  };
  const Case cases[] = {{"reset, note", true, true}, {"note, reset", false, false}};
  for (const Case& c : cases) {
    const int code = InChild([&] {
      if (!plat::AudioOpen(plat::AudioBackend::Null)) return 2;
      plat::MidiSynth* synth = plat::MidiSynth::Get();
      if (!synth) return 77;
      // Nothing to play: renders read nothing.
      plat::AudioRenderFrames(480);
      if (synth->Ready() || plat::MidiSoundFontLoads() != 0) return 3;
      synth->AddSequencer(new cAudible);
      if (c.resetFirst) synth->Reset();
      synth->ShortMessage(kPiano);
      synth->ShortMessage(kNoteOn);
      if (!c.resetFirst) synth->Reset();
      if (synth->Ready() || plat::MidiSoundFontLoads() != 0) return 4;  // kept, not yet read
      const float peak = Peak(plat::AudioRenderFrames(4800), 0, 4800);
      if (!synth->Ready() || plat::MidiSoundFontLoads() != 1) return 5;
      if (c.heard ? peak <= 0.01f : peak > 1e-4f) return 6;  // silent: below -80 dB
      return 0;
    });
    if (code == 77) GTEST_SKIP() << "no soundfont here";
    EXPECT_EQ(code, 0) << c.name << " (3, 4: read too early; 5: not read; 6: wrong sound)";
  }
}

// SDL's file-writing device: the message starts the reading on its thread, the
// device goes on rendering meanwhile, and the note is heard once it is read.
// A program that ends while the reading runs ends cleanly.
TEST(MidiSynthLoading, OnARealDeviceTheNoteIsHeardOnceTheSoundFontIsRead) {
  if (testing_support::RanInFreshProcess()) return;
  testing_support::TempDir dir;
  const std::string raw = (dir.path() / "out.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "5", 1);
  for (bool endAtOnce : {true, false}) {
    const int code = InChild([&] {
      if (!plat::AudioOpen(plat::AudioBackend::Sdl)) return 2;
      plat::MidiSynth* synth = plat::MidiSynth::Get();
      if (!synth) return 77;
      synth->AddSequencer(new cAudible);  // heard to the end of the process
      synth->ShortMessage(kPiano);
      synth->ShortMessage(kNoteOn);
      if (plat::MidiSoundFontLoads() != 1) return 3;
      if (endAtOnce) std::exit(0);  // the reading is waited for at exit
      for (int i = 0; i < 3000 && !synth->Ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!synth->Ready()) return 4;
      for (int i = 0; i < 3000; ++i) {
        std::string data = testing_support::ReadAll(raw);
        std::vector<float> samples(data.size() / sizeof(float));
        if (!samples.empty()) std::memcpy(samples.data(), data.data(), samples.size() * sizeof(float));
        for (float v : samples)
          if (std::abs(v) > 0.01f) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      return 5;
    });
    if (code == 77) GTEST_SKIP() << "no soundfont here";
    EXPECT_EQ(code, 0) << "end at once " << endAtOnce << " (3: not started; 4: never read; 5: never heard)";
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
}

}  // namespace
