// The whole program in a real SDL window (under Xvfb): the window takes the
// focus, frames reach the window, and Escape pressed on the keyboard or a
// termination signal closes the program in order.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/boot/boot_data.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/win_main.h"
#include "foundation/fatal.h"
#include "foundation/question_box.h"
#include "platform/audio/audio.h"
#include "platform/core/messages.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/dialog/dialog_template.h"
#include "platform/dialog/dialog.h"
#include "platform/files/file_faults.h"
#include "platform/video/message_box.h"
#include "platform/setup/backends.h"
#include "platform/window/main_window.h"
#include "platform/video/presenter.h"
#include "support/child_of_test.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/wall_clock.h"
#include "app/program/program_objects.h"
#include "frontend/front_services.h"
#include "objects/world/object_services.h"
#include "platform/audio/midi_synth.h"
#include "stage/stage_services.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

int g_frames = 0;
int g_presentedAtEscape = 0;
std::string g_titleAtEscape;  // the SDL window's title, UTF-8
plat::BackendState g_backendsAtEscape;
std::atomic<bool> g_done{false};

// The title of the test: on its third frame the player presses Escape.
class cEscapeKeyScene : public cScene {
public:
  void Run() override {
    if (++g_frames != 3)
      return;
    g_presentedAtEscape = plat::CurrentPresenter()->PresentedCount();
    if (const char* title = SDL_GetWindowTitle(plat::GetMainSdlWindow())) g_titleAtEscape = title;
    g_backendsAtEscape = plat::CurrentBackends();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
  }
};
cScene *MakeEscapeKeyScene(iStageLink **) { return new cEscapeKeyScene; }

// A title that runs until the program is told to end.
class cIdleScene : public cScene {
public:
  void Run() override {
    if (++g_frames == 3)
      testing_support::WriteAll("running", "");
  }
};
cScene *MakeIdleScene(iStageLink **) { return new cIdleScene; }

class StartupWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY"))
      GTEST_SKIP() << "no display";
    dir_.ChangeInto();
    g_frames = 0;
    builder::cProjectBuilder p;
    p.System().m_strTitle = "窓のテスト";
    p.Write(fs::current_path(), "data");
    builder::WriteDemoMedia(fs::current_path());
    fs::create_directories("user_data");
    cBootData boot;
    boot.m_nDrawMode = 1;
    boot.m_bNoAsk = 1;
    ASSERT_EQ(boot.SaveFile(kBootDataFile), 1);
  }
public:
  static int RunInWindow(bool boxes = false, const char* audioDriver = "dummy") {
    // The game's own back ends, with SDL's dummy sound driver for the device (or the one given).
    setenv("SDL_AUDIODRIVER", audioDriver, 1);
    const char *args[] = {"game"};
    AppOptions options;
    options.headless = false;
    options.installBoxes = boxes;
    return AppMain(1, args, options);
  }

 protected:
  testing_support::TempDir dir_;
};

// Other tests' windows on the same display may take the focus and leave none
// behind when they close: like a player clicking the window, the watchdog gives
// it back while the program is inactive, and ends the run if nothing helps.
int RunInWindowWithWatchdog(bool boxes = false, const char* audioDriver = "dummy") {
  g_done = false;
  std::thread watchdog([] {
    const double start = testing_support::WallSeconds();
    double shown = start - 1;  // when the window was last shown again
    while (!g_done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      plat::HWND window = hMainWnd;
      if (g_done || !window || bAppActive) continue;
      const double now = testing_support::WallSeconds();
      if (now - shown >= 1) {
        shown = now;
        plat::RunOnWindowThread([](void* w) { plat::ShowWindow(plat::HWND(w), plat::SW_SHOW); }, window);
      }
      if (now - start > 60) plat::PostMessage(window, plat::WM_CLOSE, 0, 0);
    }
  });
  const int code = StartupWindowTest::RunInWindow(boxes, audioDriver);
  g_done = true;
  watchdog.join();
  return code;
}

// Ends the child for good (when the test stops early) and returns its wait status.
int EndChild(pid_t child, bool* ended) {
  int status = 0;
  *ended = testing_support::WaitForChildEnd(child, 30, &status);  // an orderly close on a loaded machine
  if (!*ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  return status;
}

// Both runs in one test, one after the other: two game windows on one display
// would take the focus from each other.
//
// First SIGTERM reaches a running copy (a child process) and closes it in
// order: the player's files are saved, the exit code is 0. Then Escape pressed on the keyboard of a copy in
// this process closes it in order.
TEST_F(StartupWindowTest, TerminationSignalAndEscapeCloseInOrder) {
  pid_t child = testing_support::ForkGameChildOfTest();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetSceneFactory(kSceneTitle, MakeIdleScene);
    const int code = RunInWindowWithWatchdog();
    const bool saved = fs::exists("user_data/Free.dat") && fs::exists("user_data/Replay.dat");
    ::_exit(code == 0 && saved ? 0 : 1);
  }
  const bool running = testing_support::WaitUntil(30, [] { return fs::exists("running"); });
  ::kill(child, SIGTERM);
  bool ended = false;
  const int status = EndChild(child, &ended);
  ASSERT_TRUE(running) << "the child never ran its frames";
  ASSERT_TRUE(ended) << "the program did not end on SIGTERM";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  fs::remove_all("user_data/Free.dat");
  fs::remove_all("user_data/Replay.dat");
  SetSceneFactory(kSceneTitle, MakeEscapeKeyScene);
  const int code = RunInWindowWithWatchdog();
  SetSceneFactory(kSceneTitle, nullptr);
  testing_support::UseTestBackends();  // the next tests run on the null set again
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(code, 0);
  EXPECT_GE(g_frames, 3);             // the shown window became active and ran frames
  EXPECT_GE(g_presentedAtEscape, 2);  // frames went to the window's presenter
  EXPECT_EQ(g_titleAtEscape, reinterpret_cast<const char*>(u8"窓のテスト"));  // the game's title
  EXPECT_TRUE(fs::exists("user_data/Free.dat"));
  EXPECT_TRUE(fs::exists("user_data/Replay.dat"));
  // Once set up, the game ran on every real back end.
  using plat::BackendKind;
  const plat::BackendState& b = g_backendsAtEscape;
  EXPECT_EQ(b.window, BackendKind::Real);
  EXPECT_EQ(b.presenter, BackendKind::Real);
  EXPECT_EQ(b.audio, BackendKind::Real);
  EXPECT_EQ(b.dialogs, BackendKind::Real);
  EXPECT_EQ(b.messageBoxes, BackendKind::Real);
  EXPECT_EQ(b.joysticks, BackendKind::Real);
  EXPECT_EQ(b.clock, BackendKind::Real);
}

// Without Boot.dat the drawing-mode dialog is drawn in a window of its own
// before the game window shows (the player's dialog back end); Start saves the
// choice and the game runs in its window.
TEST_F(StartupWindowTest, DrawingModeDialogIsDrawnAndStartGoesOn) {
  fs::remove("user_data/Boot.dat");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  int inked = 0, width = 0, passes = 0;
  plat::SetDialogFrameProbe([&](plat::HWND dialog, const std::vector<uint32_t>& px, int w, int) {
    if (++passes != 4) return;
    width = w;
    for (uint32_t c : px) inked += ((c >> 8) & 255) < 80;
    plat::ClickItem(dialog, 1000);
  });
  SetSceneFactory(kSceneTitle, MakeEscapeKeyScene);
  const int code = RunInWindowWithWatchdog();
  SetSceneFactory(kSceneTitle, nullptr);
  plat::SetDialogFrameProbe(nullptr);
  testing_support::UseTestBackends();  // the next tests run on the null set again
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(code, 0);
  EXPECT_GE(passes, 4);
  EXPECT_EQ(width, plat::DialogUnitsToPixelsX(222));
  EXPECT_GT(inked, 40);  // the dialog's texts
  EXPECT_GE(g_frames, 3);
  cBootData saved;
  ASSERT_EQ(saved.LoadFile(kBootDataFile), 1);
  EXPECT_EQ(saved.m_nDrawMode, 1);
  EXPECT_EQ(saved.m_bNoAsk, 0);
}

// A user_data\\ that takes no file: the player sees, drawn, the one box that
// names the folder and says that settings and progress cannot be saved.
TEST_F(StartupWindowTest, UnsavedSettingsBoxIsDrawn) {
  plat::FileFaults readOnly;
  readOnly.failCreateIn = "user_data";
  plat::SetFileFaults(readOnly);
  std::vector<std::string> texts;
  int inked = 0;
  plat::SetDialogFrameProbe([&](plat::HWND dialog, const std::vector<uint32_t>& px, int, int) {
    char text[1024] = {};
    plat::GetDlgItemText(dialog, 0xFFFF, text, sizeof text);
    texts.push_back(text);
    for (uint32_t c : px) inked += ((c >> 8) & 255) < 80;
    plat::ClickItem(dialog, plat::IDOK);
  });
  SetSceneFactory(kSceneTitle, MakeEscapeKeyScene);
  const int code = RunInWindowWithWatchdog(true);
  SetSceneFactory(kSceneTitle, nullptr);
  plat::SetDialogFrameProbe(nullptr);
  plat::ClearFileFaults();
  testing_support::UseTestBackends();  // the next tests run on the null set again
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(code, 0);
  EXPECT_GE(g_frames, 3);
  const std::string told = "「" + fs::absolute("user_data").string() + "」に書き込めないため、設定と進行状況を保存できません。";
  ASSERT_FALSE(texts.empty()) << "no box was drawn";
  EXPECT_EQ(texts.front().rfind(told, 0), 0u) << texts.front();
  EXPECT_GT(inked, 40);  // the box's text
  EXPECT_FALSE(fs::exists("user_data/Free.dat"));
}


// The audio device is opened on a thread of its own while the game starts.
// The demo's title asks for its music while the device is still being opened
// (held closed here until the title's first frame); the music waits in the
// mixer and is heard once the device opens (SDL's file-writing driver).
namespace title_music {

std::string g_raw;  // what the device wrote
int g_titleFrames = 0;
// 2: no title frame; 1: the music not asked for before the open; 3: never heard; 0: heard; 77: no soundfont
int g_result = 2;

bool Heard() {
  const std::string data = testing_support::ReadAll(g_raw);
  std::vector<float> samples(data.size() / sizeof(float));
  if (!samples.empty()) std::memcpy(samples.data(), data.data(), samples.size() * sizeof(float));
  for (float v : samples)
    if (std::abs(v) > 0.01f) return true;
  return false;
}

void End(int result) {
  g_result = result;
  plat::PostMessage(hMainWnd, plat::WM_CLOSE, 0, 0);
}

void AfterFrame() {
  if (g_SceneMgr.m_nScene != kSceneTitle || !g_SceneMgr.Slot(kSceneTitle) || (g_result != 2 && g_result != 3)) return;
  if (++g_titleFrames == 1) {
    // The title's music was asked for, and the device is still to be opened.
    const bool asked = g_BgmPlayer.CurrentNumber() == 0 && plat::AudioIsRealDevice() && !fs::exists(g_raw);
    plat::HoldBackgroundAudioOpen(false);
    if (!plat::MidiSynth::Get()) End(77);
    else if (!asked) End(1);
    else g_result = 3;
    return;
  }
  if (g_titleFrames % 10 != 0) return;
  if (Heard()) End(0);
  else if (g_titleFrames > 1200) End(3);  // 20 s at 60 frames a second
}

}  // namespace title_music

TEST_F(StartupWindowTest, TitleMusicAskedForWhileTheDeviceOpensIsHeardOnceItOpens) {
  const fs::path game = fs::current_path() / "demo";
  builder::WriteDemoGame(game);
  fs::copy(game / "default", game / "data", fs::copy_options::recursive);
  title_music::g_raw = (fs::current_path() / "out.raw").string();
  const pid_t child = testing_support::ForkGameChildOfTest();
  ASSERT_GE(child, 0);
  if (child == 0) {
    fs::current_path(game);
    setenv("SDL_DISKAUDIOFILE", title_music::g_raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    InstallObjectServices();
    InstallStageServices();
    InstallFrontEndServices();
    bNoDrawModeQuestion = 1;
    SetQuestionBoxHook([](plat::HWND, const char*, const char*) { return true; });  // the exit question: yes
    plat::HoldBackgroundAudioOpen(true);
    FrameObservers observers;
    observers.After = title_music::AfterFrame;
    SetFrameObservers(observers);
    RunInWindowWithWatchdog(false, "disk");
    ::_exit(title_music::g_result);
  }
  bool ended = false;
  const int status = EndChild(child, &ended);
  ASSERT_TRUE(ended);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no soundfont here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the music was not asked for before the device opened; 2: no title; "
                                       "3: the music was never heard";
}

}  // namespace
