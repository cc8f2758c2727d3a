// Record files cut short, in whole starts: a project file that ends before a
// count or inside a record stops the start with a box naming it, and a file
// of the player's is named in a box once and kept as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/scene/scene_mgr.h"
#include "app/startup/win_main.h"
#include "foundation/fatal.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteAll;

std::vector<std::string>& g_boxes = testing_support::g_shownBoxes;
int& g_frames = testing_support::g_escapeTitleFrames;

class CutFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    testing_support::StartRecordingBoxes();
    SetSceneFactory(kSceneTitle, testing_support::MakeEscapeTitle);
    builder::cProjectBuilder p;
    p.System().m_strTitle = "Cut Files";
    p.Options();
    p.Write(fs::current_path(), "data");
    builder::WriteDemoMedia(fs::current_path());
    testing_support::WriteNoAskBootData();
  }
  void TearDown() override {
    SetSceneFactory(kSceneTitle, nullptr);
    testing_support::StopRecordingBoxes();
    bQuit = 0;
  }
  static int Run() {
    g_boxes.clear();
    g_frames = 0;
    return testing_support::RunHeadless();
  }
  static bool Reported(const std::string& text) { return ReadAll("Report_Game.txt").find(text) != std::string::npos; }
  static int Shown(const std::string& text) {
    return int(std::count_if(g_boxes.begin(), g_boxes.end(),
                             [&](const std::string& b) { return b.find(text) != std::string::npos; }));
  }
  testing_support::TempDir dir_;
};

// Where each file is cut: right after its version, inside the int32 that
// follows it, and one byte before its end (inside its last record or count).
std::vector<size_t> CutPoints(size_t size) { return {4, 7, size - 1}; }

TEST_F(CutFiles, ACutProjectFileStopsTheStartWithABoxNamingIt) {
  struct Case {
    std::string path;
    const char* told;  // what follows the file's name in the box
  };
  std::vector<Case> cases;
  for (const char* name : {"AnimeSet.dat", "Anime.dat", "Bmp_CharaExc.dat", "SwordType.dat", "Effect.dat",
                           "CharaEffect.dat", "ScrEffect.dat", "Picture.dat", "Sound.dat", "Bgm.dat"})
    cases.push_back({std::string("data/database/") + name, " の読み込みに失敗しました！"});
  cases.push_back({"data/System.dat", " の読み込みに失敗…"});
  cases.push_back({"data/WorldMap.dat", " のロードに失敗！"});
  cases.push_back({"data/CommonPalette.cplt4", " のロードに失敗！"});
  for (const Case& c : cases) {
    const std::string whole = ReadAll(c.path);
    ASSERT_GT(whole.size(), 8u) << c.path;
    for (size_t cut : CutPoints(whole.size())) {
      SCOPED_TRACE(c.path + " cut to " + std::to_string(cut));
      WriteAll(c.path, whole.substr(0, cut));
      EXPECT_EQ(Run(), kExitFailed);
      const std::string told = c.path + c.told;
      EXPECT_EQ(Shown(told), 1) << (g_boxes.empty() ? "(no box)" : g_boxes[0]);
      EXPECT_TRUE(Reported(told));
      EXPECT_EQ(g_frames, 0);
    }
    WriteAll(c.path, whole);
  }
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(g_boxes.empty()) << g_boxes[0];
}

// The player's options and list positions: the game plays on with their
// defaults, the file is named once (the options in a box too: the player's
// settings are lost) and not saved over at the close (which saves the lists'
// positions).
TEST_F(CutFiles, ACutPlayerFileIsNamedOnceAndKept) {
  ASSERT_EQ(Run(), 0);
  const struct {
    const char* path;
    bool box;
  } files[] = {{"user_data/Option.dat", true}, {"user_data/Free.dat", false}, {"user_data/Replay.dat", false}};
  for (const auto& f : files) {
    const std::string whole = ReadAll(f.path);
    ASSERT_GT(whole.size(), 8u) << f.path;
    for (size_t cut : CutPoints(whole.size())) {
      SCOPED_TRACE(std::string(f.path) + " cut to " + std::to_string(cut));
      const std::string damaged = whole.substr(0, cut);
      WriteAll(f.path, damaged);
      EXPECT_EQ(Run(), 0);
      EXPECT_GE(g_frames, 3);
      const std::string told = std::string(f.path) + " が壊れています。";
      EXPECT_EQ(Shown(told), f.box ? 1 : 0);
      EXPECT_EQ(g_boxes.size(), f.box ? 1u : 0u);
      const std::string report = ReadAll("Report_Game.txt");
      EXPECT_EQ(report.find(told), report.rfind(told));
      EXPECT_TRUE(Reported(told + "\r\n"));
      EXPECT_EQ(ReadAll(f.path), damaged);
    }
    WriteAll(f.path, whole);
  }
  // A missing file is no fault: defaults, no box.
  fs::remove("user_data/Free.dat");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(g_boxes.empty()) << g_boxes[0];
  EXPECT_TRUE(fs::exists("user_data/Free.dat"));
}

}  // namespace
