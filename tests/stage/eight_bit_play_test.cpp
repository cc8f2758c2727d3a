// The demo played headless on the 8-bit DirectDraw display (full screen at
// the project's own depth), on the blend tables the demo writes: its
// free-play stage, whose ghost is drawn half transparent through the table,
// against the same play at 32 bits under Direct3D, and the whole story to its
// end. Without the tables the start fails ("bmp/hbt/hbt00.dat の読み込みに失敗！").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/headless/headless_run.h"
#include "app/scene/scene_mgr.h"
#include "stage/headless_play.h"
#include "support/bmp_fixture.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/text_parts.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BmpPixels;
using testing_support::Lines;
using testing_support::ReadAll;

// The free-play stage from its start to its clear: the ghost over the sky
// at frame 90 (ghost.bmp), the lanterns glowing while the hero walks by
// (lanterns.bmp).
constexpr const char* kTwilightWalk = R"(wait state 2
wait frames 90
shot ghost.bmp
hold RIGHT
wait frames 60
shot lanterns.bmp
wait state 4 3000
release RIGHT
wait frames 30
)";

struct Display {
  const char* name;
  const char* direct3D;
  const char* bpp;
};
constexpr Display kEightBits{"8 bits", "0", "0"};  // the demo's own DirectDraw depth
constexpr Display kDirect3D32{"32 bits", "1", "32"};

// One run of the program as `game -headless` starts it, full screen on the
// display, the digest's fields written as text.
int RunFullScreen(const Display& display, const std::string& stage, const std::string& script, const std::string& digest) {
  testing_support::SetSystemIniValues({{"Direct3D", display.direct3D}, {"WindowMode", "0"}, {"Bpp", display.bpp}});
  ResetForAnotherRun();
  HeadlessRun run;
  run.bOn = true;
  run.strStage = stage;
  run.strScript = script;
  run.strDigest = digest;
  run.bDigestText = !digest.empty();
  run.nFrames = 20000;
  return testing_support::RunWithServices(run);
}

// The report's lines after the start-up report that tell of a fault.
std::vector<std::string> Faults() {
  std::vector<std::string> out;
  for (const std::string& line : Lines(ReadAll("Report_Game.txt")))
    for (const char* word : {"失敗", "エラー", "failed", "Error"})
      if (line.find(word) != std::string::npos) out.push_back(line);
  return out;
}

// A digest's lines without the random state, which follows the start's own
// timing on each back end.
std::vector<std::string> WithoutRandomState(const std::string& digest) {
  const std::regex rand(" rand=[0-9]+");
  std::vector<std::string> out;
  for (const std::string& line : Lines(digest)) out.push_back(std::regex_replace(line, rand, ""));
  return out;
}

int Channel(uint32_t c, int shift) { return int(c >> shift & 0xFF); }
int ChannelDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift : {0, 8, 16}) d = std::max(d, std::abs(Channel(a, shift) - Channel(b, shift)));
  return d;
}

class EightBitPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::TurnOffFrameRateText();
  }
  void TearDown() override {
    ResetForAnotherRun();
    testing_support::UseTestBackends();
  }
  testing_support::TempDir dir_;
};

TEST_F(EightBitPlayTest, TheTranslucentStagePlaysAsAt32Bits) {
  testing_support::WriteAll("twilight.txt", kTwilightWalk);
  const std::string stage = std::string("data\\stg4\\") + builder::kDemoFreeStage + ".stg4";
  for (const Display& display : {kEightBits, kDirect3D32}) {
    SCOPED_TRACE(display.name);
    ASSERT_EQ(RunFullScreen(display, stage, "twilight.txt", "digest.txt"), 0) << "the stage was not cleared";
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    const std::string folder = display.bpp[0] == '0' ? "at8" : "at32";
    fs::create_directories(folder);
    for (const char* file : {"digest.txt", "ghost.bmp", "lanterns.bmp"}) fs::rename(file, folder + "/" + file);
  }
  // The same play: every frame's characters, hero and progress alike.
  const std::vector<std::string> at8 = WithoutRandomState(ReadAll("at8/digest.txt")),
                                 at32 = WithoutRandomState(ReadAll("at32/digest.txt"));
  EXPECT_GT(at8.size(), 200u);
  EXPECT_EQ(at8, at32);

  // The ghost over the sky's middle band (rows 125..234 of the stage's view,
  // one colour a row but for the ghost): at 8 bits each of its pixels is the
  // blend table's colour for the sky and the sprite, near the mix Direct3D
  // draws; the sky around it is the same colour at both depths.
  for (const char* shot : {"ghost.bmp", "lanterns.bmp"}) {
    SCOPED_TRACE(shot);
    const BmpPixels eight = testing_support::ReadBmp24(std::string("at8/") + shot),
                    full = testing_support::ReadBmp24(std::string("at32/") + shot);
    ASSERT_EQ(eight.width, 640);
    ASSERT_EQ(full.width, 640);
    int ghost = 0, far = 0, skyApart = 0;
    for (int y = 125; y < 235; ++y) {
      const uint32_t sky = full.At(0, y);
      for (int x = 0; x < 640; ++x) {
        if (full.At(x, y) == sky) {
          skyApart += eight.At(x, y) != sky;
          continue;
        }
        ++ghost;
        far += eight.At(x, y) == sky || ChannelDistance(eight.At(x, y), full.At(x, y)) > 32;
      }
    }
    EXPECT_GT(ghost, 300) << "no ghost in the sky";
    EXPECT_EQ(far, 0) << "ghost pixels at 8 bits unlike the mix at 32 bits";
    EXPECT_EQ(skyApart, 0);
  }
}

TEST_F(EightBitPlayTest, TheWholeStoryPlaysToItsEnd) {
  fs::copy_file(fs::path(GAME_TEST_DATA) / "story" / "whole.txt", "whole.txt");
  // Every wait of the script met: each stage cleared, the map after it, the
  // end sign, the title.
  ASSERT_EQ(RunFullScreen(kEightBits, "", "whole.txt", ""), 0);
  EXPECT_EQ(g_SceneMgr.m_nGameMode, 6);
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  const BmpPixels end = testing_support::ReadBmp24("end.bmp");
  ASSERT_EQ(end.width, 640);
  EXPECT_TRUE(end.Varied());
}

}  // namespace
