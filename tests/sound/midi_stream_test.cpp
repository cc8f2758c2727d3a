#include "sound/midi/midi_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "foundation/log.h"
#include "platform/midi/midi_output.h"
#include "smf_fixtures.h"
#include "sound/midi/midi_stream_list.h"
#include "support/temp_dir.h"

using namespace smf_fixtures;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

namespace {

using Sends = std::vector<std::pair<int64_t, uint32_t>>;

// 96 ticks a quarter note at 500000 microseconds: 250 samples a tick.
constexpr int64_t kTick = 250;
const Bytes kTempoTrack = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
const Bytes kNoteTrack = {0x00, 0x90, 0x3C, 0x64,  // note on at 0
                          0x60, 0x80, 0x3C, 0x40,  // note off at 96
                          0x60, 0xFF, 0x2F, 0x00};  // end at 192

class MidiStreamPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    ASSERT_EQ(OpenReport("Report_Game.txt"), 1);
    plat::SetMidiStreamOutput(&recorder_);
    postsBefore_ = plat::MidiStreamThreadPosts();
  }
  void TearDown() override { plat::SetMidiStreamOutput(nullptr); }

  void Write(const Bytes& file, const char* name = "song.mid") {
    WriteAll(dir_.path() / name, AsString(file));
  }
  // Renders frames the way the audio render does, letting the callback thread
  // handle each message before the render goes on, so timing is exact.
  void Run(cMidiStream& stream, int64_t frames) {
    while (frames > 0) {
      frames -= plat::MidiStreamPump(static_cast<int>(std::min<int64_t>(frames, 256)));
      while (stream.HandledCallbacks() + postsBefore_ < plat::MidiStreamThreadPosts())
        std::this_thread::yield();
    }
  }
  // Channel messages other than the all-notes-off bursts, from start.
  Sends Notes(int64_t start) {
    Sends out;
    for (const auto& e : recorder_.entries)
      if (e.data.empty() && (e.message & 0xF0) != 0xB0) out.push_back({e.sample - start, e.message});
    return out;
  }
  bool SentSystemMessage() {
    return std::any_of(recorder_.entries.begin(), recorder_.entries.end(),
                       [](const auto& e) { return e.data.empty() && (e.message & 0xF0) == 0xF0; });
  }

  TempDir dir_;
  plat::MidiRecorder recorder_;
  int64_t postsBefore_ = 0;  // by streams of earlier tests
};

TEST_F(MidiStreamPlayerTest, PlaysAFormat1FileWithExactTimingAndStopsAtTheEnd) {
  Write(SmfFile(1, 96, {kTempoTrack, kNoteTrack}));
  cMidiStream stream("song.mid");
  ASSERT_TRUE(stream.IsOpen());
  int64_t start = plat::MidiStreamSampleTime();
  stream.Play(0);
  EXPECT_EQ(stream.State(), cMidiStream::kPlaying);
  Run(stream, 100000);
  EXPECT_EQ(Notes(start), (Sends{{0, 0x643C90}, {96 * kTick, 0x403C80}}));
  EXPECT_FALSE(SentSystemMessage());  // the end-of-track record stays in the device
  EXPECT_EQ(stream.State(), cMidiStream::kStopped);
  EXPECT_EQ(ReadAll(dir_.path() / "Report_Game.txt"), "");
}

TEST_F(MidiStreamPlayerTest, LoopsFromTheStartAtTheEndOfTheSong) {
  Write(SmfFile(1, 96, {kTempoTrack, kNoteTrack}));
  cMidiStream stream("song.mid");
  int64_t start = plat::MidiStreamSampleTime();
  stream.Play(1);
  Run(stream, 3 * 192 * kTick);
  Sends notes = Notes(start);
  ASSERT_GE(notes.size(), 4u);
  // The second round starts once the first has ended, and keeps its own timing.
  EXPECT_EQ(notes[2].second, 0x643C90u);
  EXPECT_GE(notes[2].first, 192 * kTick);
  EXPECT_LE(notes[2].first, 192 * kTick + 512);
  EXPECT_EQ(notes[3], (std::pair<int64_t, uint32_t>{notes[2].first + 96 * kTick, 0x403C80}));
  EXPECT_EQ(stream.State(), cMidiStream::kPlaying);
}

TEST_F(MidiStreamPlayerTest, SkippedMetaEventsKeepTheirTimeAcrossABufferBoundary) {
  // 2000 records fill the first buffer exactly; the marker after them makes no
  // record, and its 96 ticks must reach the note in the next buffer.
  Bytes track;
  for (int i = 0; i < 2000; ++i) track.insert(track.end(), {0x01, 0xA0, 0x3C, 0x01});
  track.insert(track.end(), {0x60, 0xFF, 0x06, 0x01, 0x41,  // marker 96 ticks later
                             0x00, 0x90, 0x3C, 0x64,        // the note with it
                             0x00, 0xFF, 0x2F, 0x00});
  Write(SmfFile(0, 96, {track}));
  cMidiStream stream("song.mid");
  int64_t start = plat::MidiStreamSampleTime();
  stream.Play(0);
  Run(stream, 2100 * kTick);
  Sends notes = Notes(start);
  ASSERT_EQ(notes.size(), 2001u);
  EXPECT_EQ(notes[1999].first, 2000 * kTick);
  EXPECT_EQ(notes[2000], (std::pair<int64_t, uint32_t>{2096 * kTick, 0x643C90}));
}

TEST_F(MidiStreamPlayerTest, PauseResumesWhereItStoppedAndStopStartsAgain) {
  Write(SmfFile(1, 96, {kTempoTrack, kNoteTrack}));
  cMidiStream stream("song.mid");
  int64_t start = plat::MidiStreamSampleTime();
  stream.Play(0);
  Run(stream, 48 * kTick);
  stream.Stop(1);
  EXPECT_EQ(stream.State(), cMidiStream::kPaused);
  Run(stream, 10000);
  stream.Play(0);
  Run(stream, 60 * kTick);
  EXPECT_EQ(Notes(start), (Sends{{0, 0x643C90}, {96 * kTick + 10000, 0x403C80}}));

  recorder_.entries.clear();
  stream.Play(0);
  Run(stream, 10 * kTick);
  stream.Stop(0);
  EXPECT_EQ(stream.State(), cMidiStream::kStopped);
  Run(stream, 5000);
  start = plat::MidiStreamSampleTime();
  stream.Play(0);
  Run(stream, 100 * kTick);
  EXPECT_EQ(Notes(start), (Sends{{0, 0x643C90}, {96 * kTick, 0x403C80}}));
}

TEST_F(MidiStreamPlayerTest, TheListPlaysOnlyReadableMidFiles) {
  Write(SmfFile(1, 96, {kTempoTrack, kNoteTrack}));
  Write(SmfFile(2, 96, {kTempoTrack}), "format2.mid");
  Write(SmfFile(1, 96, {kTempoTrack, kNoteTrack}), "song.MID");
  cMidiStreamList list;
  list.SetSlots(1);
  EXPECT_EQ(list.Play(0, "song.MID", 0), 0);
  EXPECT_EQ(list.Stream(0), nullptr);
  EXPECT_EQ(list.Play(0, "format2.mid", 0), 0);
  ASSERT_NE(list.Stream(0), nullptr);  // stays until the next play
  EXPECT_EQ(ReadAll(dir_.path() / "Report_Game.txt"),
            "Midi format2.mid Init 対応フォーマットが2でない\r\n");
  ASSERT_EQ(list.Play(0, "song.mid", 1), 1);
  EXPECT_EQ(list.Stream(0)->State(), cMidiStream::kPlaying);
  list.Stop(1);
  EXPECT_EQ(list.Stream(0)->State(), cMidiStream::kPaused);
  list.Stop(0);
  EXPECT_EQ(list.Stream(0)->State(), cMidiStream::kStopped);
  list.Clear();
  EXPECT_EQ(list.Stream(0), nullptr);
}

}  // namespace
