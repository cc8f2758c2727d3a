// Standard MIDI files read into timed events.
#include "platform/audio/smf_song.h"

#include <gtest/gtest.h>

#include "support/audio_files.h"

using testing_support::Bytes;

namespace {

std::vector<uint8_t> Smf(int format, int division, const std::vector<std::string>& tracks) {
  Bytes b;
  b.Str("MThd").Be32(6).Be16(format).Be16(static_cast<uint32_t>(tracks.size())).Be16(division);
  for (const std::string& t : tracks) b.Str("MTrk").Be32(static_cast<uint32_t>(t.size())).Str(t);
  return std::vector<uint8_t>(b.data.begin(), b.data.end());
}

std::string Track(const Bytes& events) { return events.data; }

TEST(SmfSong, TempoTicksAndTrackOrderGiveTheEventTimes) {
  // Division 96. Track 0: tempo 250000 us a quarter at tick 0, end at 192.
  // Track 1: program change at 0; note on at 96 (after a marker at 48); a running-
  // status note off at 192; end at 288 (0x82 0x20 is the two-byte delta 288 - 0).
  std::string t0 = Track(Bytes().U8(0).U8(0xFF).U8(0x51).U8(3).U8(0x03).U8(0xD0).U8(0x90)
                             .U8(0x81).U8(0x40).U8(0xFF).U8(0x2F).U8(0));
  std::string t1 = Track(Bytes().U8(0).U8(0xC0).U8(5)
                             .U8(48).U8(0xFF).U8(0x06).U8(1).Str("m")
                             .U8(48).U8(0x90).U8(60).U8(100)
                             .U8(96).U8(60).U8(0)
                             .U8(96).U8(0xFF).U8(0x2F).U8(0));
  plat::SmfSong song;
  std::string error;
  ASSERT_TRUE(plat::ParseSmf(Smf(1, 96, {t0, t1}), &song, &error)) << error;
  ASSERT_EQ(song.events.size(), 3u);
  // A quarter (96 ticks) is 0.25 s = 12000 frames.
  EXPECT_EQ(song.events[0].shortMsg, 0x05C0u);
  EXPECT_DOUBLE_EQ(song.events[0].frame, 0);
  EXPECT_EQ(song.events[1].shortMsg, 0x643C90u);
  EXPECT_DOUBLE_EQ(song.events[1].frame, 12000);
  EXPECT_EQ(song.events[2].shortMsg, 0x003C90u);
  EXPECT_DOUBLE_EQ(song.events[2].frame, 24000);
  EXPECT_DOUBLE_EQ(song.lengthFrames, 36000);
}

TEST(SmfSong, SysexIsKeptWithItsLeadByte) {
  std::string t = Track(Bytes().U8(0).U8(0xF0).U8(3).U8(0x7E).U8(0x7F).U8(0xF7)
                            .U8(0).U8(0xFF).U8(0x2F).U8(0));
  plat::SmfSong song;
  std::string error;
  ASSERT_TRUE(plat::ParseSmf(Smf(0, 480, {t}), &song, &error));
  ASSERT_EQ(song.events.size(), 1u);
  ASSERT_EQ(song.events[0].sysexSize, 4u);
  EXPECT_EQ(std::vector<uint8_t>(song.sysex.begin(), song.sysex.begin() + 4),
            (std::vector<uint8_t>{0xF0, 0x7E, 0x7F, 0xF7}));
}

TEST(SmfSong, BadFilesAreRefusedAndShortOnesStayInBounds) {
  plat::SmfSong song;
  std::string error;
  std::string t = Track(Bytes().U8(0).U8(0xFF).U8(0x2F).U8(0));
  EXPECT_FALSE(plat::ParseSmf(Smf(2, 96, {t}), &song, &error));
  EXPECT_FALSE(plat::ParseSmf({'M', 'T', 'h', 'd'}, &song, &error));
  EXPECT_FALSE(plat::ParseSmf(Smf(0, 96, {}), &song, &error));
  // A track chunk claiming 1000 bytes, cut inside a note and inside a long sysex.
  for (const std::string& cut :
       {Bytes().U8(0).U8(0x90).U8(60).data, Bytes().U8(0).U8(0xF0).U8(0x7F).U8(1).data}) {
    Bytes b;
    b.Str("MThd").Be32(6).Be16(0).Be16(1).Be16(96).Str("MTrk").Be32(1000).Str(cut);
    std::vector<uint8_t> bytes(b.data.begin(), b.data.end());
    ASSERT_TRUE(plat::ParseSmf(bytes, &song, &error));
    EXPECT_TRUE(song.events.empty());
    EXPECT_GE(song.lengthFrames, 1.0);
  }
}

}  // namespace
