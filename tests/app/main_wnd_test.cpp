// The main window on a headless desktop: the close sequence with the exit
// question, Window.dat, window scales and the answers of the file requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "app/ini/system_ini.h"
#include "app/main_wnd/main_wnd.h"
#include "app/main_wnd/program_hooks.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "app/scene/stage_link.h"
#include "app/shell_ops/shell_ops.h"
#include "database/database.h"
#include "foundation/thread.h"
#include "project/global_records.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "graphics/dd_context.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/dialog/dialog_box.h"
#include "platform/window/main_window.h"
#include "platform/dialog/popup_menu.h"
#include "platform/input/keyboard.h"
#include "support/graphics_fixture.h"
#include "support/temp_dir.h"

using namespace plat;
using testing_support::TempDir;

namespace {

int g_questions = 0;

// A 1920x1080 virtual desktop, scripted dialogs and the program's state as at start.
void ResetDesktopAndProgram() {
  SetVirtualDesktop(1920, 1080, RECT{0, 0, 1920, 1040});
  UseScriptedDialogs();
  ClearDialogScripts();
  ResetProgramState();
  g_MainWnd.ResetState();
}

// The program's main window on the headless desktop, 640x480 at (100, 100).
HWND OpenHeadlessMainWindow() {
  MainWindowDesc desc;
  desc.proc = MainWndProc;
  desc.headless = true;
  HWND window = CreateMainWindow(desc);
  if (!window) return nullptr;
  g_MainWnd.m_hWnd = window;
  hMainWnd = window;
  // The virtual desktop stands for the player's screen here: the place is kept.
  g_MainWnd.m_bPlaceSeen = 1;
  g_MainWnd.SetLayout(640, 480, 100, 100, 640, 480, desc.style, 0, 0, 0, 0, 0);
  g_MainWnd.UpdateLayout();
  return window;
}

class MainWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir.ChangeInto();
    testing_support::WriteAll(m_dir.path() / "user_data/.keep", "");
    ResetDesktopAndProgram();
    g_SceneMgr = {};
    g_SceneMgr.m_nScene = kSceneWorldMap;
    bQuit = 0;
    bStarted = 1;
    g_SysIni.m_nWindowMode = 1;
    g_SysIni.m_nEnglish = 0;
    DDSet.nWindowMode = 1;
    g_questions = 0;
    m_window = OpenHeadlessMainWindow();
    ASSERT_NE(m_window, nullptr);
  }
  void TearDown() override {
    if (IsWindow(m_window)) DestroyWindow(m_window);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    hMainWnd = nullptr;
    g_MainWnd.m_hWnd = nullptr;
    DDSet.nWindowMode = 0;
    SetProgramMessageHooks({});
    ClearDialogScripts();
    bQuit = 0;
  }
  // Answers the next exit question.
  void Answer(int id) {
    PushDialogScript([id](HWND box, int) {
      ++g_questions;
      ClickItem(box, id);
    });
  }
  std::string WindowDat() { return testing_support::ReadAll(m_dir.path() / "user_data/Window.dat"); }
  bool HasWindowDat() { return std::filesystem::exists(m_dir.path() / "user_data/Window.dat"); }

  TempDir m_dir;
  HWND m_window = nullptr;
};

TEST_F(MainWndTest, ExitQuestionNoKeepsTheGameAndSavesNothing) {
  Answer(IDNO);
  SendMessage(m_window, WM_CLOSE, 0, 0);
  EXPECT_EQ(g_questions, 1);
  EXPECT_TRUE(IsWindow(m_window));
  EXPECT_EQ(hMainWnd.load(), m_window);
  EXPECT_FALSE(HasWindowDat());
  EXPECT_FALSE(TakePendingCloseRequest());
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));  // no close left behind
}

TEST_F(MainWndTest, ExitQuestionYesSavesScaleTwoAndDestroysTheWindow) {
  g_MainWnd.SetScale(2);
  RECT client{};
  ASSERT_TRUE(::plat::GetClientRect(m_window, &client));
  EXPECT_EQ(client.right - client.left, 1280);
  EXPECT_EQ(client.bottom - client.top, 960);
  Answer(IDYES);
  SendMessage(m_window, WM_CLOSE, 0, 0);
  EXPECT_EQ(g_questions, 1);
  EXPECT_FALSE(IsWindow(m_window));
  EXPECT_EQ(hMainWnd.load(), nullptr);
  const std::string dat = WindowDat();
  ASSERT_GE(dat.size(), 24u);  // the five members, then the record's end
  auto le = [](int32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  // Scaled from (100, 100) on the 1920x1040 work area: the window at (0, 80),
  // its client area (what the player sees) at (3, 102) inside the frame.
  EXPECT_EQ(dat.substr(dat.size() - 24, 20),
            le(3) + le(102) + std::string("\x00\x05\x00\x00\xC0\x03\x00\x00\x00\x00\x00\x00", 12));
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
}

// Once per close: a close arriving while the question is up is not asked
// again, and a close repeated by the stage after its sub-loop ended goes on.
struct cFakeStage : iStageLink {
  int StageFps() const override { return 60; }
  void SetCurrentFps(int) override {}
  int StateIndex() const override { return 2; }
  void SetQuitRequest(int on) override { quit = on; }
  int quit = 0;
};

unsigned PauseLoop(void*) {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
  }
  return 1;
}

TEST_F(MainWndTest, ExitQuestionOncePerClose) {
  // Closes while the question is up, then "no": nothing asked twice, nothing left.
  PushDialogScript([](HWND box, int pass) {
    if (pass == 0) {
      ++g_questions;
      PostMessage(hMainWnd, WM_CLOSE, 0, 0);
      SendMessage(hMainWnd, WM_CLOSE, 0, 0);
      return;
    }
    if (pass == 3) ClickItem(box, IDNO);
  });
  TakeUnansweredDialogs();
  SendMessage(m_window, WM_CLOSE, 0, 0);
  EXPECT_EQ(g_questions, 1);
  EXPECT_EQ(TakeUnansweredDialogs(), 0);  // no second question was opened
  EXPECT_TRUE(IsWindow(m_window));
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));

  // "yes" with the pause thread running: it is asked to end, the stage closes again.
  cFakeStage stage;
  g_pLiveStage = &stage;
  ASSERT_EQ(thPause.Start(PauseLoop, nullptr), 1);
  Answer(IDYES);
  SendMessage(m_window, WM_CLOSE, 0, 0);
  EXPECT_EQ(g_questions, 2);
  EXPECT_EQ(stage.quit, 1);
  EXPECT_TRUE(IsWindow(m_window));
  thPause.Wait();  // the sub-loop ends on the WM_QUIT it was sent
  SendMessage(m_window, WM_CLOSE, 0, 0);
  EXPECT_EQ(g_questions, 2);
  EXPECT_FALSE(IsWindow(m_window));
  g_pLiveStage = nullptr;
}

TEST_F(MainWndTest, NoQuestionOrPlacementWhenNotAsked) {
  struct Case {
    const char* name;
    void (*set)();
    bool saved;
  } cases[] = {
      {"title", [] { g_SceneMgr.m_nScene = kSceneTitle; }, true},
      {"full screen", [] { DDSet.nWindowMode = 0; }, true},
      {"test play", [] { bEditorStart = 1; }, true},
      {"fatal error", [] { bQuit = 1; }, false},
      {"title, in a window nobody sees",
       [] {
         g_SceneMgr.m_nScene = kSceneTitle;
         g_MainWnd.m_bPlaceSeen = 0;
       },
       false},
  };
  for (const Case& c : cases) {
    TearDown();
    ResetProgramState();
    std::filesystem::remove(m_dir.path() / "user_data/Window.dat");
    SetUp();
    c.set();
    SendMessage(m_window, WM_CLOSE, 0, 0);
    EXPECT_EQ(g_questions, 0) << c.name;
    EXPECT_FALSE(IsWindow(m_window)) << c.name;
    EXPECT_EQ(HasWindowDat(), c.saved) << c.name;
  }
}

TEST_F(MainWndTest, MinimisedCloseLeavesWindowDatAlone) {
  g_SceneMgr.m_nScene = kSceneTitle;
  ShowWindow(m_window, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(m_window));
  SendMessage(m_window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(m_window));
  EXPECT_FALSE(HasWindowDat());
}

TEST_F(MainWndTest, ScalesFromTheWorkArea) {
  EXPECT_EQ(g_MainWnd.MaxScale(), 2);  // 1040 / 480
  SetVirtualDesktop(3840, 2160, RECT{0, 0, 3840, 2100});
  EXPECT_EQ(g_MainWnd.MaxScale(), 4);
  SetVirtualDesktop(1920, 1080, RECT{0, 0, 1920, 1040});
  RECT client{};
  SendMessage(m_window, WM_RBUTTONDOWN, 0, 0);  // 1 -> 2
  ::plat::GetClientRect(m_window, &client);
  EXPECT_EQ(client.right, 1280);
  SendMessage(m_window, WM_RBUTTONDOWN, 0, 0);  // past the largest: back to 1
  ::plat::GetClientRect(m_window, &client);
  EXPECT_EQ(client.right, 640);
  // The system menu's scale item, and the refused screen saver.
  EXPECT_EQ(SendMessage(m_window, WM_SYSCOMMAND, 2, 0), 0);
  ::plat::GetClientRect(m_window, &client);
  EXPECT_EQ(client.bottom, 960);
  EXPECT_EQ(SendMessage(m_window, WM_SYSCOMMAND, 0xF140, 0), 0);

  // A scale item while maximised restores the window first.
  ShowWindow(m_window, SW_SHOWMAXIMIZED);
  ASSERT_TRUE(IsZoomed(m_window));
  SendMessage(m_window, WM_SYSCOMMAND, 1, 0);
  EXPECT_FALSE(IsZoomed(m_window));
  ::plat::GetClientRect(m_window, &client);
  EXPECT_EQ(client.right, 640);

  // In full screen the right button does nothing.
  DDSet.nWindowMode = 0;
  SendMessage(m_window, WM_RBUTTONDOWN, 0, 0);
  ::plat::GetClientRect(m_window, &client);
  EXPECT_EQ(client.right, 640);
}

// A size step keeps the window on the work area also where a panel along the
// left or the top takes the area's edges away from the screen's.
TEST_F(MainWndTest, ASizeStepStaysOffAPanelAlongTheLeftOrTheTop) {
  struct Case {
    const char* what;
    RECT area;
    POINT from;  // the window's corner at 100%
    POINT at;    // where 200% puts it
  } cases[] = {
      {"a panel 100 wide along the left", {100, 0, 1920, 1080}, {150, 60}, {100, 60}},
      {"a panel 40 high along the top", {0, 40, 1920, 1080}, {700, 10}, {380, 40}},
      {"no panel", {0, 0, 1920, 1080}, {150, 10}, {0, 10}},
  };
  for (const Case& c : cases) {
    SetVirtualDesktop(1920, 1080, c.area);
    g_MainWnd.SetScale(1);
    g_MainWnd.Move(c.from.x, c.from.y);
    g_MainWnd.SetScale(2);
    RECT window{};
    ASSERT_TRUE(GetWindowRect(m_window, &window));
    EXPECT_EQ(window.left, c.at.x) << c.what;
    EXPECT_EQ(window.top, c.at.y) << c.what;
  }
}

// The step to take for the client area the window manager gave a window
// asked at a step: the largest that fits what it gave, below the one asked.
TEST(StepThatFits, TheLargestStepBelowTheOneAskedThatFitsTheSizeGiven) {
  const struct {
    int asked, width, height, taken;  // 0: none
  } cases[] = {
      {2, 1276, 960, 1},    // narrowed by a frame kept on a 1280 wide screen
      {2, 1280, 956, 1},    // made lower
      {3, 1920, 1400, 2},   // lower by a step and some
      {3, 1276, 1440, 1},   // the narrower side decides
      {2, 1280, 960, 0},    // the step asked
      {2, 1400, 1000, 0},   // larger
      {1, 636, 480, 0},     // never below 1
      {2, 600, 400, 0},     // no step fits
      {0, 1280, 960, 0},    // none asked
  };
  for (const auto& c : cases)
    EXPECT_EQ(StepThatFits(c.asked, c.width, c.height), c.taken)
        << "asked " << c.asked << ", given " << c.width << "x" << c.height;
}

// The step nearest a size read from Window.dat, whatever the file holds.
TEST(NearestScale, AnySizeAFileHolds) {
  EXPECT_EQ(NearestScale(640, 499), 1);
  EXPECT_EQ(NearestScale(1276, 957), 2);
  EXPECT_EQ(NearestScale(INT32_MAX, INT32_MAX), 3355443);  // (2^31 - 1 + 320) / 640
  EXPECT_EQ(NearestScale(INT32_MIN, INT32_MIN), 1);
  EXPECT_EQ(NearestScale(INT32_MAX, 0), 1);
}

// The start's step followed as the window manager sizes the shown window: a
// client area below the step takes the largest that fits it, as the
// player's step does (centred again when the start centred it), once per
// step asked and never below 1; hidden, maximised or after the player's own
// step, nothing.
TEST_F(MainWndTest, AStepTheManagerGaveLessThanTakesTheLargestThatFits) {
  const auto given = [&](int width, int height, WPARAM kind = SIZE_RESTORED) {
    SendMessage(m_window, WM_SIZE, kind, MAKELPARAM(width, height));
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  };
  const auto client = [&] {
    RECT c{}, w{};
    ::plat::GetClientRect(m_window, &c);
    GetWindowRect(m_window, &w);
    return std::to_string(c.right) + "x" + std::to_string(c.bottom) + " at " + std::to_string(w.left) + "," +
           std::to_string(w.top);
  };
  const auto start = [&](int step, bool centred) {
    ShowWindow(m_window, SW_HIDE);
    SendMessage(m_window, WM_SYSCOMMAND, WPARAM(step), 0);
    if (centred) g_MainWnd.CenterOnDesktop();
    g_MainWnd.FollowStep(step, centred);
  };
  SetVirtualDesktop(3840, 2160, RECT{0, 0, 3840, 2100});
  start(3, true);
  given(1920, 1440);  // not shown yet: the program's own size
  EXPECT_EQ(client(), "1920x1440 at 957,348");
  ShowWindow(m_window, SW_SHOWNORMAL);
  given(1920, 1400);  // 3 -> 2, centred again
  EXPECT_EQ(client(), "1280x960 at 1277,588");
  given(1276, 960);  // the step taken is followed in turn: 2 -> 1
  EXPECT_EQ(client(), "640x480 at 1597,828");
  given(636, 480);  // never below 1
  EXPECT_EQ(client(), "640x480 at 1597,828");

  // At a kept place: the player's step (the top kept, centred on the old).
  start(2, false);
  g_MainWnd.Move(100, 100);
  ShowWindow(m_window, SW_SHOWNORMAL);
  given(1280, 960);  // as asked: followed on
  given(1276, 960);
  EXPECT_EQ(client(), "640x480 at 420,100");
  given(636, 480);
  EXPECT_EQ(client(), "640x480 at 420,100");

  // The player's own step ends the following; so does a maximised window,
  // and a step posted is not taken after the player stepped meanwhile.
  start(2, true);
  ShowWindow(m_window, SW_SHOWNORMAL);
  SendMessage(m_window, WM_SYSCOMMAND, 2, 0);
  given(1276, 960);
  EXPECT_EQ(client(), "1280x960 at 1277,588");
  start(2, true);
  ShowWindow(m_window, SW_SHOWNORMAL);
  given(1920, 1000, SIZE_MAXIMIZED);
  given(1276, 960);
  EXPECT_EQ(client(), "1280x960 at 1277,588");
  start(2, true);
  ShowWindow(m_window, SW_SHOWNORMAL);
  SendMessage(m_window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(1276, 960));
  SendMessage(m_window, WM_RBUTTONDOWN, 0, 0);  // 2 -> 3
  given(1920, 1440);
  EXPECT_EQ(client(), "1920x1440 at 957,588");
}

// Two monitors in an L: the primary 1920x1080 with a panel along its bottom,
// a 1280x720 one right of it; no monitor shows right of the primary's lower
// part.
void TwoMonitorDesktop() { SetVirtualDesktop(1920, 1080, RECT{0, 0, 1920, 1040}, {{1920, 0, 3200, 720}}); }

std::string Le32(int32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

TEST_F(MainWndTest, APlaceIsKeptOnEveryMonitorButNotWhereNoneShows) {
  struct Case {
    const char* what;
    POINT window;  // its corner; the client area's is 3, 22 inside the frame
    bool kept;
  } cases[] = {
      {"on the primary", {300, 200}, true},
      {"on the second monitor", {2300, 100}, true},
      {"in the gap right of the primary", {2300, 800}, false},
      {"left of the desktop", {-100, 200}, false},
  };
  for (const Case& c : cases) {
    TearDown();
    ResetProgramState();
    std::filesystem::remove(m_dir.path() / "user_data/Window.dat");
    SetUp();
    TwoMonitorDesktop();
    g_SceneMgr.m_nScene = kSceneTitle;
    g_MainWnd.Move(c.window.x, c.window.y);
    SendMessage(m_window, WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(m_window)) << c.what;
    ASSERT_EQ(HasWindowDat(), c.kept) << c.what;
    if (!c.kept) continue;
    const std::string dat = WindowDat();
    ASSERT_GE(dat.size(), 24u);
    EXPECT_EQ(dat.substr(dat.size() - 24, 8), Le32(c.window.x + 3) + Le32(c.window.y + 22)) << c.what;
  }
}

TEST_F(MainWndTest, AStoredCornerNoMonitorShowsComesOntoTheNearestOne) {
  TwoMonitorDesktop();
  struct Case {
    const char* what;
    POINT stored, loaded;
  } cases[] = {
      {"on the primary", {300, 200}, {300, 200}},
      {"on the second monitor", {2300, 100}, {2300, 100}},
      {"in the gap, nearer the second", {2300, 900}, {2300, 719}},
      {"in the gap, nearer the primary", {1950, 1000}, {1919, 1000}},
      {"above and left of the desktop", {-50, -20}, {0, 0}},
      {"past the second's right edge", {5000, 300}, {3199, 300}},
      {"below the primary", {1000, 1500}, {1000, 1079}},
      // As far out as the numbers go (a file written elsewhere, or damaged).
      {"at the far top-left", {INT32_MIN, INT32_MIN}, {0, 0}},
      {"at the far bottom-right", {INT32_MAX, INT32_MAX}, {3199, 719}},
      {"at the far top-right", {INT32_MAX, INT32_MIN}, {3199, 0}},
      {"at the far bottom-left", {INT32_MIN, INT32_MAX}, {0, 1079}},
  };
  for (const Case& c : cases) {
    std::string bytes;
    for (int32_t v : {988, 5, int(c.stored.x), int(c.stored.y), 640, 480, 0, 0}) bytes += Le32(v);
    testing_support::WriteAll(m_dir.path() / "user_data/Window.dat", bytes);
    cWndPlacement place;
    ASSERT_EQ(place.LoadFile(kWindowDatPath), 1) << c.what;
    EXPECT_EQ(place.m_nX, c.loaded.x) << c.what;
    EXPECT_EQ(place.m_nY, c.loaded.y) << c.what;
    EXPECT_EQ(place.m_nWidth, 640) << c.what;
  }
}

TEST_F(MainWndTest, SaveReplayRequestWithoutANameIsAnsweredDone) {
  bReqDone = 0;
  bReqChosen = 1;
  bReqSaveReplay = 1;
  g_MainWnd.ForwardRequests();
  EXPECT_EQ(bReqSaveReplay, 0);
  EXPECT_EQ(bReqDone, 1);
  EXPECT_EQ(bReqChosen, 0);
}

TEST_F(MainWndTest, RequestsGoOneAPassInPriority) {
  static std::vector<int> modes;
  modes.clear();
  ProgramMessageHooks hooks;
  hooks.RunFileSelDialog = [](HWND, int mode, char*) {
    modes.push_back(mode);
    return 0;
  };
  hooks.MakeReplayFileName = [](int, char* name) {
    name[0] = 'a';
    return 1;
  };
  SetProgramMessageHooks(hooks);
  bReqSaveReplay = bReqLoadReplay = bReqLoadStage = 1;
  for (int i = 0; i < 4; ++i) g_MainWnd.ForwardRequests();
  EXPECT_EQ(modes, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(bReqDone, 1);
  EXPECT_EQ(bReqChosen, 0);
}

std::vector<std::string> g_errorBoxes;

// Two requests in a row for two folders, neither of which opens (the stand-in
// for xdg-open fails only once both were made): each box names the folder of
// its own request.
TEST_F(MainWndTest, EachFolderNotOpenedIsToldWithItsOwnName) {
  const std::string go = m_dir.str() + "/go";
  testing_support::WriteAll("bin/xdg-open", "#!/bin/sh\ni=0\nwhile [ ! -e '" + go +
                                                "' ] && [ $i -lt 6000 ]; do sleep 0.01; i=$((i+1)); done\nexit 4\n");
  std::filesystem::permissions("bin/xdg-open", std::filesystem::perms::owner_all);
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (m_dir.str() + "/bin:" + path).c_str(), 1);
  for (const char* folder : {"first", "second"}) std::filesystem::create_directories(folder);
  ASSERT_EQ(OpenReport("Report_Game.txt"), 1);
  g_errorBoxes.clear();
  SetErrorBoxHook([](const char* text) { g_errorBoxes.push_back(text); });
  ShowInExplorer("first\\a.rpl4_988", m_window);
  ShowInExplorer("second\\b.rpl4_988", m_window);
  testing_support::WriteAll(go, "");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (g_errorBoxes.size() < 2 && std::chrono::steady_clock::now() < end) {
    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
      DispatchMessage(&msg);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  SetErrorBoxHook(nullptr);
  setenv("PATH", path.c_str(), 1);
  const std::string report = testing_support::ReadAll("Report_Game.txt");
  ForgetReport();
  ASSERT_EQ(g_errorBoxes.size(), 2u);
  for (const char* folder : {"first", "second"}) {
    const std::string named = "「" + (m_dir.path() / folder).string() + "」";
    EXPECT_EQ(std::count_if(g_errorBoxes.begin(), g_errorBoxes.end(),
                            [&](const std::string& box) { return box.find(named) != std::string::npos; }),
              1)
        << g_errorBoxes[0] << "\n" << g_errorBoxes[1];
    EXPECT_NE(report.find(named), std::string::npos) << report;
  }
}

}  // namespace

// The game thread sends the program's messages while the window thread sits in
// the exit question: the modal loop serves them (one opens a dialog of its
// own), so the sender never waits for ever.
std::vector<std::string> g_served;  // window thread only
std::atomic<int> g_sendsReturned{0};

unsigned SendProgramMessages(void*) {
  SendMessage(hMainWnd, WM_SYS_SOUND, 0, 0);
  ++g_sendsReturned;
  SendMessage(hMainWnd, WM_BGM, 6, 0);
  ++g_sendsReturned;
  SendMessage(hMainWnd, WM_NAME_DIALOG, 0, 0);
  ++g_sendsReturned;
  return 1;
}

TEST_F(MainWndTest, MessagesFromTheGameThreadAreServedDuringTheExitQuestion) {
  g_SoundBuffers.clear();
  g_SoundBuffers.push_back(DSSoundEntry{});
  g_Database.m_vBgm.clear();
  g_Database.m_vBgm.push_back(cBgmDef{});
  g_served.clear();
  g_sendsReturned = 0;
  ProgramMessageHooks hooks;
  hooks.SetCurrentMusic = [](int n) { g_served.push_back("music " + std::to_string(n)); };
  hooks.RunNameDialog = [](HWND owner) {
    g_served.push_back("name dialog");
    EXPECT_EQ(MessageBox(owner, "name", "name", MB_OK), IDOK);
  };
  hooks.SetNameDialogDone = [] { g_served.push_back("name done"); };
  SetProgramMessageHooks(hooks);

  int returnedWhileAsked = -1;
  PushDialogScript([&](HWND box, int pass) {
    if (pass == 0) {
      ASSERT_EQ(thGame.Start(SendProgramMessages, nullptr), 1);
    }
    // Passes go on until the three sends returned (30 s at most on a loaded machine).
    if (g_sendsReturned < 3 && pass < 30000) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the loop serves the sends between passes
      return;
    }
    returnedWhileAsked = g_sendsReturned;
    ClickItem(box, IDNO);
  });
  PushDialogScript([](HWND box, int) { ClickItem(box, IDOK); });  // the name dialog's box
  SendMessage(m_window, WM_CLOSE, 0, 0);
  thGame.Wait();
  EXPECT_EQ(returnedWhileAsked, 3);
  EXPECT_EQ(g_served, (std::vector<std::string>{"music 0", "name dialog", "name done"}));
  EXPECT_EQ(bQuit, 0);  // sound 0 is in the list: no bounds error
  EXPECT_TRUE(IsWindow(m_window));
  g_SoundBuffers.clear();
  g_Database.m_vBgm.clear();
}

// Alt+Space offers the scale items as a popup once the Direct3D device exists
// in a window; the menu is the dialog layer's, answered here by scripts.
class ScaleMenuTest : public testing_support::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    testing_support::WriteAll(m_dir.path() / "user_data/.keep", "");
    ResetDesktopAndProgram();
    SetProgramMessageHooks({});  // the default scale menu
    m_window = OpenHeadlessMainWindow();
    ASSERT_NE(m_window, nullptr);
  }
  void TearDown() override {
    hMainWnd = nullptr;
    g_MainWnd.m_hWnd = nullptr;
    if (IsWindow(m_window)) DestroyWindow(m_window);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_EQ(PendingDialogScripts(), 0);
    GraphicsTest::TearDown();
  }
  int ClientWidth() {
    RECT client{};
    ::plat::GetClientRect(m_window, &client);
    return client.right;
  }
  HWND m_window = nullptr;
};

TEST_F(ScaleMenuTest, AltSpaceChoosesAScaleOrNothing) {
  // Before the device exists there is nothing to offer: no menu opens.
  SendMessage(m_window, WM_SYSKEYDOWN, WPARAM(VK_SPACE), 0);
  ASSERT_TRUE(Start({1, 32, 1}));
  std::vector<std::string> texts;
  PushDialogScript([&](HWND menu, int) {
    for (int id = kPopupFirstItemId; GetDlgItem(menu, id); ++id) texts.push_back(ItemText(menu, id));
    PressKey(menu, VK_DOWN);
    PressKey(menu, VK_RETURN);
  });
  SendMessage(m_window, WM_SYSKEYDOWN, WPARAM(VK_SPACE), 0);
  EXPECT_EQ(texts, (std::vector<std::string>{"100% (640*480)", "200% (1280*960)"}));
  EXPECT_EQ(ClientWidth(), 1280);
  // At 200% the menu opens on 200%: Return keeps it.
  PushDialogScript([](HWND menu, int) { PressKey(menu, VK_RETURN); });
  SendMessage(m_window, WM_SYSKEYDOWN, WPARAM(VK_SPACE), 0);
  EXPECT_EQ(ClientWidth(), 1280);
  PushDialogScript([](HWND menu, int) { PressKey(menu, VK_ESCAPE); });
  SendMessage(m_window, WM_SYSKEYDOWN, WPARAM(VK_SPACE), 0);
  EXPECT_EQ(ClientWidth(), 1280);  // nothing chosen: the scale stays
}
