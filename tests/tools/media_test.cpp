// The generated media read back: the palette bitmap by hand, waves and MIDI
// through the program's own readers.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "foundation/log.h"
#include "sound/midi/smf.h"
#include "sound/se/ds_sound.h"
#include "support/temp_dir.h"
#include "tools/builder/media/canvas.h"
#include "tools/builder/media/palette.h"
#include "tools/builder/media/sounds.h"

namespace {

uint32_t Le32(const std::string& b, size_t at) {
  return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

TEST(DemoMedia, PaletteBitmapHoldsTheColourBlockAndTheTransparentColour) {
  const builder::Palette256& p = builder::DemoPalette();
  const std::string b = builder::PaletteBitmap(p);
  ASSERT_EQ(b.substr(0, 2), "BM");
  const uint32_t offset = Le32(b, 10);
  EXPECT_EQ(offset, 14u + 40u + 1024u);
  EXPECT_EQ(Le32(b, 18), 16u);  // width
  EXPECT_EQ(Le32(b, 22), 24u);  // height, rows bottom-up
  EXPECT_EQ(uint8_t(b[28]), 8);  // bits per pixel
  // Colour table entry 0 (blue, green, red, 0) is the transparent magenta.
  EXPECT_EQ(b.substr(54, 4), std::string("\xFF\x00\xFF\x00", 4));
  ASSERT_EQ(b.size(), offset + 16u * 24u);
  auto pixel = [&](int x, int y) { return uint8_t(b[offset + (23 - y) * 16 + x]); };
  EXPECT_EQ(pixel(0, 0), 0);  // top-left: the transparent colour
  for (int n : {0, 1, 15, 16, 31, 200, 240, 241, 255}) EXPECT_EQ(pixel(n % 16, 8 + n / 16), n) << n;
  // The transparent colour appears once; black and the text colour are where the fonts expect them.
  std::set<int> magenta;
  for (int i = 0; i < 256; ++i)
    if (p[i] == builder::kTransparentColour) magenta.insert(i);
  EXPECT_EQ(magenta, std::set<int>{0});
  EXPECT_EQ(p[builder::pal::kBlack], (builder::Rgb{0, 0, 0}));
  EXPECT_EQ(p[builder::pal::kText], (builder::Rgb{255, 255, 255}));
}

TEST(DemoMedia, BitmapRowsArePaddedBottomUp) {
  builder::Canvas c(3, 2);
  c.Set(0, 0, 7);
  c.Set(2, 1, 9);
  const std::string b = builder::EncodeBmp8(c, builder::DemoPalette());
  const uint32_t offset = Le32(b, 10);
  ASSERT_EQ(b.size(), offset + 8u);  // two rows of 4 bytes
  EXPECT_EQ(b.substr(offset), std::string("\x00\x00\x09\x00\x07\x00\x00\x00", 8));
}

TEST(DemoMedia, WavesAndMidiReadThroughTheProgramsReaders) {
  testing_support::TempDir dir;
  dir.ChangeInto();
  OpenReport("Report_Game.txt");
  for (const builder::NamedFile& f : builder::DemoSounds()) {
    const std::string native = [&] {
      std::string s = f.name;
      for (char& c : s)
        if (c == '\\') c = '_';
      return s;
    }();
    testing_support::WriteAll(dir.path() / native, f.bytes);
    if (native.ends_with(".wav")) {
      DSWaveData wave{};
      ASSERT_TRUE(DS_ReadWave(native.c_str(), &wave)) << f.name;
      EXPECT_EQ(wave.wfx.nSamplesPerSec, 22050u);
      EXPECT_EQ(wave.wfx.wBitsPerSample, 8);
      EXPECT_EQ(wave.wfx.nChannels, 1);
      EXPECT_GT(wave.nSize, 1000u);
      DS_FreeWave(&wave);
    } else if (native.ends_with(".mid")) {
      cSmf smf(native.c_str());
      EXPECT_TRUE(smf.HasImage()) << f.name;
      EXPECT_EQ(smf.TimeDivision(), 480);
    } else {
      EXPECT_EQ(f.bytes.substr(0, 4), "OggS") << f.name;
      EXPECT_NE(f.bytes.find("vorbis"), std::string::npos);
    }
  }
}

TEST(DemoMedia, MidiNotesAndRestsBecomeDeltaTimedEvents) {
  // One track: note 60 for 480 ticks (sounding 420), a rest of 240, note 62 for 240:
  // the delta before the second note is 60 + 240 = 300; the track's last note
  // sounds all its 240 ticks, and the track ends with it.
  const std::string smf = builder::MidiFile(120, {{2, 5, 100, {{60, 480}, {0, 240}, {62, 240}}}});
  const std::string track = smf.substr(14 + 8 + 19);
  const std::string expected = std::string("MTrk\x00\x00\x00\x1E", 8) +
                               std::string("\x00\xB2\x07\x64\x00\xC2\x05", 7) +
                               std::string("\x00\x92\x3C\x64\x83\x24\x82\x3C\x00", 9) +
                               std::string("\x82\x2C\x92\x3E\x64\x81\x70\x82\x3E\x00", 10) +
                               std::string("\x00\xFF\x2F\x00", 4);
  EXPECT_EQ(track, expected);
}

}  // namespace
