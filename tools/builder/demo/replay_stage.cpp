#include "tools/builder/demo/replay_stage.h"

#include <stdexcept>
#include <string>

#include "app/boot/boot_data.h"
#include "app/input/key_state.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/media/bitmaps.h"
#include "tools/builder/project/flow_builder.h"
#include "tools/builder/project/project_builder.h"

namespace builder {

namespace {

constexpr int kTurnVar = 2;  // stage variable: the walker's coin toss
constexpr int kTurnFlow = 1;
constexpr int kShootButton = 2;  // X

// Walks a while, then tosses a coin (a random operand) and turns on heads;
// also turns at walls.
cCharaDef RandomWalker() {
  cCharaDef def = EnemyDef("walker", kColWalker, 2, 100);
  StatusOpArgs toss;
  toss.destination = 1;  // a variable
  toss.varScope = 1;     // of the stage
  toss.varNumber = kTurnVar;
  toss.operand = 1;  // a random number
  toss.randA = 0;
  toss.randB = 1;
  def.m_vFlow.push_back(MakeFlow(
      kOnAlways, {GroundWalk(10, 6), StatusOp(toss), FlowOperation(kFlowStart, kTurnFlow, {StageVarIs(kTurnVar, 1)})}));
  def.m_vFlow.push_back(MakeFlowWithId(kTurnFlow, kOnFlowOperation, {Turn(kTurnAwayFromBlock), Turn(kTurnLeft)}));
  def.m_vFlow.push_back(MakeFlow(kOnBlockLeftRight, {Turn(kTurnAwayFromBlock)}));
  return def;
}

// Walks for a time the code command draws with rand.
cCharaDef CodeWalker() {
  cCharaDef def = EnemyDef("pacer", kColJumper, 2, 200);
  def.m_vFlow.push_back(MakeFlow(kOnAlways, {Code("S3 = rand(0, 3)"), GroundWalk(8, 4), Wait(2)}));
  def.m_vFlow.push_back(MakeFlow(kOnBlockLeftRight, {Turn(kTurnAwayFromBlock)}));
  return def;
}

cCharaDef SpreadShooter() {
  cCharaDef def = EnemyDef("shooter", kColShooter, 3, 300);
  cEdShot shot = AimedShotSettings(kShotEnemy, 30, 30, 1);
  shot.m_sAngleRand = 20;
  def.m_vFlow.push_back(
      MakeFlow(kOnAlways, {TargetHero(0), Turn(kTurnToTarget1), Shot(shot), Wait(12)}, {HeroWithin(20)}));
  return def;
}

cCharaDef RideBlock() {
  cCharaDef def = EnemyDef("lift", kColSign, 1, 0);
  def.m_cBlockChara = 1;
  def.m_cFlying = 2;  // rides along its row, stopped by blocks
  def.m_cFaction = 2;
  def.m_nBodyPower = 0;
  def.m_cInvincible = 2;
  def.m_vFlow.push_back(MakeFlow(kOnAlways, {Walk(2, 10, 10), Walk(3, 10, 10)}));
  return def;
}

// Walks on the arrow keys, jumps on up and shoots forwards while X is held;
// tough enough to walk through the enemies to the goal.
cCharaDef Hero() {
  cCharaDef def = HeroDef(kColHero);
  def.m_nMaxHp = 99;
  def.m_vFlow.push_back(MakeKeyHeldFlow(kDirRight, {Walk(3, 30, 1)}));
  def.m_vFlow.push_back(MakeKeyHeldFlow(kDirLeft, {Walk(2, 30, 1)}));
  def.m_vFlow.push_back(MakeKeyHeldFlow(kDirUp, {Jump(6, 2)}));
  cEdShot shot = AimedShotSettings(kShotHero, 60, 10, 1);
  shot.m_cTrajectory = 0;  // straight on
  def.m_vFlow.push_back(MakeButtonHeldFlow(kShootButton, {Shot(shot)}));
  return def;
}

cCharaDef Sign() {
  cCharaDef def = EnemyDef("sign", kColSign, 1, 0);
  def.m_cFaction = 2;
  def.m_nBodyPower = 0;
  def.m_cInvincible = 2;
  static_assert(kReplayChoiceVar == 4, "the code command below writes S4");
  def.m_vFlow.push_back(MakeFlow(kOnAlways,
                                 {Code("S1 = 1"), ChoiceMessage("LEFT OR RIGHT?\n#R1_D LEFT   #R2 RIGHT"),
                                  Code("S4 = fA"), Message("HOLD ON...", 10, true)},
                                 {HeroWithin(3), StageVarIs(1, 0)}));
  return def;
}

cCharaDef Goal() {
  cCharaDef def = EnemyDef("goal", kColGoal, 1, 1000);
  def.m_cFaction = 2;
  def.m_nBodyPower = 0;
  def.m_cInvincible = 2;
  def.m_vFlow.push_back(MakeFlow(kOnAlways, {StageClear(kNextInOrder)}, {HeroWithin(2, kCircle)}));
  return def;
}

}  // namespace

void WriteReplayProject(const std::filesystem::path& folder) {
  cProjectBuilder p;
  p.System().m_bReplayOn = 1;
  p.System().m_bReplayKeys = 1;
  p.System().m_bFileDialogs = 0;
  p.Options().m_nReplayAutoSave = 2;
  p.Options().m_nMessageAuto = 2;  // a second
  cStageBuilder& s = p.AddStage("Replay", 50, 15);
  s.Data().m_bReplaySave = 1;
  s.Data().m_bStageBanner = 0;
  s.Data().m_bStartBanner = 0;
  const int ground = s.AddBlock(SolidBlock(kImgGround));
  s.BlockRect(ground, 0, 13, 49, 14).BlockRect(ground, 0, 0, 0, 12).BlockRect(ground, 49, 0, 49, 12);
  s.Hero(s.AddChara(Hero()), 2, 12);
  s.Chara(s.AddChara(RandomWalker()), 12, 12);
  s.Chara(s.AddChara(CodeWalker()), 20, 12);
  s.Chara(s.AddChara(SpreadShooter()), 36, 12);
  s.Chara(s.AddChara(RideBlock()), 26, 10);
  s.Chara(s.AddChara(Sign()), 8, 12);
  s.Chara(s.AddChara(Goal()), 46, 12);
  cItemDef coin = ItemDef("coin", kItemCoin);
  coin.m_vCmd.push_back(AsSystem(Code("sys.score = sys.score + 10")));
  s.Item(s.AddItem(coin), 16, 11);
  p.Write(folder);
  WriteDemoMedia(folder);
  std::filesystem::create_directories(folder / "user_data");
  cBootData boot;
  boot.m_nDrawMode = 1;
  boot.m_bNoAsk = 1;
  const std::filesystem::path bootFile = folder / "user_data" / "Boot.dat";
  if (!boot.SaveFile(bootFile.string())) throw std::runtime_error("cannot write " + bootFile.string());
}

// Walks right in spurts, jumping between them once past the sign (over the
// walkers and the lift); at the sign's question DOWN moves to the second answer
// and Z takes it on the same frame (the cursor moves before the answer is
// taken; no UP is pressed while the question can be open, as the cursor wraps);
// X fires a few volleys on the way; Z goes on being pressed, so that the clear
// ends on it.
std::string ReplayPlayKeys() {
  std::string keys;
  for (int f = 60; f < 2400; f += 50) {
    keys += std::to_string(f) + " RIGHT 38\n";
    if (f >= 260) keys += std::to_string(f + 39) + " UP 10\n";
  }
  for (int f = 70; f < 2400; f += 40) {
    if (f < 260) keys += std::to_string(f) + " DOWN 1\n";
    keys += std::to_string(f) + " Z 1\n";
  }
  for (int f = 330; f < 2400; f += 300) keys += std::to_string(f) + " X 4\n";
  return keys;
}

}  // namespace builder
