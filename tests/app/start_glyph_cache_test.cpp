// The demo played by the game program in DirectDraw mode, headless: its
// normal font centres its glyphs, a switch that start-up turns after the
// fonts have filled their glyph caches. The frames drawn with the caches
// ("DD_FontCache=1", as the demo ships) are the frames drawn without them,
// pixel for pixel: the world map's stage question and the world-map menu,
// whose captions are of characters cached at start.
#include <gtest/gtest.h>

#include <string>

#include "support/bmp_fixture.h"
#include "support/game_program.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"

namespace {

using testing_support::ReadAll;
using testing_support::WriteAll;

// A new story into the first slot, one step right to the first stage's
// question, refused; then the world-map menu.
constexpr const char* kScript =
    "wait scene title\n"
    "press Z\n"
    "wait frames 10\n"
    "press Z\n"
    "wait scene map 900\n"
    "press RIGHT\n"
    "wait frames 30\n"
    "shot question.bmp\n"
    "press X\n"
    "wait frames 30\n"
    "press X\n"
    "wait scene mapmenu\n"
    "wait frames 1\n"
    "shot menu.bmp\n";

class StartGlyphCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::TurnOffFrameRateText();
    WriteAll("script.txt", kScript);
  }
  // System.ini's value of key set to value.
  static void SetIni(const std::string& key, const std::string& value) {
    std::string ini = "\n" + ReadAll("System.ini");
    const size_t at = ini.find("\n" + key + "=");
    ASSERT_NE(at, std::string::npos) << key;
    ini.replace(at + 1, ini.find('\n', at + 1) - at - 1, key + "=" + value);
    ini.erase(0, 1);
    WriteAll("System.ini", ini);
  }
  testing_support::TempDir dir_;
};

TEST_F(StartGlyphCacheTest, DirectDrawTextIsTheSameWithAndWithoutGlyphCaches) {
  SetIni("Direct3D", "0");
  const char* shots[] = {"question.bmp", "menu.bmp"};
  testing_support::BmpPixels frames[2][2];
  for (int cache : {0, 1}) {
    SCOPED_TRACE(cache);
    SetIni("DD_FontCache", std::to_string(cache));
    const auto result = testing_support::RunGameProgram({"-headless", "-script", "script.txt"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    for (int i = 0; i < 2; ++i) frames[cache][i] = testing_support::ReadBmp24(shots[i]);
  }
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(shots[i]);
    const testing_support::BmpPixels &direct = frames[0][i], &cached = frames[1][i];
    ASSERT_EQ(direct.width, 640);
    ASSERT_EQ(direct.height, 480);
    ASSERT_EQ(cached.width, 640);
    ASSERT_EQ(cached.height, 480);
    // The menu's and the question's texts are white.
    int white = 0, differ = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        white += direct.At(x, y) == 0xFFFFFF;
        if (direct.At(x, y) != cached.At(x, y) && differ++ == 0) firstX = x, firstY = y;
      }
    EXPECT_GT(white, 100) << "no text drawn";
    EXPECT_EQ(differ, 0) << "first at " << firstX << "," << firstY;
  }
}

}  // namespace
