// Flows made with the builder's helpers: their stored bytes, and that they come
// back intact through the program's own loaders, in a test project and in the
// demo game.
#include "tools/builder/project/flow_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "database/database.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "project/stage_data.h"
#include "project/stage_globals.h"
#include "support/temp_dir.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/media/bitmaps.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;
using namespace builder;

class FlowBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    OpenReport("Report_Game.txt");
    bQuit = 0;
    g_Database.SetDefault();
  }
  void TearDown() override { g_Database.SetDefault(); }

  testing_support::TempDir dir_;
};

// ---- comparisons of what was built with what was loaded ----

void ExpectSameConds(const cCondVector& built, const cCondVector& loaded) {
  ASSERT_EQ(built.Count(), loaded.Count());
  for (int i = 0; i < built.Count(); ++i) {
    SCOPED_TRACE("condition " + std::to_string(i));
    const cCond& b = built.At(i);
    const cCond& l = loaded.At(i);
    EXPECT_EQ(b.m_cKind, l.m_cKind);
    EXPECT_EQ(b.m_nValue, l.m_nValue);
    EXPECT_EQ(b.m_cSubject, l.m_cSubject);
    EXPECT_EQ(b.m_sNumber, l.m_sNumber);
    EXPECT_EQ(b.m_cLeftSrc, l.m_cLeftSrc);
    EXPECT_EQ(b.m_cLeftFlowVar, l.m_cLeftFlowVar);
    EXPECT_EQ(b.m_cRightSrc, l.m_cRightSrc);
    EXPECT_EQ(b.m_cOperator, l.m_cOperator);
    EXPECT_EQ(b.m_cShape, l.m_cShape);
  }
}

void ExpectSameCmd(const cFlowCmd& b, const cFlowCmd& l) {
  EXPECT_EQ(b.m_cSystem, l.m_cSystem);
  EXPECT_EQ(b.m_cKind, l.m_cKind);
  EXPECT_EQ(b.m_strText, l.m_strText);
  EXPECT_EQ(b.m_sTime, l.m_sTime);
  EXPECT_EQ(b.m_sSound, l.m_sSound);
  EXPECT_EQ(b.m_vParam, l.m_vParam);
  ASSERT_EQ(!b.m_spMove, !l.m_spMove);
  if (b.m_spMove) {
    EXPECT_EQ(b.m_spMove->m_cDestMode, l.m_spMove->m_cDestMode);
    EXPECT_EQ(b.m_spMove->m_cDir, l.m_spMove->m_cDir);
    EXPECT_EQ(b.m_spMove->m_sSpeed, l.m_spMove->m_sSpeed);
    EXPECT_EQ(b.m_spMove->m_cMoveAnime, l.m_spMove->m_cMoveAnime);
    EXPECT_EQ(b.m_spMove->m_cFollowFacing, l.m_spMove->m_cFollowFacing);
  }
  ASSERT_EQ(!b.m_spShot, !l.m_spShot);
  if (b.m_spShot) {
    EXPECT_EQ(b.m_spShot->m_cObjCount, l.m_spShot->m_cObjCount);
    EXPECT_EQ(b.m_spShot->m_sGraphic, l.m_spShot->m_sGraphic);
    EXPECT_EQ(b.m_spShot->m_cTrajectory, l.m_spShot->m_cTrajectory);
    EXPECT_EQ(b.m_spShot->m_sSpeed, l.m_spShot->m_sSpeed);
    EXPECT_EQ(b.m_spShot->m_cUseLife, l.m_spShot->m_cUseLife);
    EXPECT_EQ(b.m_spShot->m_sLife, l.m_spShot->m_sLife);
    EXPECT_EQ(b.m_spShot->m_nPower, l.m_spShot->m_nPower);
    EXPECT_EQ(b.m_spShot->m_cUserFaction, l.m_spShot->m_cUserFaction);
  }
  ASSERT_EQ(!b.m_spCond, !l.m_spCond);
  if (b.m_spCond) {
    EXPECT_EQ(b.m_spCond->m_cSwitch, l.m_spCond->m_cSwitch);
    ExpectSameConds(b.m_spCond->m_vCond, l.m_spCond->m_vCond);
  }
}

void ExpectSameFlows(const cFlowVector& built, const cFlowVector& loaded) {
  ASSERT_EQ(built.Count(), loaded.Count());
  for (int f = 0; f < built.Count(); ++f) {
    SCOPED_TRACE("flow " + std::to_string(f));
    const cFlow& b = built.At(f);
    const cFlow& l = loaded.At(f);
    EXPECT_EQ(b.m_cId, l.m_cId);
    EXPECT_EQ(b.m_cTrigger, l.m_cTrigger);
    EXPECT_EQ(b.m_cCondMode, l.m_cCondMode);
    ExpectSameConds(b.m_vCond, l.m_vCond);
    ASSERT_EQ(b.m_vCmd.Count(), l.m_vCmd.Count());
    for (int c = 0; c < b.m_vCmd.Count(); ++c) {
      SCOPED_TRACE("command " + std::to_string(c));
      ExpectSameCmd(b.m_vCmd.At(c), l.m_vCmd.At(c));
    }
  }
}

// ---- bytes ----

// Little-endian fields, written one by one as the record layout has them.
struct Le {
  std::string s;
  Le& I8(int v) { return Put(v, 1); }
  Le& I16(int v) { return Put(v, 2); }
  Le& I32(int v) { return Put(v, 4); }
  Le& Put(int v, int n) {
    for (int i = 0; i < n; ++i) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return *this;
  }
};

TEST_F(FlowBuilderTest, SmallFlowHasTheRecordLayout) {
  cFlow flow = MakeFlow(kOnBlockLeftRight, {Turn(kTurnAwayFromBlock)}, {StageVarIs(1, 0)});
  ASSERT_EQ(flow.SaveFile("flow.dat"), 1);

  Le e;
  e.I32(988);                                   // data version
  e.I32(10);                                    // flow: ten blocks
  e.I8(0).I8(0).I8(0).I8(0).I8(0);              // id, switch, test play only, condition mode, once
  e.I8(12);                                     // trigger: a block at the left or right side
  e.I8(0).I8(0).I8(3).I8(0);                    // partner, partner slot, key leeway 3, key repeat
  e.I32(1).I32(1);                              // one string: the empty name
  e.I32(1);                                     // one condition
  e.I32(23);                                    //   23 blocks
  e.I8(2).I32(0).I32(0).I32(0);                 //   stage variable; value 0; random bounds
  e.I8(0).I8(0).I8(0).I8(0).I16(1).I8(0);       //   subject, item, left source, scope, number 1, flow var
  e.I8(0).I8(0).I8(0).I8(0).I16(0).I8(0);       //   the right operand
  e.I8(0).I8(0).I8(0).I8(0).I8(0).I8(0).I8(0);  //   equal, value mode, coordinates, flags, shape
  e.I32(0);                                     //   no strings
  e.I32(0);                                     // no key steps
  e.I32(1);                                     // one command
  e.I32(8);                                     //   eight blocks
  e.I8(0).I8(9).I16(0).I16(0).I8(0);            //   character command "向き変更", time, step, waits
  e.I16(0).I8(1).I16(0);                        //   no sound (only when the state says), no animation
  e.I32(1).I32(1);                              //   the empty text
  e.I32(0).I32(0).I32(0);                       //   no move, shot or condition settings
  e.I32(0);                                     //   no nested flows
  e.I32(1).I32(11);                             //   one parameter: away from the last block hit
  EXPECT_EQ(testing_support::ReadAll(dir_.path() / "flow.dat"), e.s);
}

// ---- loading back ----

TEST_F(FlowBuilderTest, EveryHelperLoadsBackThroughTheStageLoader) {
  cProjectBuilder p;
  for (int i = 0; i < 3; ++i) p.Database().m_vSound.push_back(cSoundDef());
  const int sound = p.Database().m_vSound.Count() - 1;  // beyond the default list's sounds
  ASSERT_GE(sound, g_Database.m_vSound.Count());

  cCharaDef actor = EnemyDef("actor", 1, 5, 10);
  actor.m_vFlow.push_back(MakeFlow(kOnAlways, {GroundWalk(12, 10), Walk(3, 20, 5), Wait(7), Jump(5, sound)}));
  actor.m_vFlow.push_back(MakeFlow(
      kOnAlways, {TargetHero(1), Turn(kTurnToTarget1), Shot(AimedShotSettings(kShotEnemy, 25, 40, 2), 5, sound)},
      {HeroWithin(12), StageVarIs(2, 0)}, true));
  actor.m_vFlow.push_back(MakeFlow(kOnCharaHit,
                                   {ChoiceMessage("#R1_D YES #R2 NO"), FlowOperation(kFlowStart, 4, {FlowVarIs(1, 2)}),
                                    FlowOperation(kFlowHalt, 5), Message("BYE", 20, false)}));
  actor.m_vFlow.push_back(MakeFlowWithId(4, kOnFlowOperation,
                                         {Code("S2 = 1"), PlaySound(sound), AddToSystemValue(kSysScore, 50),
                                          StageClear(kNextByNumber, 3)}));
  cItemDef item = ItemDef("prize", 1);
  item.m_sSound = static_cast<int16_t>(sound);
  item.m_vCmd.push_back(AsSystem(AddToSystemValue(kSysLives, 1)));
  item.m_vCmd.push_back(AsSystem(Message("1UP!", 10, false)));
  item.m_vCmd.push_back(AsSystem(StageClear(kWorldClear)));

  cStageBuilder& s = p.AddStage("Flows", 20, 10);
  s.Hero(s.AddChara(HeroDef()), 1, 8).Chara(s.AddChara(actor), 10, 8).Item(s.AddItem(item), 5, 8);
  p.Write(dir_.path());

  ASSERT_EQ(g_Database.LoadDatabase(), 1);
  ASSERT_EQ(g_PlayStage.LoadFile("data\\stg4\\Flows.stg4_000"), 1);
  ASSERT_EQ(g_PlayStage.m_vCharas.Count(), 2);
  {
    SCOPED_TRACE("placed character");
    ExpectSameFlows(actor.m_vFlow, g_PlayStage.m_vCharas.At(1).m_vFlow);
  }
  {
    SCOPED_TRACE("stage palette");
    ExpectSameFlows(actor.m_vFlow, g_PlayStage.m_vCharaPalette.At(2).m_vFlow);
  }
  ASSERT_EQ(g_PlayStage.m_vItems.Count(), 1);
  const cItemDef& placed = g_PlayStage.m_vItems.At(0);
  EXPECT_EQ(placed.m_sSound, sound);
  ASSERT_EQ(placed.m_vCmd.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("item command " + std::to_string(i));
    ExpectSameCmd(item.m_vCmd.At(i), placed.m_vCmd.At(i));
  }
}

TEST_F(FlowBuilderTest, SystemCommandsTakeTheirOwnKindNumbers) {
  struct Case {
    cFlowCmd cmd;
    int systemKind;
  };
  const Case cases[] = {{StageClear(kWorldClear), 2},
                        {Message("HI"), 4},
                        {AddToSystemValue(kSysScore, 1), 7},
                        {PlaySound(1), 20},
                        {Code("C1 = 1"), 22}};
  for (const Case& c : cases) {
    const cFlowCmd sys = AsSystem(c.cmd);
    EXPECT_EQ(sys.m_cSystem, 1);
    EXPECT_EQ(sys.m_cKind, c.systemKind);
    EXPECT_EQ(sys.m_vParam.Count(), c.cmd.m_vParam.Count()) << c.systemKind;
  }
  // Movement, attacks and flow operations have no system twin; nor has a
  // command that already is one.
  EXPECT_THROW(AsSystem(Jump(4)), std::invalid_argument);
  EXPECT_THROW(AsSystem(FlowOperation(kFlowStart, 1)), std::invalid_argument);
  EXPECT_THROW(AsSystem(AsSystem(Code("C1 = 1"))), std::invalid_argument);
}

// The demo's data as the game reads it: its database first, then a stage.
TEST_F(FlowBuilderTest, DemoCharactersAndItemsCarryTheirFlows) {
  WriteDemoGame(dir_.path() / "play");
  fs::copy(dir_.path() / "play" / "default", dir_.path() / "data", fs::copy_options::recursive);
  ASSERT_EQ(g_Database.LoadDatabase(), 1);
  ASSERT_EQ(g_PlayStage.LoadFile("data\\stg4\\Stage1.stg4_000"), 1);
  const cStageData& stage = g_PlayStage;

  auto placed = [&](const std::string& name) -> const cCharaDef& {
    for (const cCharaDef& c : stage.m_vCharas)
      if (c.m_strName == name) return c;
    ADD_FAILURE() << "no " << name << " in the stage";
    return stage.m_vCharas.At(0);
  };
  auto kinds = [](const cFlow& f) {
    std::vector<int> k;
    for (const cFlowCmd& c : f.m_vCmd) k.push_back(c.m_cKind);
    return k;
  };

  // The walker walks and turns back at walls.
  const cCharaDef& walker = placed("walker");
  ASSERT_EQ(walker.m_vFlow.Count(), 2);
  EXPECT_EQ(kinds(walker.m_vFlow.At(0)), std::vector<int>({3}));
  ASSERT_TRUE(walker.m_vFlow.At(0).m_vCmd.At(0).m_spMove);
  EXPECT_GT(walker.m_vFlow.At(0).m_vCmd.At(0).m_spMove->m_sSpeed, 0);
  EXPECT_EQ(walker.m_vFlow.At(1).m_cTrigger, kOnBlockLeftRight);

  // The jumper jumps with its sound, which survived the check against Sound.dat.
  const cCharaDef& jumper = placed("jumper");
  EXPECT_EQ(kinds(jumper.m_vFlow.At(0)), std::vector<int>({3, 10, 1}));
  const cFlowCmd& jump = jumper.m_vFlow.At(0).m_vCmd.At(1);
  EXPECT_GT(jump.m_vParam.At(2), 0);
  EXPECT_GT(jump.m_sSound, 1);

  // The shooter (in stage 2) aims at the hero and fires at it once it is near.
  ASSERT_EQ(g_PlayStage.LoadFile("data\\stg4\\Stage2.stg4_000"), 1);
  const cFlow& shooting = placed("shooter").m_vFlow.At(0);
  EXPECT_EQ(kinds(shooting), std::vector<int>({21, 9, 11, 1}));
  EXPECT_EQ(shooting.m_vCond.At(0).m_cKind, COND_DISTANCE);
  const cFlowCmd& shot = shooting.m_vCmd.At(2);
  ASSERT_TRUE(shot.m_spShot);
  EXPECT_EQ(shot.m_spShot->m_sGraphic, kShotEnemy);
  EXPECT_EQ(shot.m_spShot->m_cTrajectory, 1);
  EXPECT_GT(shot.m_sSound, 1);
  // The goal clears the stage.
  EXPECT_EQ(kinds(placed("goal").m_vFlow.At(0)), std::vector<int>({17}));

  // The sign asks with two answers and each answer starts its own reply.
  ASSERT_EQ(g_PlayStage.LoadFile("data\\stg4\\Stage1.stg4_000"), 1);
  const cCharaDef& sign = placed("sign");
  ASSERT_EQ(sign.m_vFlow.Count(), 3);
  const cFlow& asking = sign.m_vFlow.At(0);
  EXPECT_EQ(kinds(asking), std::vector<int>({37, 19, 16, 16}));
  const cFlowCmd& question = asking.m_vCmd.At(1);
  EXPECT_EQ(question.m_vParam.At(19), 1);
  EXPECT_NE(question.m_strText.find("#R1"), std::string::npos);
  EXPECT_NE(question.m_strText.find("#R2"), std::string::npos);
  for (int answer = 1; answer <= 2; ++answer) {
    const cFlowCmd& op = asking.m_vCmd.At(1 + answer);
    ASSERT_TRUE(op.m_spCond);
    EXPECT_EQ(op.m_spCond->m_cSwitch, 1);
    EXPECT_EQ(op.m_spCond->m_vCond.At(0).m_nValue, answer);
    EXPECT_EQ(sign.m_vFlow.At(answer).m_cId, op.m_vParam.At(2));
    EXPECT_EQ(sign.m_vFlow.At(answer).m_cTrigger, kOnFlowOperation);
  }

  // Coins and gems score, the heart gives a life, each with its sound.
  for (const cItemDef& item : stage.m_vItems) {
    SCOPED_TRACE(item.m_strName);
    ASSERT_EQ(item.m_vCmd.Count(), 1);
    EXPECT_EQ(item.m_vCmd.At(0).m_cSystem, 1);
    EXPECT_EQ(item.m_vCmd.At(0).m_cKind, 22);
    EXPECT_NE(item.m_vCmd.At(0).m_strText.find(item.m_strName == "1up" ? "sys.life" : "sys.score"),
              std::string::npos);
    EXPECT_GT(item.m_sSound, 1);
  }
}

}  // namespace
