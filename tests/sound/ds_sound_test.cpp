// Sound effects rendered offline through the null audio back end.
#include "sound/se/ds_sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "foundation/log.h"
#include "platform/audio/audio.h"
#include "support/audio_files.h"
#include "support/temp_dir.h"

using testing_support::Bytes;
using testing_support::TempDir;

namespace {

// A wave file: the format chunk's bytes as given, then the data chunk.
std::string Wave(const std::string& fmt, const std::string& data, uint32_t dataSize) {
  Bytes body;
  body.Str("WAVE").Str("fmt ").Le32(static_cast<uint32_t>(fmt.size())).Str(fmt);
  if (fmt.size() & 1) body.U8(0);
  body.Str("data").Le32(dataSize).Str(data);
  return Bytes().Str("RIFF").Le32(static_cast<uint32_t>(body.data.size())).Str(body.data).data;
}

std::string PcmFormat(int channels, int rate, int bits) {
  int align = channels * bits / 8;
  return Bytes().Le16(1).Le16(channels).Le32(rate).Le32(rate * align).Le16(align).Le16(bits).data;
}

// n frames of one 16-bit value.
std::string Constant16(int frames, int16_t value) {
  Bytes b;
  for (int i = 0; i < frames; ++i) b.Le16(static_cast<uint16_t>(value));
  return b.data;
}

class DsSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.ChangeInto();
    OpenReport("Report_Game.txt");
    ASSERT_TRUE(plat::AudioOpen(plat::AudioBackend::Null));
    ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
  }
  void TearDown() override { DS_End(); }

  DSSoundEntry Load(const std::string& file, int copies, int volume = 0) {
    DSSoundEntry e{};
    EXPECT_TRUE(DS_Load(&e, file.c_str(), copies, volume));
    loaded.push_back(e);
    return e;
  }

  TempDir dir;
  std::vector<DSSoundEntry> loaded;
};

TEST_F(DsSoundTest, MonoWaveAt22050PlaysAtItsGainAndLength) {
  // 2205 frames (0.1 s) of 0.5 at -6 dB: 4800 output frames at 0.5 * 10^(-600/2000).
  testing_support::WriteAll("se.wav", Wave(PcmFormat(1, 22050, 16), Constant16(2205, 16384), 4410));
  DSSoundEntry e = Load("se.wav", 1, -600);
  EXPECT_EQ(DS_GetVolume(&e, 0), -600);
  DS_Play(&e, 0);
  std::vector<float> out = plat::AudioRenderFrames(6000);
  const float expected = 0.5f * std::pow(10.0f, -0.3f);
  for (int i : {0, 1, 2400, 4799}) {
    EXPECT_NEAR(out[2 * i], expected, 1e-4) << "left, frame " << i;
    EXPECT_NEAR(out[2 * i + 1], expected, 1e-4) << "right, frame " << i;
  }
  EXPECT_EQ(testing_support::Peak(out, 4800, 6000), 0.0f);
  DS_Release(&e);
}

TEST_F(DsSoundTest, PlayingAgainRestartsOneCopyAndCyclesThroughThree) {
  // A ramp: the output level tells how far a copy has played.
  Bytes ramp;
  for (int i = 0; i < 4800; ++i) ramp.Le16(static_cast<uint16_t>(i * 4));
  testing_support::WriteAll("ramp.wav", Wave(PcmFormat(1, 48000, 16), ramp.data, 9600));

  DSSoundEntry one = Load("ramp.wav", 1);
  DS_Play(&one, 0);
  plat::AudioRenderFrames(1000);
  DS_Play(&one, 0);  // restarts from the beginning, not a second voice
  std::vector<float> out = plat::AudioRenderFrames(1);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_EQ(one.nNext, 0);
  DS_Release(&one);

  DSSoundEntry three = Load("ramp.wav", 3);
  ASSERT_EQ(three.nCount, 3);
  DS_Play(&three, 0);
  plat::AudioRenderFrames(1000);
  DS_Play(&three, 0);
  plat::AudioRenderFrames(1000);
  DS_Play(&three, 0);
  plat::AudioRenderFrames(1000);
  // Copies at 3000, 2000 and 1000 frames sound together.
  out = plat::AudioRenderFrames(1);
  EXPECT_NEAR(out[0], (3000 + 2000 + 1000) * 4 / 32768.0f, 1e-4);
  DS_Play(&three, 0);  // the fourth play restarts the first copy
  out = plat::AudioRenderFrames(1);
  EXPECT_NEAR(out[0], (0 + 2001 + 1001) * 4 / 32768.0f, 1e-4);
  EXPECT_EQ(three.nNext, 1);
  DS_Release(&three);
}

TEST_F(DsSoundTest, VolumeIsClampedAndRelative) {
  testing_support::WriteAll("se.wav", Wave(PcmFormat(2, 11025, 8), std::string(64, '\x80'), 64));
  DSSoundEntry e = Load("se.wav", 2);
  EXPECT_EQ(DS_SetVolume(&e, 1, -12000, 0), -10000);
  EXPECT_EQ(DS_SetVolume(&e, 1, 500, 1), -9500);
  EXPECT_EQ(DS_SetVolume(&e, 0, 300, 0), 0);
  EXPECT_EQ(DS_SetVolume(&e, 2, -100, 0), 0);  // no such copy
  EXPECT_EQ(DS_GetVolume(&e, 0), 0);
  EXPECT_EQ(DS_GetVolume(&e, 1), -9500);
  DS_Release(&e);
}

TEST_F(DsSoundTest, BadWaveFilesAreRefusedWithTheirReportLines) {
  const std::string unsupported = "対応していない形式";
  const std::string unreadable = "不正なファイルです。";
  struct Case {
    const char* name;
    std::string bytes;
    std::string reportHas;  // empty: refused without that line
  };
  std::string extensible = PcmFormat(2, 44100, 16) + Bytes().Le16(22).data + std::string(22, '\0');
  std::string adpcm = Bytes().Le16(2).Le16(1).Le32(22050).Le32(11025).Le16(512).Le16(4).data;
  std::string zeroBits = Bytes().Le16(1).Le16(1).Le32(22050).Le32(0).Le16(0).Le16(0).data;
  std::vector<Case> cases = {
      {"short format chunk", Wave(PcmFormat(1, 22050, 16).substr(0, 14), "ab", 2), unsupported},
      {"extensible format", Wave(extensible, "abcd", 4), unsupported},
      {"compressed format", Wave(adpcm, "abcd", 4), unsupported},
      {"zero bits per sample", Wave(zeroBits, "abcd", 4), unsupported},
      {"not a RIFF WAVE", "RIFX" + std::string(40, '\0'), unreadable},
      {"no data", Wave(PcmFormat(1, 22050, 16), "", 0), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenReport("Report_Game.txt");
    testing_support::WriteAll("bad.wav", c.bytes);
    DSSoundEntry e{};
    EXPECT_FALSE(DS_Load(&e, "bad.wav", 1, 0));
    EXPECT_EQ(e.lpBuffers, nullptr);
    std::string report = testing_support::ReadAll("Report_Game.txt");
    EXPECT_NE(report.find("bad.wav の読み込みに失敗しました！"), std::string::npos);
    if (!c.reportHas.empty()) {
      EXPECT_NE(report.find(c.reportHas), std::string::npos);
    }
  }
}

// An entry without a file name has no sound and no report line; a name whose
// file is missing is reported.
TEST_F(DsSoundTest, EmptyNameLoadsNothingSilentlyAndAMissingFileIsReported) {
  testing_support::WriteAll("a.wav", Wave(PcmFormat(1, 22050, 8), std::string(8, '\x80'), 8));
  cVector<cSeEntry> list(3);
  const char* names[] = {"", "a.wav", "missing.wav"};
  for (int i = 0; i < 3; ++i) {
    std::strcpy(list[i].szFileName, names[i]);
    list[i].nCopies = 1;
  }
  cVector<DSSoundEntry> table(3);
  EXPECT_EQ(DS_LoadAll(table, list, 0), 1);
  EXPECT_EQ(table[0].lpBuffers, nullptr);
  EXPECT_NE(table[1].lpBuffers, nullptr);
  EXPECT_EQ(table[2].lpBuffers, nullptr);
  DS_Play(&table[0], 0);  // harmless
  DS_End();
  ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
  // The one line of this kind is the missing file's.
  const std::string report = testing_support::ReadAll("Report_Game.txt");
  const std::string line = " の読み込みに失敗しました！";
  const size_t at = report.find(line);
  ASSERT_NE(at, std::string::npos) << report;
  EXPECT_EQ(report.substr(0, at).substr(at >= 11 ? at - 11 : 0), "missing.wav");
  EXPECT_EQ(report.find(line, at + 1), std::string::npos) << report;
}

TEST_F(DsSoundTest, SizesThatLieAndPadBytesAreReadSafely) {
  // A format chunk of 16 bytes after an odd-sized chunk with its pad byte; the data
  // chunk claims far more than the file holds and ends inside a frame.
  Bytes body;
  body.Str("WAVE").Str("LIST").Le32(3).Str("abc").U8(0);
  body.Str("fmt ").Le32(16).Str(PcmFormat(1, 48000, 16));
  body.Str("data").Le32(0x7FFFFFF0).Str(Constant16(100, 8192)).U8(0x40);
  std::string file = Bytes().Str("RIFF").Le32(0xFFFFFFF0).Str(body.data).data;
  testing_support::WriteAll("lying.wav", file);
  DSSoundEntry e = Load("lying.wav", 1);
  ASSERT_NE(e.lpBuffers, nullptr);
  EXPECT_EQ(e.lpBuffers[0]->Size(), 201u);
  DS_Play(&e, 0);
  std::vector<float> out = plat::AudioRenderFrames(200);
  EXPECT_NEAR(out[2 * 99], 0.25f, 1e-6);
  EXPECT_EQ(testing_support::Peak(out, 100, 200), 0.0f);
  DS_Release(&e);
}

TEST_F(DsSoundTest, LoadAllUsesTheSettingOrEachEntrysOwnVolume) {
  testing_support::WriteAll("a.wav", Wave(PcmFormat(1, 22050, 8), std::string(8, '\x80'), 8));
  cVector<cSeEntry> list(2);
  for (cSeEntry& se : list) {
    std::strcpy(se.szFileName, "a.wav");
    se.nCopies = 1;
    se.nReserved = 1;
  }
  list[0].nVolume = -300;
  list[1].nVolume = 0;
  for (int setting : {10, 4}) {
    SCOPED_TRACE(setting);
    cVector<DSSoundEntry> table(2);
    EXPECT_EQ(DS_LoadAll(table, list, kDsVolumeTable[setting]), 1);
    int own = setting == 10;
    EXPECT_EQ(DS_GetVolume(&table[0], 0), own ? -300 : -1000);
    EXPECT_EQ(DS_GetVolume(&table[1], 0), own ? 0 : -1000);
    DS_End();
    ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
  }
}

TEST_F(DsSoundTest, PlayOnCursorPlaysOncePerAxisInTheMask) {
  Bytes ramp;
  for (int i = 0; i < 4800; ++i) ramp.Le16(static_cast<uint16_t>(i * 4));
  testing_support::WriteAll("ramp.wav", Wave(PcmFormat(1, 48000, 16), ramp.data, 9600));
  cVector<cSeEntry> list(1);
  std::strcpy(list[0].szFileName, "ramp.wav");
  list[0].nCopies = 2;
  cVector<DSSoundEntry> table(1);
  DS_LoadAll(table, list, 0);
  struct Case { int input, mask, plays; };
  for (Case c : {Case{2 | 8, 3, 2}, Case{2 | 8, 1, 1}, Case{4, 1, 0}, Case{1, 2, 0}, Case{8, 2, 1}}) {
    SCOPED_TRACE(testing::Message() << c.input << "/" << c.mask);
    int before = table[0].nNext;
    DS_PlayOnCursor(c.input, c.mask, 0);
    EXPECT_EQ(table[0].nNext, (before + c.plays) % 2);
  }
  DS_End();  // the table lives here
}

TEST(DsSoundOff, EverythingIsHarmlessWithoutADevice) {
  DSSoundEntry e{};
  EXPECT_TRUE(DS_Load(&e, "missing.wav", 1, 0));  // sound off: nothing to load
  EXPECT_EQ(e.lpBuffers, nullptr);
  DS_Play(&e, 0);
  EXPECT_EQ(DS_SetVolume(&e, 0, -100, 0), 0);
  DS_PlayOnCursor(3, 3, 0);
  DS_End();
}

}  // namespace

namespace {

// The device is opened on its own thread: DS_Init does not wait for it, and a
// device found missing afterwards is reported then ("Sound : ..." first, then
// the caller's own line). Once it has failed, a second DS_Init fails at once.
TEST(DsSoundNoDevice, AMissingDeviceIsReportedWhenFoundAndLeavesSoundOff) {
  TempDir dir;
  dir.ChangeInto();
  OpenReport("Report_Game.txt");
  plat::AudioClose();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  plat::ChooseAudioBackend(plat::AudioBackend::Sdl);  // the game's device, which is missing
  plat::HoldBackgroundAudioOpen(true);
  static int failures = 0;
  EXPECT_TRUE(DS_Init(nullptr, 22050, 8, 1, [] {
    ++failures;
    WriteReport("late");
  }));
  EXPECT_EQ(testing_support::ReadAll("Report_Game.txt"), "");
  plat::HoldBackgroundAudioOpen(false);
  plat::AudioClose();  // waits for the opening thread
  EXPECT_EQ(failures, 1);
  const std::string report = testing_support::ReadAll("Report_Game.txt");
  EXPECT_EQ(report.rfind("Sound : ", 0), 0u) << report;
  EXPECT_NE(report.find("\r\nlate\r\n"), std::string::npos) << report;
  DS_End();
  EXPECT_FALSE(DS_Init(nullptr, 22050, 8, 1, [] { ++failures; }));
  EXPECT_FALSE(DS_IsOn());
  EXPECT_EQ(failures, 1);
  plat::ChooseAudioBackend(plat::AudioBackend::Null);
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
