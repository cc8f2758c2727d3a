// The frame the front-end scenes share, with a scene that logs its calls: Init
// and Begin in the first frame, each kind's latch mask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input/key_states.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "frontend/front_scene.h"
#include "support/scene_harness.h"

namespace {

std::vector<std::string> g_log;
std::vector<uint16_t> g_buttonsSeen;

class cLogFrontScene : public cFrontScene {
 public:
  explicit cLogFrontScene(int kind) : cFrontScene(kind, {static_cast<StateFunc>(&cLogFrontScene::StateMain)}) {}
  void Init() override {
    g_log.push_back("init");
    InitCommon();
  }
  void StateMain() { g_buttonsSeen.push_back(PlayerButtons()); }

 protected:
  void DrawScreen() override { g_log.push_back("draw"); }
};

template <int K>
cScene* MakeLog(iStageLink**) {
  return new cLogFrontScene(K);
}

class FrontSceneTest : public testing_support::SceneHarness {
 protected:
  void SetUp() override {
    SceneHarness::SetUp();
    WriteTitleBitmaps();
    WriteBitmap("WorldBack.bmp", 640, 480, [](int, int) { return 0x101010u; });
    WriteBitmap("WorldMapChip.bmp", 160, 32, [](int, int) { return 0x202020u; });
    WriteBitmap("WorldEvent.bmp", 64, 32, [](int, int) { return 0x303030u; });
    g_log.clear();
    g_buttonsSeen.clear();
    SetSceneFactory(0, MakeLog<0>);
    SetSceneFactory(1, MakeLog<1>);
    SetSceneFactory(2, MakeLog<2>);
    SetSceneFactory(3, MakeLog<3>);
    SetSceneFactory(4, MakeLog<4>);
    SetSceneFactory(5, MakeLog<5>);
    SetSceneFactory(7, MakeLog<7>);
  }
};

TEST_F(FrontSceneTest, FirstFrameRunsInitThenBegin) {
  Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"init", "draw"}));
  EXPECT_EQ(Current()->m_nState, 0);
  // The state table: Begin, the scene's own state, End.
  EXPECT_EQ(Current()->m_vStates.Count(), 3);
}

TEST_F(FrontSceneTest, EachKindLatchesItsOwnButtons) {
  // Buttons 1, 4 and 16 held for two frames: a latched button is reported on
  // its first frame only.
  struct Case {
    int kind;
    uint16_t wantSecondFrame;
  } cases[] = {{0, 4 | 16}, {1, 16}, {2, 4 | 16}, {3, 16}, {4, 0}, {5, 0}, {7, 4 | 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    g_SceneMgr.DeleteScenes();
    g_SceneMgr.m_nScene = c.kind;
    g_KeyStates.At(0) = cKeyState();
    ASSERT_TRUE(StepUntilState(1));
    g_buttonsSeen.clear();
    Step(0, 1 | 4 | 16);
    Step(0, 1 | 4 | 16);
    ASSERT_EQ(g_buttonsSeen.size(), 2u);
    EXPECT_EQ(g_buttonsSeen[0], 1 | 4 | 16);
    EXPECT_EQ(g_buttonsSeen[1], c.wantSecondFrame);
  }
}

}  // namespace
