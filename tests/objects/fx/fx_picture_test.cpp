// The picture command on both back ends: a picture from a bitmap of the
// project, replaced and removed by its ID, every picture removed, the waits
// of pictures and effects, and a missing bitmap closing the program.
#include <gtest/gtest.h>

#include "database/database.h"
#include "database/flow_cmd.h"
#include "foundation/fatal.h"
#include "fx_fixture.h"
#include "graphics/dd_surface.h"
#include "objects/chara/hero.h"
#include "objects/cmd/effect_cmds.h"
#include "objects/cmd/sys_cmd_table.h"
#include "objects/fx/overlay_surfaces.h"
#include "objects/world/object_services.h"
#include "objects_fixture.h"
#include "support/bmp_fixture.h"
#include "support/draw_fixture.h"
#include "support/temp_dir.h"

using namespace objects_test;

namespace {

cFlowCmd Picture(int index, int kind, int end, int time, int wait, int useId, int id, int zoom = 100) {
  cFlowCmd cmd;
  cmd.m_vParam.assign(16, 0);
  cmd.m_vParam[0] = index;
  cmd.m_vParam[1] = kind;
  cmd.m_vParam[7] = zoom;
  cmd.m_vParam[8] = end;
  cmd.m_vParam[9] = time;
  cmd.m_vParam[10] = wait;
  cmd.m_vParam[12] = useId;
  cmd.m_vParam[13] = id;
  return cmd;
}

// Pictures 1 (8 x 4) and 2 (6 x 6) in bmp\picture; picture 3 names a missing file.
class FxPictures : public testing_support::BothBackEnds {
 protected:
  void SetUp() override {
    BothBackEnds::SetUp();
    dir.ChangeInto();
    for (auto [name, w, h] : {std::tuple{"a.bmp", 8, 4}, std::tuple{"b.bmp", 6, 6}}) {
      testing_support::BmpSpec bmp;
      bmp.width = w;
      bmp.height = h;
      bmp.pixels.assign(w * h, 0x00FF0000);
      testing_support::WriteAll(dir.path() / "bmp" / "picture" / name, testing_support::MakeBmp(bmp));
    }
    g_Database.m_vPicture.assign(4, cPictureDef());
    g_Database.m_vPicture[1].m_strFile = "bmp\\picture\\a.bmp";
    g_Database.m_vPicture[2].m_strFile = "bmp\\picture\\b.bmp";
    g_Database.m_vPicture[3].m_strFile = "bmp\\picture\\none.bmp";
    world = std::make_unique<testkit::cTestWorld>(FloorPlan());
    InstallObjectServices();
    npc = &world->AddNpc(Walker(), 3, 3);
  }
  void TearDown() override {
    world->m_lPictures.clear();
    DDReleaseSurfaceList(g_PictureSurfaces);
    g_PictureSurfaces.clear();
    g_PictureDescs.clear();
    world.reset();
    bQuit = 0;
    TakePendingCloseRequest();
    BothBackEnds::TearDown();
  }
  testing_support::TempDir dir;
  std::unique_ptr<testkit::cTestWorld> world;
  cNpc* npc = nullptr;
};

TEST_P(FxPictures, ShownReplacedByIdAndRemoved) {
  ShowPictureByCommand(*npc, Picture(1, 0, 1, 0, 0, 1, 7, 150));
  ShowPictureByCommand(*npc, Picture(2, 0, 1, 0, 0, 0, 0));
  ASSERT_EQ(world->m_lPictures.size(), 2u);
  ASSERT_EQ(g_PictureSurfaces.size(), 2u);
  EXPECT_EQ(world->m_lPictures.front().m_nW, 12);  // 8 at 150 %
  EXPECT_EQ(world->m_lPictures.front().m_nH, 6);
  // ID 7 becomes picture 2 at the same place in both lists
  cHero& hero = world->AddPlayer(builder::HeroDef(), 1, 1);
  cFlowCmd replace = Picture(2, 0, 1, 0, 0, 1, 7);
  GetSysCmdWorker(17)(hero, replace);
  ASSERT_EQ(world->m_lPictures.size(), 2u);
  EXPECT_EQ(world->m_lPictures.front().m_nIndex, 2);
  EXPECT_EQ(g_PictureSurfaces.front().nWidth, 6);
  ShowPictureByCommand(*npc, Picture(0, 0, 0, 0, 0, 1, 8));  // no such ID: nothing
  EXPECT_EQ(world->m_lPictures.size(), 2u);
  ShowPictureByCommand(*npc, Picture(0, 0, 0, 0, 0, 1, 7));  // ID 7 removed
  ASSERT_EQ(world->m_lPictures.size(), 1u);
  EXPECT_EQ(g_PictureSurfaces.size(), 1u);
  EXPECT_EQ(world->m_lPictures.front().m_nSetting1, 0);
  world->m_bCloseRequest = 1;  // the stage is closing: nothing
  ShowPictureByCommand(*npc, Picture(0, 0, 0, 0, 0, 0, 0));
  ShowPictureByCommand(*npc, Picture(2, 0, 1, 0, 0, 0, 0));
  EXPECT_EQ(world->m_lPictures.size(), 1u);
  world->m_bCloseRequest = 0;
  ShowPictureByCommand(*npc, Picture(0, 0, 0, 0, 0, 0, 0));  // all removed
  EXPECT_TRUE(world->m_lPictures.empty());
  EXPECT_TRUE(g_PictureSurfaces.empty());
  EXPECT_TRUE(world->m_vWaits.empty());
}

TEST_P(FxPictures, WaitsForPicturesAndEffectsThenRemovesThePicture) {
  ShowPictureByCommand(*npc, Picture(1, 0, 2, 3, 1, 0, 0));  // 0.3 s, waited for
  ShowPictureByCommand(*npc, Picture(1, 0, 0, 0, 1, 0, 0));  // until the key, waited for
  ShowPictureByCommand(*npc, Picture(1, 0, 1, 0, 1, 0, 0));  // until the stage ends: no wait
  ASSERT_EQ(world->m_vWaits.size(), 2u);
  EXPECT_EQ(world->m_vWaits[0].request.m_nKind, WAIT_PICTURE);
  EXPECT_EQ(world->m_vWaits[0].request.m_bKey, 0);
  EXPECT_EQ(world->m_vWaits[0].request.m_nFrames, 18);
  EXPECT_EQ(world->m_vWaits[1].request.m_bKey, 1);
  EXPECT_EQ(world->m_vWaits[1].post, 0);
  EXPECT_EQ(world->m_lPictures.size(), 1u);  // the waited ones are gone
  EXPECT_EQ(g_PictureSurfaces.size(), 1u);

  g_Database.m_vEffect.assign(2, cEffectDef());
  g_Database.m_vEffect[1].m_vFrame.assign(3, cEffectFrame());
  g_Database.m_vEffect[1].m_vFrame[2].m_nTime = 4;
  UseEffects({});
  cFlowCmd effect;
  effect.m_vParam = {1, 0, 0, 0, 0, 0, 0, 100, 1, 0};
  ShowEffectByCommand(*npc, effect);
  ASSERT_EQ(world->m_vWaits.size(), 3u);
  EXPECT_EQ(world->m_vWaits[2].request.m_nKind, WAIT_EFFECT);
  EXPECT_EQ(world->m_vWaits[2].request.m_nFrames, 36);  // (1 + 1 + 4) x 6
}

TEST_P(FxPictures, MissingBitmapClosesTheProgram) {
  ShowPictureByCommand(*npc, Picture(3, 0, 1, 0, 0, 0, 0));
  EXPECT_NE(bQuit.load(), 0);
  EXPECT_TRUE(world->m_lPictures.empty());
  EXPECT_TRUE(g_PictureSurfaces.empty());
}

// A picture beside the character is fixed once at its centre unless the
// switch lets it follow the character.
TEST_P(FxPictures, CharacterPictureFollowsOnlyWithTheSwitch) {
  npc->m_nId = 42;
  for (int follow : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat833, follow);
    ShowPictureByCommand(*npc, Picture(1, 1, 1, 0, 0, 0, 0));
    const cPicture& pic = world->m_lPictures.back();
    EXPECT_EQ(pic.m_nCharaId, npc->m_nId);
    EXPECT_EQ(pic.m_dCentreX, npc->m_rcPos.m_dLeft + npc->m_nW / 2);
    EXPECT_EQ(pic.m_bAnchored, follow ? 0 : 1);
  }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, FxPictures, ::testing::Bool());

}  // namespace
