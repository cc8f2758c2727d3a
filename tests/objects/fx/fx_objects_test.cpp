// Effect animations (hit effects between two boxes, placed and zoomed effects,
// their end) and the presentation commands: placement by display mode, the
// effect, character-effect, screen-effect, screen-colour, background, sound
// and music commands, and the system workers items run for them.
#include <gtest/gtest.h>

#include "app/main_wnd/main_wnd.h"
#include "app/scene/frame_requests.h"
#include "database/database.h"
#include "database/flow_cmd.h"
#include "foundation/fatal.h"
#include "foundation/text.h"
#include "fx_fixture.h"
#include "objects/chara/hero.h"
#include "objects/chara/rect_d.h"
#include "objects/cmd/effect_cmds.h"
#include "objects/cmd/sys_cmd_table.h"
#include "objects/fx/effect_obj.h"
#include "objects/world/object_services.h"
#include "objects_fixture.h"
#include "platform/core/messages.h"

using namespace objects_test;

namespace {

// Effect 1: 16 x 16, enlarging, frames 0 and 1 of 0.1 s each; effect 2:
// 64 x 48 without frames; effect 3: 16 x 16 not enlarging.
void UseEffectDefs() {
  cVector<cEffectDef>& list = g_Database.m_vEffect;
  // Four entries let an effect number serve as its index in the list. Entry 0 stays a default
  // definition, and a rejected number falls back to it.
  list.assign(4, cEffectDef());
  list[1].m_nWidth = list[1].m_nHeight = 16;
  list[1].m_nScalable = 1;
  list[1].m_vFrame.assign(2, cEffectFrame());
  list[1].m_vFrame[1].m_nImage = 1;
  list[2].m_nWidth = 64;
  list[2].m_nHeight = 48;
  list[2].m_vFrame.clear();
  list[3].m_nWidth = list[3].m_nHeight = 16;
  // The commands name an entry, not a kind: entry 1 of the character effects is kind 1, running 0
  // to 30 in 0.5 s, while entry 1 of the screen effects is kind 4.
  UseEffects({{1, {5, 0, 30, 0, 0}}}, {{4, {10, 0, 640, 15, 0}}});
}

// The sound and music requests sent to the main window.
std::vector<std::string> g_Requests;
// Window procedure standing in for the main window. It turns the two request messages into text,
// so that one comparison covers their values and their order; other messages are swallowed with 0.
plat::LRESULT LogRequests(plat::HWND, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
  if (message == WM_SYS_SOUND) g_Requests.push_back("sound " + std::to_string(wParam));
  if (message == WM_BGM) g_Requests.push_back("bgm " + std::to_string(wParam) + " " + std::to_string(lParam));
  return 0;
}
// Diverts the requests for the length of a scope: the constructor empties the shared log and puts
// its own window in hMainWnd. Create it before the first command whose request is to be seen.
class RequestLog {
 public:
  RequestLog() : m_hSaved(hMainWnd.load()), m_hWnd(plat::CreateWindowObject(LogRequests)) {
    g_Requests.clear();
    hMainWnd = m_hWnd;
  }
  ~RequestLog() {
    // The old handle goes back first, so hMainWnd does not name a window that is already
    // destroyed.
    hMainWnd = m_hSaved;
    plat::DestroyWindow(m_hWnd);
  }

 private:
  plat::HWND m_hSaved, m_hWnd;
};

cRectD Box(double l, double t, double r, double b) { return {l, t, r, b}; }

// Fills the parameter list and nothing else. A command that depends on another field, such as
// m_cSoundCond, has to set it afterwards.
cFlowCmd Command(std::vector<int32_t> params) {
  cFlowCmd cmd;
  cmd.m_vParam.assign(params.begin(), params.end());
  return cmd;
}

TEST(FxObjects, HitEffectCentredOnTheOverlapWithinTheJitter) {
  UseEffectDefs();
  struct Row {
    int index, scale;
    double centre;  // x of the centred object before the jitter
    int size, jitter;
  };
  // overlap 100..109 x 200..209: centre 105; a 16-pixel effect at 97
  const Row rows[] = {{1, 1, 97, 16, 4}, {1, 2, 89, 32, 8}, {3, 2, 97, 16, 4}};
  // The first box lies inside the second, so it is the overlap. The left edge is 105 - 16 / 2 =
  // 97, or 105 - 32 / 2 = 89 when doubled, and the jitter reaches a quarter of the size either
  // way. Effect 3 ignores scale 2 and keeps 16 pixels.
  for (const Row& r : rows) {
    bool low = false, high = false;
    // The offset is random, hence many objects per row: every one must stay in range, and both
    // extremes must turn up at least once.
    for (int i = 0; i < 200; ++i) {
      cEffectObj fx(r.index, Box(100, 200, 109, 209), Box(90, 190, 130, 230), r.scale);
      EXPECT_EQ(fx.m_nWidth, r.size);
      EXPECT_EQ(fx.m_bEnlarged, r.size == 32 ? 1 : 0);
      EXPECT_EQ(fx.m_nLayer, 1);
      ASSERT_GE(fx.m_dX, r.centre - r.jitter);
      ASSERT_LE(fx.m_dX, r.centre + r.jitter);
      // Taking 200 from y and 100 from the x centre gives both axes the same range: 205 - 8 - 200
      // = -3 and 97 - 100 = -3.
      ASSERT_GE(fx.m_dY - 200, r.centre - 100 - r.jitter);
      ASSERT_LE(fx.m_dY - 200, r.centre - 100 + r.jitter);
      low |= fx.m_dX == r.centre - r.jitter;
      high |= fx.m_dX == r.centre + r.jitter;
    }
    EXPECT_TRUE(low && high) << r.scale;
  }
  // Apart: the overlap is all 0, so the object sits about (-8, -8).
  cEffectObj apart(1, Box(0, 0, 9, 9), Box(50, 50, 59, 59), 1);
  EXPECT_LE(std::abs(apart.m_dX + 8), 4);
}

TEST(FxObjects, FramesRunOutAndEffectsWithoutFramesEndAtOnce) {
  UseEffectDefs();
  cEffectObj fx(1, 10, 20, 16, 16, 0, 0);
  EXPECT_EQ(fx.m_bEnlarged, 0);
  // Counting from 1 includes the drawing that returns the end code, since the loop adds one only
  // after a drawing that returns 0. The limit of 100 stops an effect that never ends from hanging
  // the test.
  int draws = 1;
  while (!fx.Draw(nullptr, 0) && draws < 100) ++draws;
  EXPECT_EQ(draws, 12);  // two frames of 6 ticks; the end code on the 12th
  cEffectObj held(1, 10, 20, 32, 32, 0, 0);
  // Enlarged is judged against the definition: 32 x 32 is asked for where effect 1 is 16 x 16.
  EXPECT_EQ(held.m_bEnlarged, 1);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(held.Draw(nullptr, 1), 0);  // held drawings do not step
  // The last constructor argument, 1, lets the frames run on even when Draw is told that the stage
  // is held, so the count matches the unheld case.
  cEffectObj running(1, 10, 20, 16, 16, 0, 1);
  draws = 1;
  while (!running.Draw(nullptr, 1) && draws < 100) ++draws;
  EXPECT_EQ(draws, 12);
  cEffectObj empty(2, 0, 0, 64, 48, 0, 0);
  EXPECT_EQ(empty.Draw(nullptr, 0), 1);
  cEffectObj bad(-32768, 0, 0, 16, 16, 0, 0);  // bit 15: reported, effect 0
  EXPECT_EQ(bad.m_nIndex, 0);
  EXPECT_EQ(bad.Draw(nullptr, 0), 1);
}

class FxCommands : public ::testing::Test {
 protected:
  FxCommands() : world(FloorPlan()) {
    InstallObjectServices();
    UseEffectDefs();
  }
  // Scroll (100, 50), origin (320, 320); after the characters are placed.
  void SetView() {
    world.m_ScrollX.m_dPos = 100;
    world.m_ScrollY.m_dPos = 50;
    world.m_ScrollX.m_nOrigin = world.m_ScrollY.m_nOrigin = 320;
  }
  testkit::cTestWorld world;
};

TEST_F(FxCommands, PlaceByDisplayModeForEachModeAndUnit) {
  cNpc& npc = world.AddNpc(Walker(), 3, 3);
  npc.m_rcScreen.m_nLeft = 40;
  npc.m_rcScreen.m_nTop = 60;
  npc.m_nGfxW = npc.m_nGfxH = 32;
  cHero& hero = AddCellHero(world, builder::HeroDef(), 1, 1);
  hero.m_rcScreen.m_nLeft = 200;
  hero.m_rcScreen.m_nTop = 100;
  hero.m_nGfxW = hero.m_nGfxH = 64;
  SetView();
  // Modes 0 to 2 ignore the position (2, 3) and centre the object on the screen, on the given
  // character or on the hero. Mode 0: 100 + 320 - 10 + 1 = 411. Mode 1: 100 + 40 + 16 - 10 + 1 =
  // 147. Mode 2 finds the hero although the NPC is passed.
  struct Row {
    int mode, unit;
    double x, y;
  };
  // a 20 x 10 object at (2, 3) moved by (1, -1); scroll (100, 50), origin (320, 320)
  const Row rows[] = {
      {0, 0, 411, 284}, {1, 0, 147, 120}, {2, 1, 100 + 232 - 10 + 1, 50 + 132 - 5 - 1},
      {3, 0, 165, 145}, {3, 1, 103, 52},  {4, 0, 171, 156},
      {4, 1, 93, 47},   {5, 0, 385, 415}, {5, 1, 323, 322},
      {6, 0, 391, 426}, {6, 1, 313, 317},
  };
  // Modes 3 and 4 count from the scroll position, 5 and 6 from the origin; unit 0 means cells of
  // 32 pixels, unit 1 pixels. Modes 3 and 5 place the top left corner: 100 + 64 + 1 = 165. Modes 4
  // and 6 centre the object, on the cell's middle for unit 0: 100 + 64 + 16 - 10 + 1 = 171.
  for (const Row& r : rows) {
    const cStagePoint p = PlaceByDisplayMode(20, 10, &npc, r.mode, r.unit, 2, 3, 1, -1);
    EXPECT_EQ(p.x, r.x) << r.mode << "/" << r.unit;
    EXPECT_EQ(p.y, r.y) << r.mode << "/" << r.unit;
  }
}

TEST_F(FxCommands, EffectCommandZoomsAppendsAndClears) {
  cNpc& npc = world.AddNpc(Walker(), 3, 3);
  SetView();
  // effect 2 at 150 %: 96 x 72 centred on the screen, layer 1, waited for
  ShowEffectByCommand(npc, Command({2, 0, 0, 0, 0, 0, 1, 150, 1, 0}));
  ShowEffectByCommand(npc, Command({1, 3, 1, 1, 0, 0, 0, 100, 0, 0}));
  // Must stop the test on failure, because front() and back() need a filled list.
  ASSERT_EQ(world.m_lEffects.size(), 2u);
  const cEffectObj& big = world.m_lEffects.front();
  EXPECT_EQ(big.m_nWidth, 96);
  EXPECT_EQ(big.m_nHeight, 72);
  EXPECT_EQ(big.m_bEnlarged, 1);
  EXPECT_EQ(big.m_dX, 100 + 320 - 48);
  EXPECT_EQ(big.m_nLayer, 1);
  EXPECT_EQ(big.m_bStepHeld, 1);
  // Display mode 3 puts the corner at cell 1 without centring: 100 + 32 = 132.
  EXPECT_EQ(world.m_lEffects.back().m_dX, 132);
  EXPECT_EQ(world.m_lEffects.back().m_bEnlarged, 0);
  // Nothing while the stage is closing, not even the clearing effect 0.
  world.m_bCloseRequest = 1;
  ShowEffectByCommand(npc, Command({0, 0, 0, 0, 0, 0, 0, 100, 0, 0}));
  ShowEffectByCommand(npc, Command({1, 3, 1, 1, 0, 0, 0, 100, 0, 0}));
  EXPECT_EQ(world.m_lEffects.size(), 2u);
  world.m_bCloseRequest = 0;
  // The same command that did nothing above now clears the list, which shows that the close
  // request alone held it back.
  ShowEffectByCommand(npc, Command({0, 0, 0, 0, 0, 0, 0, 100, 0, 0}));
  EXPECT_TRUE(world.m_lEffects.empty());
}

TEST_F(FxCommands, CharaAndScreenEffectCommands) {
  cNpc& npc = world.AddNpc(Walker(), 3, 3);
  StartCharaEffectByCommand(npc, Command({1, 1, 1}));
  EXPECT_EQ(npc.m_nEffect, 1);
  EXPECT_EQ(npc.m_Effect.m_dValue, 30);  // reversed
  EXPECT_EQ(npc.m_Effect.m_bLoop, 1);
  // One run takes 31 steps, so 100 steps pass the end three times.
  for (int i = 0; i < 100; ++i) npc.StepEffect();
  EXPECT_EQ(npc.m_nEffect, 1);  // looping
  StartCharaEffectByCommand(npc, Command({1, 0, 0}));
  for (int i = 0; i < 31; ++i) npc.StepEffect();
  EXPECT_EQ(npc.m_nEffect, 0);

  StartScreenEffectByCommand(npc, Command({1, 2, 0}));
  EXPECT_EQ(world.m_ScreenEffect.m_nKind, 4);
  EXPECT_EQ(world.m_ScreenEffect.m_nPlayMode, 2);
  world.m_bVirtualBackBuffer = 1;
  // Effect 0 ends the screen effect and must also drop the virtual back buffer flag.
  StartScreenEffectByCommand(npc, Command({0, 0, 0}));
  EXPECT_EQ(world.m_bVirtualBackBuffer, 0);
}

TEST_F(FxCommands, BackgroundSoundAndItemWorkers) {
  g_PlayStage.m_vBackLayers.assign(8, cStageSubRec());
  // All layers start hidden, so a layer shown by mistake is noticed in the final loop.
  for (cStageSubRec& layer : g_PlayStage.m_vBackLayers) layer.m_bShow = 0;
  cHero& hero = AddCellHero(world, builder::HeroDef(), 1, 1);
  // The workers of system kinds 14 to 21 (17, the picture, aside).
  for (int kind : {14, 15, 16, 18, 19, 20, 21}) EXPECT_NE(GetSysCmdWorker(kind), nullptr) << kind;
  // Layers are numbered from 1, so 3 is index 2. The second value 0 shows the layer and 2 toggles
  // it.
  cFlowCmd show = Command({3, 0}), toggle = Command({3, 2}), beyond = Command({9, 0});
  EXPECT_EQ(GetSysCmdWorker(19)(hero, show), 0);
  EXPECT_EQ(g_PlayStage.m_vBackLayers[2].m_bShow, 1);
  GetSysCmdWorker(19)(hero, toggle);
  EXPECT_EQ(g_PlayStage.m_vBackLayers[2].m_bShow, 0);
  GetSysCmdWorker(19)(hero, beyond);  // layer 9 of 8: nothing
  for (const cStageSubRec& layer : g_PlayStage.m_vBackLayers) EXPECT_EQ(layer.m_bShow, 0);

  cFlowCmd colour = Command({255, 128, 0, 50});
  GetSysCmdWorker(18)(hero, colour);
  EXPECT_EQ(world.m_vScreenColor, colour.m_vParam);
  cFlowCmd fx = Command({1, 0, 0});
  GetSysCmdWorker(15)(hero, fx);
  EXPECT_EQ(hero.m_nEffect, 1);
  cFlowCmd effect = Command({1, 0, 0, 0, 0, 0, 0, 100, 0, 0});
  GetSysCmdWorker(14)(hero, effect);
  EXPECT_EQ(world.m_lEffects.size(), 1u);
}

TEST_F(FxCommands, SoundOnlyOnScreenWhenAskedAndMusicWithItsRepeatValue) {
  RequestLog log;
  cNpc& npc = world.AddNpc(Walker(), 3, 3);
  cFlowCmd sound = Command({5});
  sound.m_cSoundCond = 0;
  npc.m_bOnScreen = 0;
  PlaySoundByCommand(npc, sound);  // always
  sound.m_cSoundCond = 1;
  PlaySoundByCommand(npc, sound);  // silent: off the screen
  npc.m_bOnScreen = 1;
  PlaySoundByCommand(npc, sound);
  cHero& hero = AddCellHero(world, builder::HeroDef(), 1, 1);
  // The sound command still carries condition 1, so the hero has to be on the screen for the last
  // request to be sent.
  hero.m_bOnScreen = 1;
  cFlowCmd music = Command({7, 1});
  GetSysCmdWorker(21)(hero, music);
  GetSysCmdWorker(20)(hero, sound);
  EXPECT_EQ(nStageBgmFlag, 1);
  // Four sound commands leave three entries, as the one off the screen sends nothing. The music
  // entry comes before the last sound because its worker ran first.
  EXPECT_EQ(g_Requests, (std::vector<std::string>{"sound 21", "sound 21", "bgm 6 7", "sound 21"}));
}

}  // namespace
