// The attack commands run by a character's flow in the test world: volleys per
// command time at levels 1 and 2, one sword per sword command and the
// on-screen sound rule. What summons count is tested on the stage
// (tests/stage/summon_play_test.cpp).
#include <boost/make_shared.hpp>

#include "app/main_wnd/main_wnd.h"
#include "flow_fixture.h"
#include "foundation/fatal.h"
#include "objects/cmd/attack_cmds.h"
#include "platform/core/messages.h"
#include "shot_fixture.h"

using namespace objects_test;
using namespace flow_test;

namespace {

std::vector<int>& Sounds() {
  static std::vector<int> sounds;
  return sounds;
}

plat::LRESULT LogSounds(plat::HWND, plat::UINT message, plat::WPARAM wParam, plat::LPARAM) {
  if (message == WM_SYS_SOUND) Sounds().push_back(int(wParam));
  return 0;
}

// The system sounds asked for while it lives.
class SoundLog {
 public:
  SoundLog() : m_hSaved(hMainWnd.load()), m_hWnd(plat::CreateWindowObject(LogSounds)) {
    Sounds().clear();
    hMainWnd = m_hWnd;
  }
  ~SoundLog() {
    hMainWnd = m_hSaved;
    plat::DestroyWindow(m_hWnd);
  }

 private:
  plat::HWND m_hSaved, m_hWnd;
};

cFlowCmd AttackCmd(int kind, int tenths, const cEdShot& e, int sound = 0, int soundCond = 0) {
  cFlowCmd c = Cmd(kind, tenths);
  c.m_spShot = boost::make_shared<cEdShot>(e);
  c.m_sSound = static_cast<int16_t>(sound);
  c.m_cSoundCond = static_cast<int8_t>(soundCond);
  return c;
}

constexpr int kFire = 7;  // the trigger the tests fire by hand

struct CmdWorld {
  testkit::cTestWorld world;
  cNpc* chara;
  CmdWorld(int level, const cFlowCmd& cmd) : world(FloorPlan(level)) {
    AddCellHero(world, builder::HeroDef(), 0, 8);
    chara = &AddAwake(world, WithFlows(Flyer(), {FlowOf(kFire, {cmd})}), 3, 3);
    chara->FireTrigger(kFire);
  }
};

}  // namespace

TEST(AttackCmd, ShotVolleysEveryTenthOfASecond) {
  struct Case {
    int level, tenths, volleys;
  } cases[] = {{1, 5, 5}, {2, 5, 5}, {1, 0, 1}, {1, 1, 1}, {2, 2, 2}};
  for (const Case& k : cases) {
    cEdShot e = PlainShot();
    e.m_cObjCount = 1;
    e.m_sSpeed = 10;
    CmdWorld w(k.level, AttackCmd(SHOT_CMD_SHOT, k.tenths, e));
    w.world.StepFrames(2);  // the flow starts in the first frame
    const int early = static_cast<int>(w.world.m_lShots.size());
    w.world.StepFrames(40);
    EXPECT_EQ(early, 1) << k.level << " " << k.tenths;
    EXPECT_EQ(w.world.m_nNextObjId, k.volleys) << "level " << k.level << " time " << k.tenths;
  }
}

TEST(AttackCmd, OneSwordPerCommandLinkedToItsOwner) {
  ScopedSwordTypes types({SwordOf({SwordFrame(20, 10, 0, 0, 0, 0, 0, 50)})});
  CmdWorld w(1, AttackCmd(SHOT_CMD_SWORD, 20, PlainShot()));
  w.world.StepFrames(30);
  ASSERT_EQ(w.world.m_lShots.size(), 1u);
  EXPECT_EQ(w.world.m_nNextObjId, 1);
  const cShot& sword = w.world.m_lShots.front();
  EXPECT_EQ(sword.m_bShot, 0);
  EXPECT_EQ(sword.m_pTarget, nullptr);
  ASSERT_EQ(w.chara->m_vShotLinks.size(), 1u);
  EXPECT_EQ(w.chara->m_vShotLinks[0].m_pObj, &sword);
  EXPECT_EQ(w.chara->m_vShotLinks[0].m_nKind, kShotLinkOwner);
}

TEST(AttackCmd, SoundRuleAndTheLiveShotCount) {
  for (int onScreen : {0, 1}) {
    for (int cond : {0, 1}) {
      SoundLog log;
      cEdShot e = PlainShot();
      e.m_cObjCount = 2;
      CmdWorld w(1, AttackCmd(SHOT_CMD_SHOT, 0, e, 3, cond));
      // Far off the view: the character is never on screen.
      if (!onScreen) w.chara->m_rcPos.m_dLeft += 2000, w.chara->RefreshRectX();
      w.world.StepFrame();
      const bool heard = cond == 0 || onScreen;
      EXPECT_EQ(Sounds(), heard ? std::vector<int>{3 + 16} : std::vector<int>{}) << onScreen << cond;
      EXPECT_EQ(w.world.m_nNextObjId, 2) << "fired either way";
      EXPECT_EQ(CountLiveShots(), static_cast<int>(w.world.m_lShots.size()));
    }
  }
}
