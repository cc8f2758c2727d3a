/*
 * Plays hand-written event buffers through a MIDI stream and checks, to the sample, what comes
 * out. The fixture opens a stream on a recorder, and a test queues buffers, restarts the stream
 * and moves time on with MidiStreamRun, so no real clock is involved. Sent messages land in the
 * recorder and stream callbacks in a global list, both stamped with the stream's sample time. The
 * expected places assume 48000 samples a second and, unless a tempo event says otherwise, 500000
 * microseconds a quarter note.
 */
#include "platform/midi/midi_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/midi/midi_output.h"

using namespace plat;

namespace {

// A buffer of stream events written by hand: {delta, 0, event word} records.
struct Buffer {
  // The header points into this storage, so the buffer must stay alive and get no more events
  // while it is queued.
  std::vector<DWORD> words;
  MIDIHDR header{};
  void Short(DWORD delta, DWORD event) { words.insert(words.end(), {delta, 0, event}); }
  void Long(DWORD delta, std::vector<uint8_t> bytes, DWORD flags = 0) {
    // The length is taken before the padding below: six bytes are recorded as 6 but take up two
    // whole words, and a reader has to round up to find the next record.
    words.insert(words.end(), {delta, 0, MEVT_F_LONG | flags | static_cast<DWORD>(bytes.size())});
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    std::vector<DWORD> packed(bytes.size() / 4);
    memcpy(packed.data(), bytes.data(), bytes.size());
    words.insert(words.end(), packed.begin(), packed.end());
  }
  MIDIHDR* Header() {
    // Clears the flags of any earlier use, so a buffer that was already played can be prepared and
    // queued again.
    header = {};
    header.lpData = reinterpret_cast<char*>(words.data());
    header.dwBufferLength = header.dwBytesRecorded = static_cast<DWORD>(words.size() * 4);
    return &header;
  }
};

struct Callback {
  UINT message;
  MIDIHDR* header;
  DWORD flags;   // of the header when the callback came
  DWORD offset;
  int64_t sample;
};
// Global because the callback is a plain function that is given no fixture; SetUp empties it for
// each test.
std::vector<Callback> callbacks;

void RecordCallback(HMIDISTRM, UINT message, uintptr_t, uintptr_t p1, uintptr_t) {
  auto* h = reinterpret_cast<MIDIHDR*>(p1);
  // Flags and offset are copied now because the header goes on changing after the callback
  // returns.
  callbacks.push_back({message, h, h->dwFlags, h->dwOffset, MidiStreamSampleTime()});
}

class MidiStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    callbacks.clear();
    SetMidiStreamOutput(&recorder_);
    ASSERT_EQ(midiStreamOpen(&stream_, nullptr, 1, reinterpret_cast<uintptr_t>(&RecordCallback),
                             0, CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
  }
  void TearDown() override {
    // Closing is refused while a buffer is queued, so the reset has to hand them all back first.
    // The output is taken away last, before the recorder is destroyed.
    midiOutReset(stream_);
    EXPECT_EQ(midiStreamClose(stream_), MMSYSERR_NOERROR);
    SetMidiStreamOutput(nullptr);
  }
  void SetDivision(DWORD division) {
    MIDIPROPTIMEDIV prop = {sizeof(prop), division};
    ASSERT_EQ(midiStreamProperty(stream_, &prop, MIDIPROP_SET | MIDIPROP_TIMEDIV),
              MMSYSERR_NOERROR);
  }
  void Queue(Buffer& b) {
    MIDIHDR* h = b.Header();
    ASSERT_EQ(midiOutPrepareHeader(stream_, h, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(midiStreamOut(stream_, h, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
  }
  // Short messages sent after start, as (sample from start, message).
  std::vector<std::pair<int64_t, uint32_t>> Sent(int64_t start) {
    std::vector<std::pair<int64_t, uint32_t>> out;
    for (const auto& e : recorder_.entries)
      if (e.data.empty()) out.push_back({e.sample - start, e.message});
    return out;
  }

  MidiRecorder recorder_;
  HMIDISTRM stream_ = nullptr;
};

using Sends = std::vector<std::pair<int64_t, uint32_t>>;

TEST_F(MidiStreamTest, ANoteOffNinetySixTicksLaterComesHalfASecondLater) {
  SetDivision(96);
  Buffer b;
  // The status is in the lowest byte, then the two data bytes: 0x90, note 0x3C, velocity 0x64.
  b.Short(0, 0x643C90);
  b.Short(96, 0x003C80);
  Queue(b);
  MidiStreamRun(100);  // paused until restarted: nothing is sent
  EXPECT_TRUE(recorder_.entries.empty());
  // Taken after the paused run, since sample time moves on even while the stream is paused.
  int64_t start = MidiStreamSampleTime();
  midiStreamRestart(stream_);
  MidiStreamRun(30000);
  EXPECT_EQ(Sent(start), (Sends{{0, 0x643C90}, {24000, 0x003C80}}));
}

TEST_F(MidiStreamTest, TempoChangesInsideABufferTakeEffectForTheFollowingTicks) {
  SetDivision(96);
  Buffer b;
  b.Short(0, 0x643C90);
  // The event type sits in the top byte and the microseconds per quarter note in the lower 24
  // bits.
  b.Short(48, MEVT_TEMPO << 24 | 250000);  // 12000 samples in
  b.Short(48, 0x003C80);                   // 48 ticks at twice the speed: 6000 more
  Queue(b);
  int64_t start = MidiStreamSampleTime();
  midiStreamRestart(stream_);
  MidiStreamRun(30000);
  EXPECT_EQ(Sent(start), (Sends{{0, 0x643C90}, {18000, 0x003C80}}));
  // The property reports the tempo the event set, not just one set through the property call.
  MIDIPROPTEMPO tempo = {sizeof(tempo), 0};
  midiStreamProperty(stream_, &tempo, MIDIPROP_GET | MIDIPROP_TEMPO);
  EXPECT_EQ(tempo.dwTempo, 250000u);
}

TEST_F(MidiStreamTest, TicksThatAreNotWholeSamplesDoNotDriftAcrossBuffers) {
  SetDivision(7);  // 24000 / 7 samples a tick
  Buffer a, b;
  // The index goes into the velocity byte, which makes each message distinct. Buffer a ends at
  // tick 35, so an error from rounding per tick or per buffer would show in the second half.
  for (int i = 0; i < 35; ++i) a.Short(1, 0x003C80 | i << 16);
  for (int i = 35; i < 70; ++i) b.Short(1, 0x003C80 | i << 16);
  Queue(a);
  Queue(b);
  int64_t start = MidiStreamSampleTime();
  midiStreamRestart(stream_);
  MidiStreamRun(250000);
  Sends sent = Sent(start);
  ASSERT_EQ(sent.size(), 70u);
  // Event k is due at k * 24000 / 7 samples and is sent at the first sample not before it.
  for (int k = 1; k <= 70; ++k)
    EXPECT_EQ(sent[k - 1].first, (k * 24000 + 6) / 7) << k;
  // Every seventh tick is a whole quarter note and falls exactly on a sample; in between, the sum
  // above rounds up, as tick 1 at 3428.57 gives 3429.
  EXPECT_EQ(sent[6].first, 24000);
  EXPECT_EQ(sent[69].first, 240000);
}

TEST_F(MidiStreamTest, SmpteDivisionsCountTicksInFramesAndIgnoreTheTempo) {
  const struct {
    DWORD division;
    int64_t sample;  // of tick 100
  } cases[] = {
      {0xE728, 4800},  // 25 frames of 40 ticks: 1000 ticks a second
      {0xE350, 2002},  // 29.97 frames of 80 ticks
  };
  for (const auto& c : cases) {
    SetDivision(c.division);
    Buffer b;
    b.Short(0, MEVT_TEMPO << 24 | 100000);
    b.Short(100, 0x003C80);
    Queue(b);
    int64_t start = MidiStreamSampleTime();
    midiStreamRestart(stream_);
    MidiStreamRun(6000);
    // Only the last entry counts: the recorder still holds the earlier case's messages, including
    // those sent by its stop.
    EXPECT_EQ(Sent(start).back(), (std::pair<int64_t, uint32_t>{c.sample, 0x003C80})) << c.division;
    midiStreamStop(stream_);
  }
}

TEST_F(MidiStreamTest, ABufferIsDoneBeforeItsLastPositionCallback) {
  SetDivision(96);
  Buffer a, b;
  a.Short(0, MEVT_F_CALLBACK | 0x643C90);
  a.Short(96, MEVT_F_CALLBACK | 0x003C80);
  b.Short(96, MEVT_F_CALLBACK | 0x00F0FF2F);  // an end-of-track record
  Queue(a);
  Queue(b);
  int64_t start = MidiStreamSampleTime();
  midiStreamRestart(stream_);
  MidiStreamRun(60000);
  // In order: both positions of a, a done, the position of b, b done.
  ASSERT_EQ(callbacks.size(), 5u);
  EXPECT_EQ(callbacks[0].message, MOM_POSITIONCB);
  EXPECT_EQ(callbacks[0].offset, 0u);
  EXPECT_TRUE(callbacks[0].flags & MHDR_INQUEUE);
  // The last record of a: handed back first, so the callback may refill it.
  EXPECT_EQ(callbacks[1].message, MOM_POSITIONCB);
  EXPECT_EQ(callbacks[1].header, &a.header);
  // One short record is three words, so the second starts at byte 12.
  EXPECT_EQ(callbacks[1].offset, 12u);
  EXPECT_EQ(callbacks[1].flags & (MHDR_INQUEUE | MHDR_DONE), MHDR_DONE);
  EXPECT_EQ(callbacks[1].sample - start, 24000);
  EXPECT_EQ(callbacks[2].message, MOM_DONE);
  EXPECT_EQ(callbacks[3].header, &b.header);
  EXPECT_EQ(callbacks[3].sample - start, 48000);
  EXPECT_EQ(callbacks[4].message, MOM_DONE);
  // The end-of-track record never reaches the synthesizer.
  EXPECT_EQ(Sent(start), (Sends{{0, 0x643C90}, {24000, 0x003C80}}));
}

TEST_F(MidiStreamTest, LongMessagesPassWholeAndOtherEventsAreNotSent) {
  Buffer b;
  b.Long(0, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
  b.Short(0, MEVT_NOP << 24);
  b.Short(0, 0x000000FF);  // a system reset short message
  b.Short(0, 0x00007F3C);  // no status byte
  // Its data must be stepped over, padding included, for the controller message after it to be
  // found.
  b.Long(0, {0x12, 0x34}, MEVT_COMMENT << 24);
  b.Short(0, 0x00407FB0);
  Queue(b);
  midiStreamRestart(stream_);
  MidiStreamRun(10);
  ASSERT_EQ(recorder_.entries.size(), 2u);
  EXPECT_EQ(recorder_.entries[0].data, (std::vector<uint8_t>{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
  EXPECT_EQ(recorder_.entries[1].message, 0x00407FB0u);
}

TEST_F(MidiStreamTest, PauseKeepsThePlaceAndStopRewindsAndHandsBuffersBack) {
  SetDivision(96);
  Buffer a;
  a.Short(0, 0x643C90);
  a.Short(96, 0x003C80);
  Queue(a);
  int64_t start = MidiStreamSampleTime();
  midiStreamRestart(stream_);
  MidiStreamRun(12000);
  midiStreamPause(stream_);
  MidiStreamRun(10000);
  midiStreamRestart(stream_);
  MidiStreamRun(20000);
  Sends sent = Sent(start);
  // 12000 samples played, 10000 paused, then the remaining 12000 of the 24000.
  ASSERT_EQ(sent.back(), (std::pair<int64_t, uint32_t>{34000, 0x003C80}));

  Buffer b;
  b.Short(0, 0x643C90);
  b.Short(96, 0x003C80);
  Queue(b);
  // Far short of the note-off at 24000, so the buffer is still queued when the stream is stopped.
  MidiStreamRun(1000);
  recorder_.entries.clear();
  callbacks.clear();
  EXPECT_EQ(midiStreamStop(stream_), MMSYSERR_NOERROR);
  ASSERT_EQ(callbacks.size(), 1u);
  EXPECT_EQ(callbacks[0].message, MOM_DONE);
  EXPECT_EQ(b.header.dwFlags & (MHDR_INQUEUE | MHDR_DONE), MHDR_DONE);
  EXPECT_EQ(recorder_.entries.size(), 32u);  // sustain and all notes off on 16 channels
  // Each channel gets two messages, so the second entry is controller 0x7B, all notes off, on the
  // first channel.
  EXPECT_EQ(recorder_.entries[1].message, 0x7BB0u);
  // Stopped: nothing plays until restarted, then from the new buffer's first tick.
  recorder_.entries.clear();
  Queue(b);
  MidiStreamRun(5000);
  EXPECT_TRUE(recorder_.entries.empty());
  start = MidiStreamSampleTime();
  midiStreamRestart(stream_);
  MidiStreamRun(30000);
  EXPECT_EQ(Sent(start), (Sends{{0, 0x643C90}, {24000, 0x003C80}}));
}

TEST_F(MidiStreamTest, RefusesMisuseWithTheLibraryResults) {
  Buffer a;
  a.Short(0, 0x643C90);
  MIDIHDR* h = a.Header();
  EXPECT_EQ(midiStreamOut(stream_, h, sizeof(MIDIHDR)), MIDIERR_UNPREPARED);
  ASSERT_EQ(midiOutPrepareHeader(stream_, h, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
  EXPECT_EQ(midiStreamOut(stream_, h, sizeof(MIDIHDR) - 4), MMSYSERR_INVALPARAM);
  ASSERT_EQ(midiStreamOut(stream_, h, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
  // From here the header is queued on a stream that was never restarted, so it stays in use until
  // the reset below.
  EXPECT_EQ(midiStreamOut(stream_, h, sizeof(MIDIHDR)), MIDIERR_STILLPLAYING);
  EXPECT_EQ(midiOutUnprepareHeader(stream_, h, sizeof(MIDIHDR)), MIDIERR_STILLPLAYING);
  EXPECT_EQ(midiStreamClose(stream_), MIDIERR_STILLPLAYING);
  EXPECT_EQ(midiStreamRestart(nullptr), MMSYSERR_INVALHANDLE);
  MIDIPROPTIMEDIV zero = {sizeof(zero), 0};
  EXPECT_EQ(midiStreamProperty(stream_, &zero, MIDIPROP_SET | MIDIPROP_TIMEDIV),
            MMSYSERR_INVALPARAM);
  // Asking to set and get at once is refused for the flags.
  EXPECT_EQ(midiStreamProperty(stream_, &zero, MIDIPROP_SET | MIDIPROP_GET | MIDIPROP_TEMPO),
            MMSYSERR_INVALFLAG);
  midiOutReset(stream_);
  EXPECT_EQ(midiOutUnprepareHeader(stream_, h, sizeof(MIDIHDR)), MMSYSERR_NOERROR);

  char text[64];
  EXPECT_TRUE(mciGetErrorStringA(MIDIERR_STILLPLAYING, text, sizeof(text)));
  EXPECT_STREQ(text, "The buffer is still queued on the MIDI stream.");
  // An unknown code fails and still leaves an empty string in the caller's buffer, replacing the
  // earlier text.
  EXPECT_FALSE(mciGetErrorStringA(999, text, sizeof(text)));
  EXPECT_STREQ(text, "");
}

}  // namespace
