// The scene manager and the frame step on the virtual clock, with scenes that
// log their calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ini/system_ini.h"
#include "app/scene/display_restore.h"
#include "app/scene/frame_requests.h"
#include "app/scene/player_option_hooks.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "foundation/timer.h"
#include "graphics/dd_init.h"
#include "graphics/dd_present.h"
#include "graphics/dd_restore.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/video/display.h"
#include "support/graphics_fixture.h"

namespace {

std::vector<std::string> g_log;
int g_closes = 0;
bool CountClose(plat::HWND) { return ++g_closes, true; }

// A scene of kind K: logs creation, Init, its one state and deletion. Its state
// can switch to another kind or work a few milliseconds.
struct Behaviour {
  int switchTo = -1;  // on the first state call
  int workMs = 0;
};
Behaviour g_behaviour[kSceneKinds];

template <int K>
class cLogScene : public cScene {
 public:
  cLogScene() {
    g_log.push_back("new" + std::to_string(K));
    m_vStates.push_back(static_cast<StateFunc>(&cLogScene::State0));
  }
  ~cLogScene() override { g_log.push_back("del" + std::to_string(K)); }
  void Init() override {
    g_log.push_back("init" + std::to_string(K));
  }
  void State0() {
    g_log.push_back("run" + std::to_string(K));
    if (g_behaviour[K].workMs) plat::Sleep(g_behaviour[K].workMs);
    if (g_behaviour[K].switchTo >= 0) {
      g_SceneMgr.m_nReqScene = g_behaviour[K].switchTo;
      g_SceneMgr.m_nScene = g_behaviour[K].switchTo;
      g_behaviour[K].switchTo = -1;
    }
  }
};

template <int K>
cScene* Make(iStageLink**) {
  return new cLogScene<K>;
}

void RegisterAll() {
  SetSceneFactory(0, Make<0>);
  SetSceneFactory(1, Make<1>);
  SetSceneFactory(2, Make<2>);
  SetSceneFactory(3, Make<3>);
  SetSceneFactory(4, Make<4>);
  SetSceneFactory(5, Make<5>);
  SetSceneFactory(6, Make<6>);
  SetSceneFactory(7, Make<7>);
}

struct FpsDraw {
  std::string text;
  int x, y, plain;
};
std::vector<FpsDraw> g_fps;
void RecordFps(const char* text, int x, int y, int plain) { g_fps.push_back({text, x, y, plain}); }

class SceneMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::UseVirtualClock(10000);
    ResetTimerState();
    g_log.clear();
    g_fps.clear();
    g_closes = 0;
    for (Behaviour& b : g_behaviour) b = {};
    g_SceneMgr = {};
    bQuit = 0;
    g_SysIni.m_nShowFps = 0;
    SetCloseRequestHook(CountClose);
    SetFpsTextSink(RecordFps);
    RegisterAll();
  }
  void TearDown() override {
    g_SceneMgr.DeleteScenes();
    for (int k = 0; k < kSceneKinds; ++k) SetSceneFactory(k, nullptr);
    SetFpsTextSink(nullptr);
    SetCloseRequestHook(nullptr);
    bQuit = 0;
    plat::UseRealClock();
  }
};

TEST_F(SceneMgrTest, SceneSwitchTakesEffectOnTheNextStep) {
  g_behaviour[0].switchTo = 1;
  ASSERT_EQ(g_SceneMgr.Frame(), 1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"new0", "init0", "run0"}));
  g_log.clear();
  ASSERT_EQ(g_SceneMgr.Frame(), 1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"del0", "new1", "init1", "run1"}));
  g_log.clear();
  g_SceneMgr.Frame();  // the same kind: kept, Init not run again
  EXPECT_EQ(g_log, (std::vector<std::string>{"run1"}));
}

TEST_F(SceneMgrTest, SwitchDeletesEveryOtherSceneInItsOrder) {
  cScene* made[kSceneKinds] = {Make<0>(nullptr), Make<1>(nullptr), Make<2>(nullptr), Make<3>(nullptr),
                               Make<4>(nullptr), Make<5>(nullptr), Make<7>(nullptr), Make<6>(nullptr)};
  for (int i = 0; i < kSceneKinds; ++i) g_SceneMgr.m_pScenes[i] = made[i];
  EXPECT_EQ(g_SceneMgr.Slot(kSceneStage), made[7]);
  EXPECT_EQ(g_SceneMgr.Slot(kSceneOption), made[6]);
  g_log.clear();
  g_SceneMgr.SwitchScene(4);
  EXPECT_EQ(g_log, (std::vector<std::string>{"del0", "del2", "del1", "del3", "del5", "del6", "del7"}));
  EXPECT_EQ(g_SceneMgr.Slot(4), made[4]);

  // A kind above 7 deletes every scene and runs none.
  g_log.clear();
  g_SceneMgr.m_nScene = 8;
  g_SceneMgr.Frame();
  EXPECT_EQ(g_log, (std::vector<std::string>{"del4"}));
  for (cScene* s : g_SceneMgr.m_pScenes) EXPECT_EQ(s, nullptr);
}

TEST_F(SceneMgrTest, EmptySlotRunsNothing) {
  SetSceneFactory(3, nullptr);
  g_SceneMgr.m_nScene = 3;
  EXPECT_EQ(g_SceneMgr.Frame(), 1);
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(g_SceneMgr.Slot(3), nullptr);
}

TEST_F(SceneMgrTest, FpsTextPlacesAndAveragesWorkTimes) {
  g_behaviour[0].workMs = 5;
  g_SysIni.m_nShowFps = 2;
  for (int i = 0; i < 15; ++i) g_SceneMgr.Frame();
  ASSERT_EQ(g_fps.size(), 15u);
  EXPECT_EQ(g_fps.back().text, "FPS 0( 0)");  // no second completed, no 16 samples yet
  EXPECT_EQ(g_fps.back().x, 549);
  EXPECT_EQ(g_fps.back().y, 469);
  EXPECT_EQ(g_fps.back().plain, 1);
  g_SysIni.m_nShowFps = 1;
  g_SceneMgr.Frame();
  EXPECT_EQ(g_fps.back().x, 495);
  EXPECT_EQ(g_fps.back().y, 463);
  EXPECT_EQ(g_fps.back().plain, 0);
  EXPECT_EQ(g_fps.back().text, "FPS 0( 5)");
  g_SysIni.m_nShowFps = 0;
  g_SceneMgr.Frame();
  EXPECT_EQ(g_fps.size(), 16u);
}

// Frame pacing on both back ends: the release time of each scene run.
class FramePacingTest : public testing_support::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    plat::UseVirtualClock(10000);
    ResetTimerState();
    g_SceneMgr = {};
    bQuit = 0;
    g_SysIni.m_nShowFps = 0;
    InstallFramePacing();
    SetSceneFactory(0, [](iStageLink**) -> cScene* { return new cTimedScene; });
  }
  void TearDown() override {
    g_SceneMgr.DeleteScenes();
    SetSceneFactory(0, nullptr);
    SetDDFrameGate(nullptr, nullptr);
    SetFpsControlHooks({});
    plat::UseRealClock();
    GraphicsTest::TearDown();
  }
  struct cTimedScene : cScene {
    cTimedScene() { m_vStates.push_back(static_cast<StateFunc>(&cTimedScene::Tick)); }
    void Tick() { s_times.push_back(plat::timeGetTime()); }
  };
  std::vector<uint32_t> Gaps(int frames) {
    s_times.clear();
    for (int i = 0; i < frames; ++i) EXPECT_EQ(g_SceneMgr.Frame(), 1);
    std::vector<uint32_t> gaps;
    for (size_t i = 1; i < s_times.size(); ++i) gaps.push_back(s_times[i] - s_times[i - 1]);
    return gaps;
  }
  static inline std::vector<uint32_t> s_times;
};

TEST_F(FramePacingTest, DirectDrawWaitsWholeMillisecondsBeforeTheStep) {
  ASSERT_TRUE(Start({0, 32, 1}));
  const std::vector<uint32_t> gaps = Gaps(6);
  for (uint32_t g : gaps) EXPECT_EQ(g, 16u);  // 1000 / 60 in integer milliseconds
}

TEST_F(FramePacingTest, Direct3DPacesAWindowOfTargetFramesInThePresent) {
  plat::GetDisplayInfo().refreshRate = 75;  // VSync asked for, but not at the target rate
  ASSERT_TRUE(Start({1, 32, 1}));
  DDSet.bVSync = 1;
  s_times.clear();
  for (int i = 0; i < 62; ++i) g_SceneMgr.Frame();
  ASSERT_EQ(s_times.size(), 62u);
  // The first present begins the window; run n + 1 follows present n, let
  // through n x 1000 / 60 ms after the window began (whole milliseconds).
  EXPECT_EQ(s_times[2] - s_times[1], 17u);
  EXPECT_EQ(s_times[4] - s_times[1], 50u);
  // The 60th frame (at 984 ms) ends the window; the next one goes at once.
  EXPECT_EQ(s_times[60] - s_times[1], 984u);
  EXPECT_EQ(s_times[61] - s_times[1], 984u);
}

// A frame step held up once, 20 frames into the window (a dialog, a lost
// focus): after a long hold the frames that follow are paced as before it, and
// the frame rate counted in the second after reads the target; a short hold is
// caught up, so the window's later frames keep their times.
TEST_F(FramePacingTest, Direct3DPacesOnAfterALongHoldAndCatchesUpAShortOne) {
  plat::GetDisplayInfo().refreshRate = 75;  // no VSync at the target rate
  const struct {
    uint32_t holdMs;
    bool caughtUp;
  } cases[] = {{3000, false}, {200, false}, {60, true}, {20, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.holdMs) + " ms held");
    ResetTimerState();
    ASSERT_TRUE(Start({1, 32, 1}));
    DDSet.bVSync = 1;
    s_times.clear();
    // Frame 1 (its present) begins the window; the hold comes in the step of frame 21.
    for (int i = 0; i < 21; ++i) g_SceneMgr.Frame();
    const uint32_t windowStart = s_times[1];
    plat::Sleep(c.holdMs);
    std::vector<int> fps;
    for (int i = 0; i < 150; ++i) {
      g_SceneMgr.Frame();
      fps.push_back(g_SceneMgr.m_nCurrentFps);
    }
    if (c.caughtUp) {
      EXPECT_EQ(s_times[45] - windowStart, 734u);  // 44 x 1000 / 60, as without the hold
    } else {
      // The 40 frames after the late one: none comes less than a frame's time
      // after the one before.
      int rushed = 0;
      for (size_t i = 23; i < 63; ++i) rushed += s_times[i] - s_times[i - 1] < 16;
      EXPECT_EQ(rushed, 0);
      EXPECT_LE(*std::max_element(fps.begin(), fps.end()), 61);
    }
    g_SceneMgr.DeleteScenes();
    DDEnd();
  }
}

// With VSync on, the display paces Direct3D frames only at the target rate: the
// present then waits for the frame to be shown and no timer wait comes first.
class cShownRecorder : public plat::Presenter {
 public:
  std::vector<bool> waits;

 protected:
  void Show(plat::Frame&&, bool waitShown) override { waits.push_back(waitShown); }
};

TEST_F(FramePacingTest, Direct3DVSyncPacesOnlyAtTheTargetRate) {
  struct Case {
    int refresh;
    bool displayPaces;
  } cases[] = {{60, true}, {75, false}};
  for (const Case& c : cases) {
    plat::GetDisplayInfo().refreshRate = c.refresh;
    ASSERT_TRUE(Start({1, 32, 1}));
    DDSet.bVSync = 1;
    auto recorder = std::make_shared<cShownRecorder>();
    plat::SetPresenter(recorder);
    const std::vector<uint32_t> gaps = Gaps(5);
    ASSERT_EQ(recorder->waits.size(), 5u) << c.refresh;
    for (bool w : recorder->waits) EXPECT_EQ(w, c.displayPaces) << c.refresh;
    const uint32_t timerWait = gaps.back();
    if (c.displayPaces) {
      EXPECT_EQ(timerWait, 0u);  // the (null) display's own wait is the only pacing
    } else {
      EXPECT_GE(timerWait, 16u);
    }
    g_SceneMgr.DeleteScenes();
    plat::SetPresenter(m_presenter);
    DDEnd();
  }
}

// The frame step's order on DirectDraw: pacing, surface restore, input, the
// scene switch, the scene's run, the FPS text, then the present.
std::vector<std::string> g_steps;
class cStepScene : public cScene {
 public:
  cStepScene() {
    g_steps.push_back("switch");
    m_vStates.push_back(static_cast<StateFunc>(&cStepScene::State0));
  }
  void State0() { g_steps.push_back("run"); }
};
bool g_restoreOk = true;

TEST_F(FramePacingTest, FrameStepOrderOnDirectDraw) {
  ASSERT_TRUE(Start({0, 32, 1}));
  g_SysIni.m_nShowFps = 1;
  static plat::NullPresenter* presenter = nullptr;
  presenter = m_presenter.get();
  static uint32_t lastRestore = 0;
  lastRestore = 0;
  g_steps.clear();
  g_restoreOk = true;
  SetDisplayRestoreHooks({nullptr, [] {
                            const uint32_t now = plat::timeGetTime();
                            // Each step starts once the frame's time has come.
                            if (lastRestore) {
                              EXPECT_EQ(now - lastRestore, 16u);
                            }
                            lastRestore = now;
                            g_steps.push_back("restore");
                            return g_restoreOk;
                          }});
  SetPlayerOptionHooks({[] {
                          g_steps.push_back("poll");
                          return 0;
                        },
                        nullptr});
  SetFpsTextSink([](const char*, int, int, int) {
    g_steps.push_back("fps " + std::to_string(presenter->PresentedCount()));
  });
  SetSceneFactory(0, [](iStageLink**) -> cScene* { return new cStepScene; });
  for (int i = 0; i < 2; ++i) EXPECT_EQ(g_SceneMgr.Frame(), 1);
  EXPECT_EQ(m_presenter->PresentedCount(), 2);
  EXPECT_EQ(g_steps, (std::vector<std::string>{"restore", "poll", "switch", "run", "fps 0",  //
                                               "restore", "poll", "run", "fps 1"}));
  // Lost surfaces that cannot be restored end the step before anything else.
  g_steps.clear();
  g_restoreOk = false;
  EXPECT_EQ(g_SceneMgr.Frame(), 0);
  EXPECT_EQ(g_steps, (std::vector<std::string>{"restore"}));
  EXPECT_EQ(m_presenter->PresentedCount(), 2);
  SetDisplayRestoreHooks({DDRestoreSurface, DDRestore});
  SetPlayerOptionHooks({});
  SetFpsTextSink(nullptr);
  g_SysIni.m_nShowFps = 0;
}

}  // namespace

// RequestBgm and PlaySysSound16: which calls reach the main window.
namespace {
std::vector<std::pair<unsigned, uintptr_t>> g_sent;
plat::LRESULT RecordProc(plat::HWND, plat::UINT m, plat::WPARAM w, plat::LPARAM) {
  if (m >= 1025) g_sent.push_back({m, w});
  return 0;
}
}  // namespace

TEST(FrameRequests, MusicAndSoundRequestsReachTheMainWindow) {
  plat::HWND window = plat::CreateWindowObject(RecordProc);
  hMainWnd = window;
  g_SceneMgr = {};
  g_sent.clear();
  struct Case {
    int number, flag, kind, force;
    bool sent;
  } cases[] = {
      {5, 1, 0, 0, true},   // first request
      {5, 1, 1, 0, false},  // same music with its flag: already playing
      {5, 1, 2, 1, true},   // forced
      {5, 0, 3, 0, true},   // flag 0 always sends
      {5, 1, 4, 0, true},   // the remembered flag was 0
      {0, 1, 5, 0, true},   // number 0 always sends
  };
  for (const Case& c : cases) {
    g_sent.clear();
    RequestBgm(c.number, c.flag, c.kind, c.force);
    EXPECT_EQ(g_sent.size(), c.sent ? 1u : 0u) << c.kind;
    if (c.sent && !g_sent.empty()) {
      EXPECT_EQ(g_sent[0], (std::pair<unsigned, uintptr_t>{1030, uintptr_t(c.kind)}));
    }
  }
  g_sent.clear();
  PlaySysSound16(0);
  PlaySysSound16(0x10000);
  PlaySysSound16(3);
  EXPECT_EQ(g_sent, (std::vector<std::pair<unsigned, uintptr_t>>{{1029, 19}}));
  hMainWnd = nullptr;
  plat::DestroyWindow(window);
}
