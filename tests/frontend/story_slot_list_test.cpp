// The story's slot list in the whole demo, headless: a slot whose file is cut
// short is listed as damaged (not with a date), and choosing it is refused
// with the refusal sound and a report line naming the file and why (a box
// too, headless on the error output).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/headless/headless_run.h"
#include "foundation/fatal.h"
#include "frontend/front_services.h"
#include "objects/world/object_services.h"
#include "project/save_data.h"
#include "stage/headless_play.h"
#include "stage/stage_services.h"
#include "support/bmp_fixture.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/whole_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;

// The list's rows: at (160, 160), 16 pixels high; the time (or the label) from x 224.
constexpr int kListX = 160 + 64, kListY = 160, kRowHeight = 16, kTextWidth = 240;

class StorySlotListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    testing_support::WriteDemoPlayFolder();
    testing_support::WriteNoAskBootData();
    // Slot 1 saved whole, slot 2 a copy cut to half its size, slot 3 empty.
    fs::create_directories("user_data/story");
    cSaveData saved;
    saved.ResetProgress(0);
    bQuit = 0;
    ASSERT_EQ(saved.SaveSlot(0), 1);
    const std::string whole = ReadAll("user_data/story/Story01.dat");
    WriteAll("user_data/story/Story02.dat", whole.substr(0, whole.size() / 2));
  }
  void TearDown() override {
    ResetForAnotherRun();
    testing_support::StopRecordingBoxes();
    testing_support::UseTestBackends();
  }
  // The title's second entry opens the list; its frame is written, then the
  // second slot is chosen.
  static int Run() {
    ResetForAnotherRun();
    InstallObjectServices();
    InstallStageServices();
    InstallFrontEndServices();
    WriteAll("script.txt",
             "wait scene title\n"
             "press DOWN\n"
             "press Z\n"
             "wait frames 20\n"
             "shot slots.bmp\n"
             "press DOWN\n"
             "press Z\n"
             "wait frames 10\n");
    HeadlessRun run;
    run.bOn = true;
    run.strScript = "script.txt";
    run.nFrames = 2000;
    return RunHeadlessGame(run);
  }
  // The pixels of a row's text.
  static std::vector<uint32_t> RowText(const testing_support::BmpPixels& frame, int row) {
    std::vector<uint32_t> out;
    for (int y = kListY + row * kRowHeight; y < kListY + row * kRowHeight + kRowHeight - 1; ++y)
      for (int x = kListX; x < kListX + kTextWidth; ++x) out.push_back(frame.At(x, y));
    return out;
  }
  static void SetEnglish(int on) {
    std::string ini = ReadAll("System.ini");
    const size_t at = ini.find("English=");
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, ini.find('\n', at) - at, "English=" + std::to_string(on));
    WriteAll("System.ini", ini);
  }
  testing_support::TempDir dir_;
};

TEST_F(StorySlotListTest, ACutShortSlotIsListedDamagedAndRefusedWithAReportLine) {
  const std::string before = ReadAll("user_data/story/Story02.dat");
  ASSERT_EQ(Run(), 0);
  const testing_support::BmpPixels japanese = testing_support::ReadBmp24("slots.bmp");
  ASSERT_EQ(japanese.width, 640);
  const std::string report = ReadAll("Report_Game.txt");
  EXPECT_NE(report.find("user_data/story/Story02.dat が壊れています。\r\nこのスロットのストーリーは続けられません。"),
            std::string::npos)
      << report;
  EXPECT_EQ(ReadAll("user_data/story/Story02.dat"), before);  // refused, not overwritten

  SetEnglish(1);
  ASSERT_EQ(Run(), 0);
  const testing_support::BmpPixels english = testing_support::ReadBmp24("slots.bmp");
  ASSERT_EQ(english.width, 640);
  // The whole slot shows its time in both languages; the damaged one a label
  // of its own in each, neither the time nor blank.
  EXPECT_EQ(RowText(japanese, 0), RowText(english, 0));
  EXPECT_NE(RowText(japanese, 1), RowText(japanese, 0));
  EXPECT_NE(RowText(japanese, 1), RowText(japanese, 2));
  EXPECT_NE(RowText(english, 1), RowText(english, 2));
  EXPECT_NE(RowText(japanese, 1), RowText(english, 1));
}

}  // namespace
