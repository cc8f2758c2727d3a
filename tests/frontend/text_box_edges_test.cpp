// The texts of the world map's and the menus' boxes stay inside their frames,
// in the whole demo, headless: the stage question on the world map, the
// world-map menu and its auto-save question, and the save-slot lists (of the
// world-map menu and of the title) with a saved slot's date. Each box is read
// from a written frame: its frame columns run unbroken through the text's
// rows, and at least one column of the box's own fill lies between the
// frame and the nearest ink (the text, its shadow or the cursor) on either side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "app/headless/headless_run.h"
#include "frontend/front_services.h"
#include "objects/world/object_services.h"
#include "stage/headless_play.h"
#include "stage/stage_services.h"
#include "support/bmp_fixture.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/whole_program.h"

namespace {

// A new story into the first slot, one step right to the first stage (its
// question), refused; the world-map menu, its auto-save question, then its
// save list, where the story is saved into the first slot; back to the title
// and its list of the slots.
constexpr const char* kScript =
    "wait scene title\n"
    "press Z\n"  // new story
    "wait frames 10\n"
    "press Z\n"  // the first slot
    "wait scene map 900\n"
    "press RIGHT\n"
    "wait frames 30\n"
    "shot question.bmp\n"
    "press X\n"
    "wait frames 30\n"
    "press X\n"  // the world-map menu
    "wait scene mapmenu\n"
    "wait frames 1\n"
    "shot menu.bmp\n"
    "press DOWN\n"  // auto-save
    "press Z\n"
    "wait frames 10\n"
    "shot autosave.bmp\n"
    "press X\n"
    "wait frames 10\n"
    "press UP\n"  // save
    "press Z\n"
    "wait frames 10\n"
    "press Z\n"  // the first slot
    "wait frames 10\n"
    "press UP\n"  // yes
    "press Z\n"
    "wait frames 10\n"
    "shot slots.bmp\n"
    "press X\n"
    "wait frames 10\n"
    "press UP\n"  // back to the title
    "press Z\n"
    "wait frames 10\n"
    "press UP\n"  // yes
    "press Z\n"
    "wait scene title\n"
    "press DOWN\n"  // continue: the slot list
    "press Z\n"
    "wait frames 20\n"
    "shot title_slots.bmp\n";

// The save time of the story: a minute whose last digit's ink and shadow reach
// furthest right in the date.
constexpr const char* kClock = "2026-12-28T23:54:00";

// The rows [top, bottom) of a box whose frame lies in the columns left and right.
struct BoxCase {
  const char* shot;
  const char* texts;
  int top, bottom, left, right;
};

// The texts are named in ASCII: the program's strings are compiled to
// Shift-JIS, which a failure's trace would show garbled.
const BoxCase kBoxes[] = {
    {"question.bmp", "the world map's stage question (challenge / give up)", 260, 292, 239, 368},
    // The demo's glyphs are centred in their cells with their shadows: the
    // widest caption's last glyph and its shadow end a column before the frame.
    {"menu.bmp", "the world-map menu (save / auto-save / back / to the title)", 192, 256, 263, 376},
    {"autosave.bmp", "the auto-save question (on / off)", 224, 256, 239, 400},
    {"slots.bmp", "the world-map menu's first slot: 2026/12/28 23:54", 160, 175, 151, 472},
    {"title_slots.bmp", "the title's first slot: 2026/12/28 23:54", 160, 175, 159, 480},
};

// A row's fill: its most common colour between the frame's columns (a row of
// text covers less than half of it).
uint32_t RowFill(const testing_support::BmpPixels& f, int y, int left, int right) {
  std::map<uint32_t, int> count;
  for (int x = left + 1; x < right; ++x) ++count[f.At(x, y)];
  uint32_t fill = 0;
  int most = 0;
  for (const auto& [colour, n] : count)
    if (n > most) fill = colour, most = n;
  return fill;
}

class TextBoxEdgesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::WriteNoAskBootData();
  }
  void TearDown() override {
    ResetForAnotherRun();
    testing_support::StopRecordingBoxes();
    testing_support::UseTestBackends();
  }
  testing_support::TempDir dir_;
};

TEST_F(TextBoxEdgesTest, MapAndMenuTextsKeepAClearColumnInsideTheirFrames) {
  ResetForAnotherRun();
  InstallObjectServices();
  InstallStageServices();
  InstallFrontEndServices();
  testing_support::WriteAll("script.txt", kScript);
  HeadlessRun run;
  run.bOn = true;
  run.strScript = "script.txt";
  run.nFrames = 3000;
  ASSERT_TRUE(ParseClock(kClock, run.clock));
  run.bClock = true;
  ASSERT_EQ(RunHeadlessGame(run), 0);

  for (const BoxCase& c : kBoxes) {
    SCOPED_TRACE(std::string(c.shot) + ": " + c.texts);
    const testing_support::BmpPixels f = testing_support::ReadBmp24(c.shot);
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 480);
    const uint32_t frame = f.At(c.right, c.top);
    int broken = 0, first = c.right, last = c.left;
    for (int y = c.top; y < c.bottom; ++y) {
      broken += f.At(c.left, y) != frame || f.At(c.right, y) != frame;
      const uint32_t fill = RowFill(f, y, c.left, c.right);
      ASSERT_NE(fill, frame) << "row " << y;
      for (int x = c.left + 1; x < c.right; ++x)
        if (f.At(x, y) != fill) first = std::min(first, x), last = std::max(last, x);
    }
    EXPECT_EQ(broken, 0) << "rows whose frame columns hold another colour";
    EXPECT_LT(last, c.right - 1) << "ink at or next to the right frame";
    EXPECT_GT(first, c.left + 1) << "ink at or next to the left frame";
    // The box is as wide as its longest text: that text's last character cell
    // ends at the frame, so ink must reach into it (the case reads the text).
    EXPECT_GE(last, c.right - 16);
  }
}

}  // namespace
