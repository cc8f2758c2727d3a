// The whole program headless on projects the builder writes: start-up, a few
// frames, and shut-down; and the start-up failures with their messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/boot/boot_data.h"
#include "app/ini/system_ini.h"
#include "app/startup/command_line.h"
#include "app/startup/screen_mode.h"
#include "app/startup/start_state.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/win_main.h"
#include "app/startup/instance_guard.h"
#include "foundation/fatal.h"
#include "foundation/question_box.h"
#include "graphics/err_box.h"
#include "platform/audio/audio.h"
#include "platform/audio/midi_synth.h"
#include "platform/core/messages.h"
#include "platform/instance/instance_lock.h"
#include "platform/video/message_box.h"
#include "platform/video/presenter.h"
#include "support/child_of_test.h"
#include "support/fresh_process.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;

std::vector<std::string>& g_boxes = testing_support::g_shownBoxes;
int& g_frames = testing_support::g_escapeTitleFrames;
bool& g_answerYes = testing_support::g_questionAnswer;

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    testing_support::StartRecordingBoxes();
    g_frames = 0;
    SetSceneFactory(kSceneTitle, testing_support::MakeEscapeTitle);
  }
  void TearDown() override {
    SetSceneFactory(kSceneTitle, nullptr);
    testing_support::StopRecordingBoxes();
  }
  // A small project with the demo's bitmaps, sounds and music.
  void WriteProject(builder::cProjectBuilder& p, const std::string& dataFolder = "data") {
    p.System().m_strTitle = "Start Test";
    p.Write(fs::current_path(), dataFolder);
    builder::WriteDemoMedia(fs::current_path());
    WriteBootData();
  }
  // The drawing mode chosen before, without asking again (no dialog headless).
  static void WriteBootData() { testing_support::WriteNoAskBootData(); }
  int Run(std::vector<const char*> args = {}) { return testing_support::RunHeadless(args); }
  bool Has(const std::string& text) const { return testing_support::BoxShown(text); }
  testing_support::TempDir dir_;
};

TEST_F(StartupTest, CleanRunReportsMakesTheFoldersAndSavesThePlayerFiles) {
  builder::cProjectBuilder p;
  WriteProject(p);
  ASSERT_EQ(Run(), 0);
  EXPECT_GE(g_frames, 3);
  std::string report = ReadAll("Report_Game.txt");
  EXPECT_EQ(report.substr(0, report.find("\r\n")), "App : ver 988");
  EXPECT_GT(std::count(report.begin(), report.end(), '\n'), 3);  // the system report follows
  for (const char* folder : {"user_data/story", "user_data/challenge", "user_data/free", "user_data/rpl4",
                             "data/database", "data/stg4/old_ver", "data/work", "data/plt4", "bmp/back",
                             "bmp/chara_sp", "bmp/effect", "bmp/picture", "bmp/sword", "bmp/convert", "bmp/plt",
                             "bmp/hbt", "wave", "bgm"})
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
  EXPECT_TRUE(fs::exists("user_data/Replay.dat"));
  EXPECT_TRUE(fs::exists("user_data/Free.dat"));
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
  EXPECT_EQ(plat::InstanceLockHolder(kInstanceLockFile), 0);
  EXPECT_FALSE(fs::exists(kInstanceLockFile));  // the lock's file goes with the lock
}

// The exit code of the program's process: 0 after a run, 1 when the start
// failed, whatever made it fail (the boxes are the tests above).
TEST_F(StartupTest, FailedStartsEndTheProcessWithExitCodeOne) {
  if (testing_support::RanInFreshProcess()) return;  // each case forks a copy of a process without threads
  struct Case {
    const char* name;
    void (*spoil)();
    int code;
  } const cases[] = {
      {"a clean run", [] {}, 0},
      {"no report", [] { fs::create_directory("Report_Game.txt"); }, kExitFailed},
      {"data declined", [] { fs::rename("data", "default"); }, kExitFailed},
      {"a refused project file",
       [] { testing_support::WriteAll("data/System.dat", ReadAll("data/System.dat").substr(0, 7)); }, kExitFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir caseDir;
    caseDir.ChangeInto();
    builder::cProjectBuilder p;
    WriteProject(p);
    c.spoil();
    const pid_t child = testing_support::ForkGameChildOfTest();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(Run());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), c.code);
  }
}

TEST_F(StartupTest, DataFolderIsMadeFromDefaultOnlyAfterYes) {
  builder::cProjectBuilder p;
  WriteProject(p, "default");
  EXPECT_EQ(Run(), kExitFailed);  // declined
  EXPECT_FALSE(fs::exists("data/System.dat"));
  EXPECT_TRUE(Has("「data」フォルダの作成に失敗…"));
  EXPECT_FALSE(fs::exists("user_data/Free.dat"));

  g_boxes.clear();
  g_answerYes = true;
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(fs::exists("data/System.dat"));
  EXPECT_GE(g_frames, 3);
  EXPECT_TRUE(fs::exists("user_data/Free.dat"));
}

// data\ or default\ may be a link to the project's folder.
TEST_F(StartupTest, LinkedDataOrDefaultFolderStarts) {
  builder::cProjectBuilder p;
  WriteProject(p, "store");
  fs::create_directory_symlink("store", "data");
  ASSERT_EQ(Run(), 0);
  EXPECT_GE(g_frames, 3);
  EXPECT_FALSE(Has("「data」フォルダの作成に失敗…"));
  EXPECT_TRUE(fs::exists("user_data/Free.dat"));

  fs::remove("data");
  fs::create_directory_symlink("store", "default");
  g_boxes.clear();
  g_frames = 0;
  g_answerYes = true;
  ASSERT_EQ(Run(), 0);
  EXPECT_GE(g_frames, 3);
  EXPECT_FALSE(Has("「data」フォルダの作成に失敗…"));
  EXPECT_TRUE(fs::is_directory("data/database"));
  EXPECT_FALSE(fs::is_symlink("data"));
}

// A database file missing or of a newer version ends the start with its
// message, and the player's files are not written.
TEST_F(StartupTest, UnreadableProjectFilesEndTheStartWithoutSaving) {
  struct Case {
    const char* file;
    bool newer;
    const char* message;
  } cases[] = {{nullptr, false, "データベースの読み込みに失敗…"},
               {nullptr, true, "データベースの読み込みに失敗…"},
               {"data/System.dat", false, "data/System.dat の読み込みに失敗…"},
               {"data/WorldMap.dat", false, "data/WorldMap.dat のロードに失敗！"},
               {"data/CommonPalette.cplt4", false, "data/CommonPalette.cplt4 のロードに失敗！"}};
  for (const Case& c : cases) {
    testing_support::TempDir caseDir;  // a fresh folder: nothing of the last case is remembered
    caseDir.ChangeInto();
    g_boxes.clear();
    g_frames = 0;
    builder::cProjectBuilder p;
    WriteProject(p);
    fs::path target = c.file ? fs::path(c.file) : *fs::directory_iterator("data/database");
    if (c.newer) {
      std::string bytes = ReadAll(target);
      bytes[0] = char(0xE8), bytes[1] = char(0x03);  // version 1000
      testing_support::WriteAll(target, bytes);
    } else {
      fs::remove(target);
    }
    EXPECT_EQ(Run(), kExitFailed) << target;
    EXPECT_TRUE(Has(c.message)) << target;
    EXPECT_EQ(g_frames, 0) << target;
    EXPECT_FALSE(fs::exists("user_data/Free.dat")) << target;
    EXPECT_FALSE(fs::exists("user_data/Replay.dat")) << target;
  }
}

// Files of 4 KB of zeros read as files of version 0 with empty lists, as old
// files may need, and the game starts; what is left over at the end of each
// is told in the report, one line per file. A whole project leaves nothing over.
TEST_F(StartupTest, BytesLeftOverAtTheEndOfAFileAreReported) {
  builder::cProjectBuilder p;
  WriteProject(p);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ReadAll("Report_Game.txt").find("バイトは読まれませんでした"), std::string::npos);

  const char* zeroed[] = {"data/database/AnimeSet.dat", "data/CommonPalette.cplt4", "data/WorldMap.dat"};
  for (const char* file : zeroed) testing_support::WriteAll(file, std::string(4096, '\0'));
  g_frames = 0;
  ASSERT_EQ(Run(), 0);
  EXPECT_GE(g_frames, 3);  // the title ran
  const std::string report = ReadAll("Report_Game.txt");
  // Read: the version, then for the database file its record count (8 bytes);
  // for the palette its two empty body counts and three list counts (24);
  // for the world map its two body counts, the chip and cell counts and the
  // entry and area counts (28).
  for (const char* line : {"data/database/AnimeSet.dat の末尾の 4088 バイトは読まれませんでした。\r\n",
                           "data/CommonPalette.cplt4 の末尾の 4072 バイトは読まれませんでした。\r\n",
                           "data/WorldMap.dat の末尾の 4068 バイトは読まれませんでした。\r\n"}) {
    const size_t at = report.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    EXPECT_EQ(report.find(line, at + 1), std::string::npos) << line;  // once
  }
}

// The start only checks the soundfont's header: it reads no soundfont (the
// synthesizer reads it for the first MIDI it plays on a real device), and a
// missing one is still told in the report at start-up.
TEST_F(StartupTest, TheStartChecksTheSoundFontWithoutReadingIt) {
  if (testing_support::RanInFreshProcess()) return;  // no synthesizer made before
  builder::cProjectBuilder p;
  WriteProject(p);
  const std::string missing = (fs::current_path() / "none.sf2").string();
  for (bool found : {true, false}) {
    const pid_t child = testing_support::ForkGameChildOfTest();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (!found) plat::SetSoundFontPath(missing, false);
      if (Run() != 0) ::_exit(2);
      if (plat::MidiSoundFontLoads() != 0) ::_exit(3);
      const bool told = ReadAll("Report_Game.txt").find(
                            "Music : MIDI synthesizer: no General MIDI soundfont found") != std::string::npos;
      if (!found && !told) ::_exit(4);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "found " << found << " (2: the start failed; 3: a soundfont was read; 4: not told)";
  }
}

TEST_F(StartupTest, SystemIniWithoutExitLineGivesItsMessageAndTheDefaults) {
  builder::cProjectBuilder p;
  WriteProject(p);
  testing_support::WriteAll("System.ini", "ShowFps=0\nWindowMode=1\n");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Has("System.ini の読み込みに失敗しました！"));
  EXPECT_EQ(g_SysIni.m_nShowFps, 1);  // the defaults, not the lines read
  EXPECT_EQ(g_SysIni.m_nWindowMode, 0);
  EXPECT_GE(g_frames, 3);  // the start went on
}

TEST_F(StartupTest, RefusedScreenModeEndsTheStart) {
  builder::cProjectBuilder p;
  WriteProject(p);
  testing_support::WriteAll("System.ini", "Direct3D=1\nWindowMode=1\nBpp=8\nExit\n");
  EXPECT_EQ(Run(), kExitFailed);
  EXPECT_TRUE(Has("画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！"));
  EXPECT_EQ(g_frames, 0);
  EXPECT_FALSE(fs::exists("user_data/Free.dat"));
}

// Window.dat with a place and a size as far out as the numbers go (written
// by another program, or damaged): the start places the window on the
// desktop in a window of either mode and plays. Built with the sanitizers,
// an overflow on the way ends the test program.
TEST_F(StartupTest, AStoredPlaceAtTheEndsOfTheNumbersStillStarts) {
  builder::cProjectBuilder p;
  WriteProject(p);
  constexpr int kMin = INT32_MIN, kMax = INT32_MAX;
  const struct {
    int x, y, width, height;
  } places[] = {
      {kMin, kMin, 640, 480}, {kMax, kMax, 640, 480},   {kMax, kMin, kMax, kMax},
      {0, 0, kMax, kMax},     {100, 100, kMax - 100, kMin}, {kMin, kMax, kMin, kMin},
  };
  for (const char* mode : {"1", "2"}) {
    for (const auto& place : places) {
      SCOPED_TRACE(std::string("WindowMode=") + mode + " at " + std::to_string(place.x) + "," +
                   std::to_string(place.y) + " " + std::to_string(place.width) + "x" + std::to_string(place.height));
      testing_support::WriteAll("System.ini", std::string("Direct3D=1\nWindowMode=") + mode + "\nExit\n");
      testing_support::WriteWindowDat(place.x, place.y, place.width, place.height);
      g_frames = 0;
      EXPECT_EQ(Run(), 0);
      EXPECT_GE(g_frames, 3);
      EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
    }
  }
}

TEST_F(StartupTest, SecondCopyAsksAndLeavesTheFirstAloneOnNo) {
  builder::cProjectBuilder p;
  WriteProject(p);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t first = ::fork();
  if (first == 0) {
    plat::InstanceLock lock;
    char ok = lock.Acquire(kInstanceLockFile) == plat::InstanceLockResult::kAcquired ? 'y' : 'n';
    if (::write(fds[1], &ok, 1) != 1) ::_exit(3);
    ::sleep(20);  // ended by the test
    ::_exit(0);
  }
  char ready = 0;
  ASSERT_EQ(::read(fds[0], &ready, 1), 1);
  ASSERT_EQ(ready, 'y');
  const std::string firstReport = "App : ver 988\r\nthe first copy's lines\r\n";
  testing_support::WriteAll("Report_Game.txt", firstReport);
  EXPECT_EQ(Run(), kExitFailed);
  EXPECT_TRUE(Has("既に起動しています。"));
  EXPECT_EQ(g_frames, 0);
  EXPECT_EQ(ReadAll("Report_Game.txt"), firstReport);   // the running copy's report is left alone
  EXPECT_EQ(plat::InstanceLockHolder(kInstanceLockFile), first);  // untouched
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(CommandLine, EditorSwitchAndStageFile) {
  std::string tooLong(260, 'a');
  struct Case {
    std::vector<const char*> args;
    int editor;
    std::string file;
  } cases[] = {
      {{"game"}, 0, ""},
      {{"game", "stage.stg4"}, 0, ""},
      {{"game", "-editor"}, 1, ""},
      {{"game", "-editor", "\"data\\stg4\\My Stage.stg4\""}, 1, "data\\stg4\\My Stage.stg4"},
      {{"game", "-editor", tooLong.c_str()}, 1, ""},
  };
  for (const Case& c : cases) {
    CommandLine line = ParseCommandLine(static_cast<int>(c.args.size()), c.args.data());
    EXPECT_EQ(line.bEditorStart, c.editor);
    EXPECT_EQ(line.strStageFile, c.file);
  }
}

TEST(ScreenMode, ChoiceAndRefusal) {
  const char* kWindowText = "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！";
  const char* kOtherText = "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！";
  struct Case {
    ScreenModeInput in;
    int window, vsync, bpp;
    const char* refusal;
  } cases[] = {
      // Direct3D in a window: the desktop's depth; VSync 2 becomes 1.
      {{1, 1, 2, 0, 32, 0, 0, 0, true}, 1, 1, 32, nullptr},
      // A 24-bit desktop cannot be matched.
      {{1, 1, 1, 0, 24, 0, 0, 0, true}, 1, 1, 24, kOtherText},
      // 16 bits asked in a 32-bit window.
      {{1, 1, 1, 16, 32, 0, 0, 0, true}, 1, 1, 16, kWindowText},
      // 8 bits: never with Direct3D.
      {{1, 0, 1, 8, 32, 0, 0, 0, true}, 0, 1, 8, kOtherText},
      // DirectDraw full screen: 8 bits from the project, refused with an RGB transparent colour (it becomes 32).
      {{0, 0, 2, 0, 32, 0, 2, 0, true}, 0, 0, 8, nullptr},
      {{0, 0, 2, 0, 32, 0, 2, 1, false}, 0, 1, 32, nullptr},
      // DirectDraw in a window: no VSync.
      {{0, 1, 1, 0, 16, 0, 0, 0, true}, 1, 0, 16, nullptr},
      // Direct3D full screen 16 bits by the project's choice.
      {{1, 0, 0, 0, 32, 1, 0, 0, true}, 0, 0, 16, nullptr},
  };
  for (const Case& c : cases) {
    ScreenMode mode = ChooseScreenMode(c.in);
    EXPECT_EQ(mode.bWindowMode, c.window);
    EXPECT_EQ(mode.nVSync, c.vsync);
    EXPECT_EQ(mode.nBpp, c.bpp);
    const char* refusal = ScreenModeRefusal(mode, c.in);
    EXPECT_STREQ(refusal, c.refusal);
  }
}

}  // namespace
