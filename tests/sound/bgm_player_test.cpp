// The music manager over a recording stand-in for the outside MIDI player, the
// real ogg player on the null audio back end, and a scripted stream-player list.
#include "sound/bgm/bgm_player.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "platform/audio/audio.h"
#include "platform/audio/library.h"
#include "support/audio_files.h"
#include "support/temp_dir.h"

using testing_support::TempDir;

namespace {

// What the stand-in outside MIDI player was asked.
struct GgsCalls {
  // Calls in the order they arrived. FakeVolume is the one fake that does not write here, so exact
  // comparisons of this log never see volume changes.
  std::vector<std::string> log;
  // What FakeOpen returns. 0 means the device opened; with 7 the manager falls back to the stream
  // players.
  int openResult = 0;
  // Starts at 1, a value no check expects (they look for -81 and 0), so a volume that never
  // arrived cannot pass as 0.
  int masterVolume = 1;
} g_ggs;

int FakeOpen(int device, plat::HWND) {
  g_ggs.log.push_back("open " + std::to_string(device));
  return g_ggs.openResult;
}
void FakeClose() { g_ggs.log.push_back("close"); }
int FakeAdd(const char* file, int, int id) {
  g_ggs.log.push_back(std::string("add ") + file + " " + std::to_string(id));
  return 0;
}
void FakeVolume(int v) { g_ggs.masterVolume = v; }
int FakePlay(int option, int id, int, int, int) {
  g_ggs.log.push_back("play " + std::to_string(option) + " " + std::to_string(id));
  return 0;
}
void FakeStop(int) { g_ggs.log.push_back("stop"); }
void FakePause() { g_ggs.log.push_back("pause"); }

// The casts drop the function types, so the compiler cannot check a fake against the type it is
// called through. Parameters and result must be kept in step by hand.
std::vector<std::pair<std::string, void*>> FakeGgsExports() {
  return {{"GGS4OpenDevice", reinterpret_cast<void*>(FakeOpen)},
          {"GGS4CloseDevice", reinterpret_cast<void*>(FakeClose)},
          {"GGS4AddListFromFileA", reinterpret_cast<void*>(FakeAdd)},
          {"GGS4SetMasterVolume", reinterpret_cast<void*>(FakeVolume)},
          {"GGS4Play", reinterpret_cast<void*>(FakePlay)},
          {"GGS4Stop", reinterpret_cast<void*>(FakeStop)},
          {"GGS4Pause", reinterpret_cast<void*>(FakePause)}};
}

// Stands in for the program's own MIDI stream players. Play accepts a name containing a lowercase
// ".mid" and refuses others.
class FakeStreams : public cMidiStreamListBase {
 public:
  explicit FakeStreams(std::vector<std::string>* log) : log_(log) {}
  void SetSlots(int slots) override { log_->push_back("slots " + std::to_string(slots)); }
  int Play(int slot, const char* file, int loop) override {
    log_->push_back(std::string("stream ") + file);
    return std::strstr(file, ".mid") ? 1 : 0;
  }
  void Stop(int pause) override { log_->push_back("stream stop " + std::to_string(pause)); }
  void Clear() override { log_->push_back("stream clear"); }

 private:
  // Not owned: the test's vector must outlive the list, so it is declared before the player that
  // holds the list.
  std::vector<std::string>* log_;
};

std::vector<std::string> g_boxes;
void RecordBox(const char* text) { g_boxes.push_back(text); }

class BgmPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because the report and the tests' music files use relative names, which must
    // land in the temporary directory.
    dir.ChangeInto();
    OpenReport("Report_Game.txt");
    ASSERT_TRUE(plat::AudioOpen(plat::AudioBackend::Null));
    // The record is global, so calls and results left by an earlier test are dropped here.
    g_ggs = GgsCalls();
    plat::OverrideLibrary("GuruGuruSMF4.dll", FakeGgsExports());
    FillDefaultBgmNames(ogg, midi);
  }
  void TearDown() override {
    // Released while the fake library is still installed, so that closing goes to the fakes. One
    // test never initialises this player, so Release has to accept that too.
    bgm.Release();
    plat::RestoreLibraries();
  }
  void InitBgm() { ASSERT_EQ(bgm.Init(1, ogg, midi, kBgmCount, 1), 1); }

  TempDir dir;
  cOggName ogg[kBgmCount];
  cBgmName midi[kBgmCount];
  // Declared after the two name tables, and so destroyed before them: SetFile changes the caller's
  // arrays in place, as the first test reads back.
  cBgmPlayer bgm;
};

TEST_F(BgmPlayerTest, SetFileChoosesTheKindByExtension) {
  InitBgm();
  struct Case {
    const char* name;
    int volume;
    int result, kind;
    const char* oggName;
    const char* midiName;
    int oggVolume, midiVolume;
  };
  // The rows share number 6 and build on each other, so their order matters. After row one the
  // MIDI entry holds Song.mid at 80, and row two changes only the ogg entry. An unknown extension
  // goes into both entries, and a name without one empties both. ".MID" is stored as ".mid", but
  // ".Mid" counts as unknown.
  const Case cases[] = {
      {"bgm\\Song.MID", 80, 1, 2, "bgm\\Stage.ogg", "bgm\\Song.mid", 0, 80},
      {"bgm\\Song.ogg", 60, 1, 1, "bgm\\Song.ogg", "bgm\\Song.mid", 60, 80},
      {"bgm\\Song.wav", 40, 0, 0, "bgm\\Song.wav", "bgm\\Song.wav", 40, 40},
      {"bgm\\Song.Mid", 30, 0, 0, "bgm\\Song.Mid", "bgm\\Song.Mid", 30, 30},
      {"bgm\\NoExtension", 90, 0, 0, "", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bgm.SetFile(6, c.name, c.volume), c.result);
    // Kind 1 is ogg and 2 is MIDI; 0 means the extension did not decide.
    EXPECT_EQ(bgm.KindOf(6), c.kind);
    EXPECT_STREQ(ogg[6].szFileName, c.oggName);
    EXPECT_STREQ(midi[6].szFileName, c.midiName);
    EXPECT_EQ(ogg[6].nVolume, c.oggVolume);
    EXPECT_EQ(midi[6].nVolume, c.midiVolume);
  }
  // Nothing plays the empty name: silence, and the number is forgotten.
  EXPECT_EQ(bgm.Play(0, 6, 1, 0, 1), 0);
  EXPECT_EQ(bgm.CurrentNumber(), -1);
  EXPECT_EQ(bgm.SlotKind(0), 0);
}

TEST_F(BgmPlayerTest, MusicVolumeReachesBothPlayers) {
  // Definition volume 50 at setting 3 (74 percent) is 37 percent.
  InitBgm();
  testing_support::WriteOggTone(dir.path() / "tone.ogg", 0.2, 440);
  bgm.SetFile(0, "tone.ogg", 37);
  ASSERT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
  EXPECT_FLOAT_EQ(bgm.OggPlayer().Object(0)->GetVolume(), 0.37f);

  bgm.SetFile(1, "song.mid", 37);
  ASSERT_EQ(bgm.Play(0, 1, 1, 0, 1), 1);
  // The two players use different scales. The ogg gain is 37 / 100 = 0.37, while the MIDI master
  // volume falls below zero: 37 gives -81 and 100 gives 0.
  EXPECT_EQ(g_ggs.masterVolume, -81);
  EXPECT_EQ(bgm.GgsPlayer().MasterVolume(), -81);
  // The ogg player stopped when MIDI started; its next file starts at full gain.
  EXPECT_EQ(bgm.OggPlayer().PlayingSlot(), -1);
  bgm.SetFile(0, "tone.ogg", 100);
  ASSERT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
  EXPECT_FLOAT_EQ(bgm.OggPlayer().Object(0)->GetVolume(), 1.0f);
  // A volume above 100 is taken as 100, never as a master volume above 0.
  bgm.SetFile(1, "song.mid", 180);
  ASSERT_EQ(bgm.Play(0, 1, 1, 0, 1), 1);
  EXPECT_EQ(g_ggs.masterVolume, 0);
}

TEST_F(BgmPlayerTest, PlaysTheCurrentNumberAgainOnlyWhenForced) {
  InitBgm();
  EXPECT_EQ(g_ggs.log.front(), "open -1100");
  bgm.SetFile(6, "bgm\\Stage.mid", 100);
  ASSERT_EQ(bgm.Play(0, 6, 1, 0, 0), 1);
  EXPECT_EQ(bgm.SlotKind(0), 2);
  EXPECT_EQ(bgm.CurrentNumber(), 6);
  // The log only grows, so entries from this index on belong to the calls that follow.
  size_t calls = g_ggs.log.size();
  EXPECT_EQ(bgm.Play(0, 6, 1, 0, 0), 1);
  EXPECT_EQ(g_ggs.log.size(), calls);  // nothing restarted
  // The last argument forces a replay of the current number: the file is paused, added again and
  // played, where the unforced call above returned 1 without reaching the library.
  EXPECT_EQ(bgm.Play(0, 6, 0, 0, 1), 1);
  std::vector<std::string> tail(g_ggs.log.begin() + calls, g_ggs.log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"pause", "add bgm\\Stage.mid 0", "play 0 0",
                                            }));
  bgm.Stop();
  EXPECT_EQ(g_ggs.log.back(), "stop");
  EXPECT_EQ(bgm.CurrentNumber(), 6);  // a stop keeps the number
}

// SetFile puts such a name into both entries, so Play has a candidate for each player. The content
// then decides: x.wav cannot be decoded, tone.dat can.
TEST_F(BgmPlayerTest, UnknownExtensionTriesOggThenMidi) {
  InitBgm();
  testing_support::WriteAll(dir.path() / "x.wav", "not music");
  bgm.SetFile(2, "x.wav", 100);
  EXPECT_EQ(bgm.Play(0, 2, 1, 0, 1), 0);  // ogg refuses it, MIDI takes only .mid
  EXPECT_EQ(bgm.CurrentNumber(), -1);
  // An ogg file under another extension is played by the ogg player.
  testing_support::WriteOggTone(dir.path() / "tone.dat", 0.1, 440);
  bgm.SetFile(2, "tone.dat", 100);
  EXPECT_EQ(bgm.Play(0, 2, 1, 0, 1), 1);
  EXPECT_EQ(bgm.SlotKind(0), 1);
  EXPECT_EQ(g_ggs.log.back(), "stop");  // the MIDI player was stopped for it
}

TEST_F(BgmPlayerTest, OggFileNamesIgnoreCaseOnDisk) {
  InitBgm();
  // Directory and file are lowercase on disk while the name set below differs in case and uses a
  // backslash, so both parts of the path must be matched.
  std::filesystem::create_directories(dir.path() / "bgm");
  testing_support::WriteOggTone(dir.path() / "bgm" / "title.ogg", 0.1, 440);
  bgm.SetFile(0, "BGM\\Title.OGG", 100);
  EXPECT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
  // Checks for real sound, not just a result of 1. At 48000 frames a second, 2400 frames are 0.05
  // s, well inside the 0.1 s tone.
  EXPECT_GT(testing_support::Peak(plat::AudioRenderFrames(2400), 0, 2400), 0.1f);
}

TEST_F(BgmPlayerTest, WithoutTheOutsideMidiPlayerTheStreamPlayersTakeOver) {
  struct Setup {
    const char* name;
    std::vector<std::pair<std::string, void*>> exports;  // empty: library missing
    int openResult;
  };
  // Each row fails at a different stage: no library, an open call that returns 7, and a library
  // that lacks the open function although it exports another.
  const Setup setups[] = {
      {"library missing", {}, 0},
      {"device refuses", FakeGgsExports(), 7},
      {"open function missing", {{"GGS4Play", reinterpret_cast<void*>(FakePlay)}}, 0},
  };
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.name);
    std::vector<std::string> log;
    g_ggs = GgsCalls();
    g_ggs.openResult = s.openResult;
    plat::OverrideLibrary("GuruGuruSMF4.dll", s.exports);
    cBgmPlayer player;
    player.SetStreamList(std::make_unique<FakeStreams>(&log));
    // Init still succeeds, since a missing MIDI player has a replacement; a missing ogg library
    // makes it fail.
    ASSERT_EQ(player.Init(1, ogg, midi, kBgmCount, 0), 1);
    EXPECT_FALSE(player.UsesOutsideMidi());
    player.SetFile(3, "bgm\\Free.mid", 100);
    EXPECT_EQ(player.Play(0, 3, 1, 0, 1), 1);
    player.Release();
    // Compared before the player is destroyed, so the last clear must come from Release.
    EXPECT_EQ(log, (std::vector<std::string>{"stream clear", "slots 1", "stream bgm\\Free.mid",
                                             "stream clear"}));
  }
}

TEST_F(BgmPlayerTest, MissingOggLibraryShowsItsBoxAndLeavesMusicOff) {
  SetErrorBoxHook(RecordBox);
  plat::OverrideLibrary("Vox.dll", {});
  // Init opens the MIDI device before it finds the ogg library missing, so the failure path has to
  // undo that.
  EXPECT_EQ(bgm.Init(1, ogg, midi, kBgmCount, 0), 0);
  EXPECT_FALSE(bgm.IsInitialised());
  EXPECT_EQ(g_boxes, std::vector<std::string>{"oggの初期化に失敗！"});
  EXPECT_EQ(g_ggs.log.back(), "close");  // the MIDI device opened for nothing is closed
  // Uninitialised: every call does nothing and reports success.
  EXPECT_EQ(bgm.SetFile(0, "bgm\\x.mid", 100), 1);
  EXPECT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
  // The hook is global and would stay set for later tests. The checks above are EXPECT, not
  // ASSERT, so a failed one still reaches this line.
  SetErrorBoxHook(nullptr);
}

}  // namespace
