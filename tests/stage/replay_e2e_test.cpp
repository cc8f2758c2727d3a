// A whole play replays identically: the stage is played headless in free mode
// with scripted keys to its clear (the second answer of the message chosen),
// the automatic save leaves one replay file, and a second run of the program
// (in this process, its state reset as at start) plays that file back with the
// same digest, frame for frame. A copy of the file with one button word changed
// plays differently from that word's first frame on, never before.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/headless_run.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "platform/files/file_faults.h"
#include "platform/input/keyboard.h"
#include "platform/video/pixel_work.h"
#include "platform/video/presenter.h"
#include "project/save_data.h"
#include "project/stage_globals.h"
#include "replay_fixture.h"
#include "stage/headless_play.h"
#include "stage/replay.h"
#include "stage/replay_file.h"
#include "stage/replay_save.h"
#include "stage/stage_services.h"
#include "support/digest_text.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/text_parts.h"
#include "tools/builder/demo/replay_stage.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Lines;
using testing_support::PlayFrames;

// The play-frame number a digest line starts with.
int FrameOf(const std::string& line) { return std::atoi(line.c_str()); }

class ReplayEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    builder::WriteReplayProject(fs::current_path());
  }
  void TearDown() override {
    plat::ClearFileFaults();
    Reset();
    testing_support::UseTestBackends();
  }
  static void Reset() { ResetForAnotherRun(); }
  // A play is cut off at 3000 frames should the keys not reach the clear; a
  // playback has no limit: it ends with its key log.
  static int Run(HeadlessRun run) {
    Reset();
    InstallStageServices();
    run.bOn = true;
    run.bDigestText = true;
    if (run.strReplay.empty()) run.nFrames = 3000;
    return RunHeadlessGame(run);
  }
  static std::vector<std::string> Replays() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator("user_data/rpl4")) out.push_back(e.path().filename().string());
    return out;
  }
  // Run 1: the stage played with the key script in free mode; its digest.
  static std::vector<std::string> Play() {
    testing_support::WriteAll("keys.txt", builder::ReplayPlayKeys());
    HeadlessRun play;
    play.strKeys = "keys.txt";
    play.strStage = builder::kReplayStageFile;
    play.strDigest = "played.txt";
    EXPECT_EQ(Run(play), 0);
    return PlayFrames(Lines(testing_support::ReadAll("played.txt")));
  }
  static std::vector<std::string> PlayBack(const std::string& file, const std::string& digest) {
    HeadlessRun back;
    back.strReplay = file;
    back.strDigest = digest;
    EXPECT_EQ(Run(back), 0);
    return PlayFrames(Lines(testing_support::ReadAll(digest)));
  }
  // The value of the sign's answer the line shows (0 before the question).
  static int ChoiceShown(const std::string& line) {
    const std::string field = " sv" + std::to_string(builder::kReplayChoiceVar) + "=";
    const size_t at = line.find(field);
    return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + field.size());
  }
  testing_support::TempDir dir_;
};

TEST_F(ReplayEndToEndTest, AClearedPlayReplaysFrameForFrame) {
  const std::vector<std::string> played = Play();
  const std::vector<std::string> replays = Replays();
  ASSERT_EQ(replays.size(), 1u);
  EXPECT_NE(replays[0].find("_Replay_CLEAR_.rpl4_988"), std::string::npos) << replays[0];
  ASSERT_GT(played.size(), 300u);
  // The second answer (value 2) was taken, and it was the sign's only question.
  EXPECT_EQ(ChoiceShown(played.back()), 2);
  EXPECT_TRUE(std::none_of(played.begin(), played.end(), [](const std::string& l) { return ChoiceShown(l) == 1; }));

  // The player's files a playback saves unchanged at its close stay the files they were.
  auto inodes = [] {
    std::vector<ino_t> out;
    for (const char* name : {"user_data/Free.dat", "user_data/Replay.dat"}) {
      struct stat st {};
      out.push_back(::stat(name, &st) == 0 ? st.st_ino : ino_t(0));
    }
    return out;
  };
  const std::vector<ino_t> before = inodes();
  EXPECT_EQ(std::count(before.begin(), before.end(), ino_t(0)), 0);
  const std::vector<std::string> replayed = PlayBack("user_data\\rpl4\\" + replays[0], "replayed.txt");
  for (size_t i = 0; i < std::min(played.size(), replayed.size()); ++i) ASSERT_EQ(replayed[i], played[i]) << "frame " << i;
  EXPECT_EQ(replayed.size(), played.size());
  EXPECT_EQ(ChoiceShown(replayed.back()), 2);
  EXPECT_EQ(Replays().size(), 1u);  // playback saves nothing
  EXPECT_EQ(inodes(), before);
}

// Every frame presented in the stage has its digest line, once and in order,
// the frames the message wait presents on its own thread among them: the
// game thread hands the frames over to that thread and takes them back
// without losing or repeating one, in the play and in its playback.
TEST_F(ReplayEndToEndTest, EveryFrameOfThePlayAndOfItsMessageWaitIsDigestedOnceInOrder) {
  auto check = [](const std::string& digest) {
    SCOPED_TRACE(digest);
    const std::vector<std::string> lines = Lines(testing_support::ReadAll(digest));
    uint32_t expected = 0;
    int waits = 0, backToPlay = 0;
    bool inWait = false;
    for (const std::string& line : lines) {
      const size_t at = line.find(" presented=");
      if (at == std::string::npos) continue;  // the line on leaving the stage
      const uint32_t presented = uint32_t(std::strtoul(line.c_str() + at + 11, nullptr, 10));
      if (expected == 0) expected = presented;
      ASSERT_EQ(presented, expected) << line;
      ++expected;
      const bool wait = line.find(" state=wait ") != std::string::npos;
      waits += wait;
      if (inWait && !wait) ++backToPlay;
      inWait = wait;
    }
    EXPECT_GT(expected, 300u);
    EXPECT_GT(waits, 30);  // the sign's message and its question
    EXPECT_GE(backToPlay, 1);
  };
  Play();
  check("played.txt");
  const std::vector<std::string> replays = Replays();
  ASSERT_EQ(replays.size(), 1u);
  PlayBack("user_data\\rpl4\\" + replays[0], "replayed.txt");
  check("replayed.txt");
}

TEST_F(ReplayEndToEndTest, AChangedButtonWordDivergesFromItsFirstFrameOnNotBefore) {
  const std::vector<std::string> played = Play();
  const std::vector<std::string> replays = Replays();
  ASSERT_EQ(replays.size(), 1u);
  const std::string file = "user_data/rpl4/" + replays[0];

  // The recorded key log, and its stored form written out by hand; it must
  // stand in the file exactly once.
  cReplay log;
  cSaveData progress;
  ASSERT_EQ(LoadReplayFile(log, "user_data\\rpl4\\" + replays[0], g_PlayStage, g_SpareStage, progress), 1);
  replay_test::LogBytes bytes;
  bytes.seed = log.m_nSeed;
  bytes.cleared = log.m_nCleared;
  bytes.dirWords.assign(log.m_vDirWords.begin(), log.m_vDirWords.end());
  bytes.buttonWords.assign(log.m_vButtonWords.begin(), log.m_vButtonWords.end());
  bytes.choices.assign(log.m_vChoices.begin(), log.m_vChoices.end());
  bytes.dirRuns.assign(log.m_vDirRuns.begin(), log.m_vDirRuns.end());
  bytes.buttonRuns.assign(log.m_vButtonRuns.begin(), log.m_vButtonRuns.end());
  EXPECT_EQ(bytes.choices, std::vector<int32_t>{1});  // the second row of the question
  std::string stored = testing_support::ReadAll(file);
  const std::string oldLog = bytes.Build(988);
  const size_t at = stored.find(oldLog);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(stored.find(oldLog, at + 1), std::string::npos);

  // X pressed or let go through the first button run that starts after frame
  // 400 (past the question); runs and totals stay. That run is first read on
  // the play frame after the frames of the runs before it.
  size_t run = 0;
  int firstFrame = 1;
  while (run < bytes.buttonRuns.size() && firstFrame <= 400) firstFrame += bytes.buttonRuns[run++];
  ASSERT_LT(run, bytes.buttonRuns.size());
  ASSERT_LT(firstFrame, FrameOf(played.back()));
  bytes.buttonWords[run] ^= 2;
  stored.replace(at, oldLog.size(), bytes.Build(988));
  testing_support::WriteAll("user_data/rpl4/changed.rpl4_988", stored);

  const std::vector<std::string> changed = PlayBack("user_data\\rpl4\\changed.rpl4_988", "changed.txt");
  size_t differ = 0;
  while (differ < std::min(played.size(), changed.size()) && played[differ] == changed[differ]) ++differ;
  ASSERT_LT(differ, std::min(played.size(), changed.size())) << "the changed log played the same";
  EXPECT_GE(FrameOf(changed[differ]), firstFrame) << changed[differ];
  EXPECT_EQ(FrameOf(played[differ]), FrameOf(changed[differ]));
}

// The verification switch: a playback whose video layer skips its pixel work
// gives the drawn playback's digest line for line, on either back end, and
// leaves its presented frames unconverted (a drawn one's shot shows the
// stage). A drawn playback without a shot step does not convert its frames
// either: nothing looks at them.
TEST_F(ReplayEndToEndTest, APlaybackWithoutPixelsGivesTheDrawnDigest) {
  const std::string ini = testing_support::ReadAll("System.ini");
  for (const char* d3d : {"1", "0"}) {
    SCOPED_TRACE(std::string("Direct3D ") + d3d);
    std::string mode;
    int set = 0;
    std::istringstream in(ini);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("Direct3D=", 0) == 0) line = std::string("Direct3D=") + d3d, ++set;
      if (line.rfind("Bpp=", 0) == 0) line = "Bpp=32", ++set;
      mode += line + "\n";
    }
    ASSERT_EQ(set, 2) << ini;
    testing_support::WriteAll("System.ini", mode);
    fs::remove_all("user_data/rpl4");
    Play();
    const std::vector<std::string> replays = Replays();
    ASSERT_EQ(replays.size(), 1u);
    const std::string file = "user_data\\rpl4\\" + replays[0];
    auto lastFrameDrawn = [] {
      auto presenter = std::dynamic_pointer_cast<plat::NullPresenter>(plat::CurrentPresenter());
      const plat::Frame frame = presenter ? presenter->LastFrame() : plat::Frame{};
      return frame.width > 0 && std::any_of(frame.pixels.begin(), frame.pixels.end(), [](uint32_t p) { return p != 0; });
    };
    // The shot's pixels (past the 54 bytes of its BMP header) are not all black.
    auto shotDrawn = [] {
      const std::string bmp = testing_support::ReadAll("frame.bmp");
      return bmp.size() > 54 && std::any_of(bmp.begin() + 54, bmp.end(), [](char c) { return c != 0; });
    };
    const std::vector<std::string> drawn = PlayBack(file, "drawn.txt");
    EXPECT_FALSE(lastFrameDrawn());
    HeadlessRun back;
    back.strReplay = file;
    back.strDigest = "undrawn.txt";
    back.bNoPixels = true;
    EXPECT_EQ(Run(back), 0);
    EXPECT_FALSE(lastFrameDrawn());
    EXPECT_FALSE(plat::PixelWorkSkipped());  // off again after the run
    testing_support::WriteAll("shot.txt", "wait frames 400\nshot frame.bmp\n");
    for (bool noPixels : {false, true}) {
      HeadlessRun shot;
      shot.strReplay = file;
      shot.strScript = "shot.txt";
      shot.bNoPixels = noPixels;
      fs::remove("frame.bmp");
      EXPECT_EQ(Run(shot), 0);
      EXPECT_EQ(shotDrawn(), !noPixels) << "without pixels " << noPixels;
    }
    // Every line alike, the message wait's frames and the presented-frame
    // numbers too: drawing changes nothing of the play but the pixels.
    const std::vector<std::string> drawnLines = Lines(testing_support::ReadAll("drawn.txt"));
    const std::vector<std::string> undrawn = Lines(testing_support::ReadAll("undrawn.txt"));
    ASSERT_GT(drawn.size(), 300u);
    ASSERT_EQ(undrawn.size(), drawnLines.size());
    for (size_t i = 0; i < drawnLines.size(); ++i) ASSERT_EQ(undrawn[i], drawnLines[i]) << "line " << i;
  }
}

// The automatic save at the clear cannot write into the replay folder: the
// failure is told in the report, play goes on to the stage's end, and the
// program closes in order, writing Free.dat and Replay.dat as always.
TEST_F(ReplayEndToEndTest, AFailedAutomaticSaveIsToldAndThePlayerFilesAreStillWritten) {
  fs::create_directories("user_data/rpl4");
  fs::remove("user_data/Free.dat");
  fs::remove("user_data/Replay.dat");
  plat::FileFaults faults;
  faults.failCreateIn = "user_data\\rpl4";
  plat::SetFileFaults(faults);
  const std::vector<std::string> played = Play();
  plat::ClearFileFaults();
  ASSERT_GT(played.size(), 300u);
  EXPECT_EQ(ChoiceShown(played.back()), 2);
  EXPECT_TRUE(Replays().empty());

  const std::vector<std::string> report = Lines(testing_support::ReadAll("Report_Game.txt"));
  // The path told is the full one: the project folder's, then the replay folder.
  const std::string head = "リプレイファイル " + fs::current_path().string();
  const auto told = std::find_if(report.begin(), report.end(), [&](const std::string& line) {
    const size_t at = line.find(head);
    return at != std::string::npos && line.find("rpl4", at) != std::string::npos &&
           line.find("_Replay_CLEAR_.rpl4_988 の保存に失敗しました！", at) != std::string::npos;
  });
  EXPECT_NE(told, report.end()) << testing_support::ReadAll("Report_Game.txt");
  EXPECT_TRUE(fs::is_regular_file("user_data/Free.dat"));
  EXPECT_TRUE(fs::is_regular_file("user_data/Replay.dat"));
}

// A stage file copied in a replay's place is no replay: played back, it is
// refused with the load failure (on the error output and in the report), no
// frame is played, and the run ends with the code of a run that failed.
// Bytes after a replay's last part do not stop it from playing, frame for
// frame as it was played; the report names the file and how many were left.
TEST_F(ReplayEndToEndTest, BytesLeftAfterAReplayArePlayedPastAndReported) {
  const std::vector<std::string> played = Play();
  const std::vector<std::string> replays = Replays();
  ASSERT_EQ(replays.size(), 1u);
  const std::string file = "user_data/rpl4/" + replays[0];
  testing_support::WriteAll(file, testing_support::ReadAll(file) + std::string(24, '\0'));
  const std::vector<std::string> replayed = PlayBack("user_data\\rpl4\\" + replays[0], "replayed.txt");
  EXPECT_EQ(replayed, played);
  const std::string line = file + " の末尾の 24 バイトは読まれませんでした。";
  EXPECT_NE(testing_support::ReadAll("Report_Game.txt").find(line), std::string::npos);
}

TEST_F(ReplayEndToEndTest, AStageFileInAReplaysPlaceIsRefused) {
  fs::create_directories("user_data/rpl4");
  for (const auto& e : fs::directory_iterator("data/stg4"))  // the project's one stage file
    if (e.is_regular_file()) fs::copy_file(e.path(), "user_data/rpl4/Copied.rpl4_988");
  ASSERT_TRUE(fs::exists("user_data/rpl4/Copied.rpl4_988"));
  Reset();
  InstallStageServices();
  HeadlessRun back;
  back.bOn = true;
  back.strReplay = "user_data\\rpl4\\Copied.rpl4_988";
  back.strDigest = "refused.txt";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunHeadlessGame(back), 1);
  const std::string told = ::testing::internal::GetCapturedStderr();
  const std::string message = "user_data/rpl4/Copied.rpl4_988 が壊れています。";
  EXPECT_NE(told.find(testing_support::AsErrorOutput(message)), std::string::npos) << told;
  EXPECT_NE(testing_support::ReadAll("Report_Game.txt").find(message), std::string::npos);
  EXPECT_EQ(testing_support::ReadAll("refused.txt"), "");
}

}  // namespace
