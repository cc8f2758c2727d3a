/*
 * Checks how cSmf turns a standard MIDI file into a format 0 image with one track, and how the
 * variable-length numbers inside it are written and read. The loading tests build a file as bytes,
 * save it in a temporary folder, load it by name and compare the image with bytes written out by
 * hand. Refused input must give an empty image and a line in the report file, so the fixture opens
 * that report before a test loads anything.
 */
#include "sound/midi/smf.h"

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "sound/midi/var_len.h"
#include "smf_fixtures.h"
#include "support/temp_dir.h"

using namespace smf_fixtures;
using testing_support::ReadAll;
using testing_support::TempDir;
using testing_support::WriteAll;

TEST(VarLen, WritesAndReadsTheStandardExamples) {
  const struct {
    uint32_t value;
    Bytes bytes;
  } cases[] = {
      {0, {0x00}},
      {0x7F, {0x7F}},
      {0x80, {0x81, 0x00}},
      {0x2000, {0xC0, 0x00}},
      {0x3FFF, {0xFF, 0x7F}},
      {0x4000, {0x81, 0x80, 0x00}},
      {0x1FFFFF, {0xFF, 0xFF, 0x7F}},
      {0x200000, {0x81, 0x80, 0x80, 0x00}},
      {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  // Seven bits go in a byte, high group first, with 0x80 set on all but the last: 0x2000 is 64 *
  // 128 + 0, hence C0 00.
  for (const auto& c : cases) {
    uint8_t out[4] = {};
    int n = WriteVarLen(out, c.value);
    EXPECT_EQ(Bytes(out, out + n), c.bytes) << c.value;
    // Starts at 1 so that the case of value 0 shows the reader really stored its result.
    uint32_t read = 1;
    EXPECT_EQ(ReadVarLen(c.bytes.data(), &read, c.bytes.size()), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(read, c.value);
  }
}

// A number may take four bytes at most. The fifth byte here would end it and lies within the size
// given, so only that limit refuses it; a return of 0 means nothing was read.
TEST(VarLen, RefusesFourContinuationBytesAndDataEndingEarly) {
  const uint8_t endless[5] = {0x81, 0x80, 0x80, 0x80, 0x00};
  uint32_t value = 7;
  EXPECT_EQ(ReadVarLen(endless, &value, 5), 0);
  const uint8_t cut[2] = {0x81, 0x80};
  EXPECT_EQ(ReadVarLen(cut, &value, 2), 0);
  EXPECT_EQ(ReadVarLen(cut, &value, 0), 0);
}

class SmfTest : public ::testing::Test {
 protected:
  // The folder change must come first, because the report and the songs are opened by relative
  // names.
  void SetUp() override {
    dir_.ChangeInto();
    ASSERT_EQ(OpenReport("Report_Game.txt"), 1);
  }
  // Loads the bytes through a file, as the player does.
  std::vector<uint8_t> ImageOf(const Bytes& file) {
    WriteAll(dir_.path() / "song.mid", AsString(file));
    cSmf smf("song.mid");
    return smf.Image();
  }
  std::string Report() { return ReadAll(dir_.path() / "Report_Game.txt"); }

  TempDir dir_;
};

// The expected start of an image: format 0, one track, division 96 unless given. The length counts
// the event bytes, end of track included.
Bytes Header(uint32_t trackLength, uint8_t div0 = 0x00, uint8_t div1 = 0x60) {
  Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, div0, div1, 'M', 'T', 'r', 'k'};
  PutBe(out, trackLength, 4);
  return out;
}
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(SmfTest, MergesAFormat1FileInTickAndTrackOrder) {
  Bytes tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // tempo 500000 at 0
                 0x60, 0xB0, 0x07, 0x64,                    // volume at 96
                 0x00, 0xFF, 0x2F, 0x00};                   // end at 96
  Bytes notes = {0x00, 0xC0, 0x05,        // program at 0
                 0x00, 0x90, 0x3C, 0x64,  // note on at 0
                 0x60, 0x80, 0x3C, 0x40,  // note off at 96
                 0x60, 0xFF, 0x2F, 0x00};  // end at 192
  // At tick 96 the volume of the first track precedes the note off of the second, whose delta
  // becomes 0. The first track's own end is dropped, leaving one end at 192.
  Bytes expected = Cat(Header(26), {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                                    0x00, 0xC0, 0x05,
                                    0x00, 0x90, 0x3C, 0x64,
                                    0x60, 0xB0, 0x07, 0x64,
                                    0x00, 0x80, 0x3C, 0x40,
                                    0x60, 0xFF, 0x2F, 0x00});
  EXPECT_EQ(ImageOf(SmfFile(1, 96, {tempo, notes})), expected);
  EXPECT_EQ(Report(), "");
}

TEST_F(SmfTest, EndsAtTheLatestEndOfAllTracksAndKeepsTheTimeDivision) {
  Bytes a = {0x87, 0x04, 0x90, 0x3C, 0x64, 0x64, 0xFF, 0x2F, 0x00};  // note 900, end 1000
  Bytes b = {0x8B, 0x5C, 0xFF, 0x2F, 0x00};                          // end 1500
  Bytes c = {0x89, 0x30, 0xFF, 0x2F, 0x00};                          // end 1200
  // The end moves to tick 1500, 600 after the note: 84 58 is 4 * 128 + 88. The division has its
  // top bit set and must pass through unchanged.
  Bytes expected = Cat(Header(10, 0xE7, 0x28),
                       {0x87, 0x04, 0x90, 0x3C, 0x64, 0x84, 0x58, 0xFF, 0x2F, 0x00});
  EXPECT_EQ(ImageOf(SmfFile(1, 0xE728, {a, b, c})), expected);
}

TEST_F(SmfTest, WritesEveryEventWithItsStatusAfterRunningStatus) {
  // Meta and system-exclusive events become the running status too.
  Bytes track = {0x00, 0x90, 0x3C, 0x64,
                 0x10, 0x3C, 0x00,              // running 90
                 0x00, 0xFF, 0x01, 0x01, 0x61,  // text
                 0x05, 0x03, 0x01, 0x62,        // running FF: meta 03
                 0x00, 0xF0, 0x02, 0x7E, 0xF7,
                 0x00, 0x01, 0xF7,              // running F0
                 0x00, 0xFF, 0x2F, 0x00};
  // The three events without a status byte get it written out, so 28 bytes of track become 31.
  Bytes expected = Cat(Header(31), {0x00, 0x90, 0x3C, 0x64,
                                    0x10, 0x90, 0x3C, 0x00,
                                    0x00, 0xFF, 0x01, 0x01, 0x61,
                                    0x05, 0xFF, 0x03, 0x01, 0x62,
                                    0x00, 0xF0, 0x02, 0x7E, 0xF7,
                                    0x00, 0xF0, 0x01, 0xF7,
                                    0x00, 0xFF, 0x2F, 0x00});
  EXPECT_EQ(ImageOf(SmfFile(0, 96, {track})), expected);
}

TEST_F(SmfTest, RefusesDamagedFilesWithAReportLine) {
  const Bytes end = {0x00, 0xFF, 0x2F, 0x00};
  Bytes noMTrk = SmfFile(0, 96, {end});
  // The header takes 14 bytes, so this is the first letter of the track's "MTrk".
  noMTrk[14] = 'X';
  Bytes badHeader = SmfFile(0, 96, {end});
  badHeader[7] = 7;
  const struct {
    const char* name;
    Bytes file;
    const char* line;
  } cases[] = {
      {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 6}, "標準MIDIでない(4)"},
      {"short", {'M', 'T'}, "標準MIDIでない(4)"},
      {"header length 7", badHeader, "標準MIDIでない(6)"},
      {"header cut", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, "ファイルが途中で切れている"},
      {"format 2", SmfFile(2, 96, {end}), "対応フォーマットが2でない"},
      {"format 3", SmfFile(3, 96, {end}), "対応フォーマットが0または1でない"},
      {"no MTrk", noMTrk, "標準MIDIでない(4)"},
      {"zero tracks", SmfFile(0, 96, {end}, 0), "トラックがない"},
      {"track without end", SmfFile(0, 96, {{0x00, 0x90, 0x3C, 0x64}}), "トラックの終わりがない"},
      {"cut inside an event", SmfFile(0, 96, {{0x00, 0x90, 0x3C}}), "ファイルが途中で切れている"},
      {"cut inside a meta", SmfFile(0, 96, {{0x00, 0xFF, 0x01, 0x05, 0x61}}),
       "ファイルが途中で切れている"},
      {"cut inside a length", SmfFile(0, 96, {{0x00, 0xF0, 0x81}}), "ファイルが途中で切れている"},
      {"missing second track", SmfFile(1, 96, {end}, 2), "ファイルが途中で切れている"},
      {"no status byte", SmfFile(0, 96, {{0x00, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00}}),
       "ステータスバイトがない"},
      {"endless delta", SmfFile(0, 96, {{0x81, 0x80, 0x80, 0x80, 0x00, 0xFF, 0x2F, 0x00}}),
       "可変長数値が不正"},
  };
  for (const auto& c : cases) {
    // Emptied for each case, since the comparison below is with the whole report and would also
    // catch a second line.
    WriteAll(dir_.path() / "Report_Game.txt", "");
    EXPECT_TRUE(ImageOf(c.file).empty()) << c.name;
    EXPECT_EQ(Report(), std::string("Midi song.mid Init ") + c.line + "\r\n") << c.name;
  }
}

// Here the report line says Create, where damaged contents give Init.
TEST_F(SmfTest, AMissingFileIsReported) {
  cSmf smf("none.mid");
  EXPECT_FALSE(smf.HasImage());
  EXPECT_EQ(Report(), "Midi none.mid Create ファイルが開けません\r\n");
}
