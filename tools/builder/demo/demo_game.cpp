#include "tools/builder/demo/demo_game.h"

#include "app/input/key_state.h"

#include "tools/builder/media/bitmaps.h"
#include "tools/builder/media/files.h"
#include "tools/builder/media/palette.h"
#include "tools/builder/media/sounds.h"
#include "tools/builder/project/flow_builder.h"
#include "tools/builder/project/project_builder.h"

namespace builder {

namespace {

// Music definitions of the demo's Bgm.dat (0 and 1 are the defaults a list keeps).
enum DemoBgm { kBgmTitle = 2, kBgmMap, kBgmStage, kBgmCave };
// Sound definitions of Sound.dat.
enum DemoSound { kSoundJump = 2, kSoundCoin, kSoundShot };
// Character effects of CharaEffect.dat (0 is none), and the kinds they are.
enum DemoCharaEffect { kFxGhost = 1, kFxGlow };
constexpr int kFxKindTint = 13, kFxKindHalf = 14;  // "色変化", "半透明"

void FillDatabase(cDatabase& db) {
  const char* const music[] = {kTitleMusic, kMapMusic, kStageMusic, kCaveMusic};
  const char* const musicNames[] = {"Title", "Map", "Stage", "Cave"};
  for (int i = 0; i < 4; ++i) {
    cBgmDef def;
    def.m_strName = musicNames[i];
    def.m_strFile = music[i];
    db.m_vBgm.push_back(def);
  }
  const char* const soundNames[] = {"Jump", "Coin", "Shot"};
  for (int i = 0; i < 3; ++i) {
    cSoundDef def;
    def.m_strName = soundNames[i];
    def.m_strFile = kDemoSoundFiles[i];
    db.m_vSound.push_back(def);
  }
  // The twilight stage's translucent characters: a ghost drawn half
  // transparent all its life (999.9 seconds, no blinking), and lanterns
  // that glow yellow from level 1 to 4 in a second.
  db.m_vCharaEffect.assign(3, cCharaEffectDef{});
  cCharaEffectDef& ghost = db.m_vCharaEffect.At(kFxGhost);
  ghost.m_strName = "ghost";
  ghost.m_nKind = kFxKindHalf;
  ghost.m_nParam[0] = 9999;  // tenths of a second
  ghost.m_nParam[1] = 9999;  // the blink interval (frames): never
  cCharaEffectDef& glow = db.m_vCharaEffect.At(kFxGlow);
  glow.m_strName = "glow";
  glow.m_nKind = kFxKindTint;
  glow.m_nParam[0] = 10;
  glow.m_nParam[1] = 1;
  glow.m_nParam[2] = 4;
  glow.m_nParam[3] = pal::Shade(kYellow, 7);
}

void FillSystem(cSystemData& sys, const DemoOptions& options) {
  sys.m_strTitle = "Demo Quest";
  sys.m_bRetryMenu = 1;  // a death in the story asks: retry, or back to the map
  if (options.storyLives > 0) {
    sys.m_vUnlimitedLives.At(0) = 0;
    sys.m_vStartLives.At(0) = options.storyLives;
  }
  sys.m_bCarryLives = options.carryLives ? 1 : 0;
  if (options.bonusLifeScore > 0) {
    sys.m_bBonusLife = 1;
    sys.m_nBonusLifeScore = options.bonusLifeScore;
  }
  // Story slots and rankings (on in a new project too), one challenge stage,
  // and F1/F2 saving the play as a replay and the pause menu on SPACE (both
  // off in a new project).
  sys.m_bStorySlots = 1;
  for (int mode = 0; mode < 3; ++mode) sys.m_vRankSettings.At(mode).m_bRanking = 1;
  sys.m_nChallengeStages = 1;
  sys.m_bReplayOn = 1;
  sys.m_bReplayKeys = 1;
  sys.m_bSpacePause = 1;  // SPACE opens the pause menu (quit, retry, back to the map)
  // The normal font's face is proportional: each glyph centred in its cell
  // reads evenly, where glyphs at the cell's left edge leave gaps after the
  // narrow ones.
  sys.m_nFontOptionC = 1;
  for (int i = 0; i < kSysSoundCount; ++i) sys.m_vSysSoundNames.At(i) = kSysSoundFiles[i];
  for (int i = 0; i < kSceneMusicCount; ++i) sys.m_vSceneMusic.At(i) = i == 1 ? kBgmMap : kBgmTitle;
}

// ---- what the demo's characters and items do ----
//
// Stage variable 1 remembers that the sign has spoken (the sign speaks once
// per stage); the sign's two answers start its flows 1 and 2.
constexpr int kSignSpokeVar = 1;
enum SignFlowId { kSignSaysYes = 1, kSignSaysNo = 2 };

// The player's hero: walks while Left or Right is held (a tenth of a second
// at a time), jumps on Up; Up with Left or Right does both.
void GiveHeroFlows(cCharaDef& def) {
  const uint16_t upRight = kDirUp | kDirRight, upLeft = kDirUp | kDirLeft;
  def.m_vFlow.push_back(MakeKeyHeldFlow({kDirRight, upRight}, {Walk(3, 30, 1)}));
  def.m_vFlow.push_back(MakeKeyHeldFlow({kDirLeft, upLeft}, {Walk(2, 30, 1)}));
  def.m_vFlow.push_back(MakeKeyHeldFlow({kDirUp, upRight, upLeft}, {Jump(6, kSoundJump)}));
}

// Walks back and forth, turning at floor edges and at walls.
void GiveWalkerFlows(cCharaDef& def) {
  def.m_vFlow.clear();
  def.m_vFlow.push_back(MakeFlow(kOnAlways, {GroundWalk(10, 10)}));
  def.m_vFlow.push_back(MakeFlow(kOnBlockLeftRight, {Turn(kTurnAwayFromBlock)}));
}

// Walks a little, jumps three blocks high, and again.
void GiveJumperFlows(cCharaDef& def) {
  def.m_vFlow.clear();
  def.m_vFlow.push_back(MakeFlow(kOnAlways, {GroundWalk(6, 12), Jump(6, kSoundJump), Wait(3)}));
  def.m_vFlow.push_back(MakeFlow(kOnBlockLeftRight, {Turn(kTurnAwayFromBlock)}));
}

// Once the hero is within ten blocks: faces it and fires a shot that aims at
// it, then rests a second and a half.
void GiveShooterFlows(cCharaDef& def) {
  def.m_vFlow.clear();
  def.m_vFlow.push_back(MakeFlow(kOnAlways,
                                 {TargetHero(0), Turn(kTurnToTarget1),
                                  Shot(AimedShotSettings(kShotEnemy, 30, 30, 1), 0, kSoundShot), Wait(15)},
                                 {HeroWithin(20)}));
}

// When the hero comes near: a question with two answers, then the answer's reply.
void GiveSignFlows(cCharaDef& def) {
  def.m_vFlow.clear();
  def.m_vFlow.push_back(MakeFlow(
      kOnAlways,
      {Code("S1 = 1"), ChoiceMessage("WELCOME, TRAVELLER!\nREADY FOR AN ADVENTURE?\n#R1_D YES   #R2 NO"),
       FlowOperation(kFlowStart, kSignSaysYes, {FlowVarIs(1, 1)}),
       FlowOperation(kFlowStart, kSignSaysNo, {FlowVarIs(1, 2)})},
      {HeroWithin(3), StageVarIs(kSignSpokeVar, 0)}));
  def.m_vFlow.push_back(MakeFlowWithId(kSignSaysYes, kOnFlowOperation,
                                       {Message("GREAT! RUN RIGHT TO THE FLAG.\nMIND THE ENEMIES!")}));
  def.m_vFlow.push_back(MakeFlowWithId(kSignSaysNo, kOnFlowOperation,
                                       {Message("TOO BAD... THE FLAG WAITS\nAT THE FAR RIGHT ANYWAY.")}));
}

// The hero at the flag clears the stage, after the farewell message when
// there is one. In the story play goes back to the world map, which marks the
// stage cleared, opens the next one and saves the story; the challenge stage
// goes on to the next one by number (the list, past the last).
void GiveGoalFlows(cCharaDef& def, eNextStage next, const std::string& farewell) {
  def.m_vFlow.clear();
  std::vector<cFlowCmd> cmds;
  if (!farewell.empty()) cmds.push_back(Message(farewell));
  cmds.push_back(StageClear(next));
  def.m_vFlow.push_back(MakeFlow(kOnAlways, cmds, {HeroWithin(2, kCircle)}));
}

// An item whose commands run for the hero who takes it: `expression` in the
// expression language, with the item's pick-up sound.
cItemDef ScoringItem(const std::string& name, int image, const std::string& expression) {
  cItemDef def = ItemDef(name, image);
  def.m_sSound = kSoundCoin;
  def.m_vCmd.push_back(AsSystem(Code(expression)));
  return def;
}

// The common ground of every stage: a floor with gaps, the hero at the left.
struct StageParts {
  int ground, brick, question, spring, goal, cloud;
  int hero, walker, jumper, shooter, sign, flag;
  int coin, gem, heart;
};

StageParts AddParts(cStageBuilder& s, eNextStage goalNext = kWorldClear, const std::string& farewell = "") {
  StageParts p{};
  s.Data().m_bReplaySave = 1;
  s.Data().m_bBgmLoop = 1;          // the stage's music starts over at its end, in play and in replays
  s.Data().m_nHeroInvincible = 60;  // a second to get clear after a hit
  p.ground = s.AddBlock(SolidBlock(kImgGround));
  p.brick = s.AddBlock(SolidBlock(kImgBrick));
  p.question = s.AddBlock(SolidBlock(kImgQuestion));
  cBlockDef spring = SolidBlock(kImgSpring);
  spring.m_cSpecial = 1;
  spring.m_nSpecialX = 12;
  p.spring = s.AddBlock(spring);
  p.goal = s.AddBlock(SolidBlock(kImgGoal, false));  // a sign the hero walks past to the flag
  p.cloud = s.AddBlock(SolidBlock(kImgCloud));
  cCharaDef hero = HeroDef(kColHero);
  GiveHeroFlows(hero);
  p.hero = s.AddChara(hero);
  cCharaDef walker = EnemyDef("walker", kColWalker, 1, 100);
  GiveWalkerFlows(walker);
  p.walker = s.AddChara(walker);
  cCharaDef jumper = EnemyDef("jumper", kColJumper, 2, 200);
  GiveJumperFlows(jumper);
  p.jumper = s.AddChara(jumper);
  cCharaDef shooter = EnemyDef("shooter", kColShooter, 3, 300);
  GiveShooterFlows(shooter);
  p.shooter = s.AddChara(shooter);
  cCharaDef sign = EnemyDef("sign", kColSign, 1, 0);
  sign.m_cFaction = 2;
  sign.m_nBodyPower = 0;
  sign.m_cInvincible = 2;
  GiveSignFlows(sign);
  p.sign = s.AddChara(sign);
  cCharaDef flag = EnemyDef("goal", kColGoal, 1, 1000);
  flag.m_cFaction = 2;
  flag.m_nBodyPower = 0;
  flag.m_cInvincible = 2;
  GiveGoalFlows(flag, goalNext, farewell);
  p.flag = s.AddChara(flag);
  p.coin = s.AddItem(ScoringItem("coin", kItemCoin, "sys.score = sys.score + 10"));
  p.gem = s.AddItem(ScoringItem("gem", kItemGem, "sys.score = sys.score + 100"));
  p.heart = s.AddItem(ScoringItem("1up", kItemHeart, "sys.life = sys.life + 1"));
  return p;
}

// The first stage is an easy walk: no gap to fall into, the walker patrols
// the ledge above the way (it never comes down to a hero who waits) and one
// jumper hops on the ground, so that holding Right (answering the sign)
// reaches the flag unhurt.
void Stage1(cStageBuilder& s) {
  StageParts p = AddParts(s);
  s.Data().m_nBgm = kBgmStage;
  s.Background(kDemoBackgrounds[0], 0.25, 0.0);
  s.BlockRect(p.ground, 0, 13, 59, 14);
  s.BlockRow(p.brick, 10, 14, 9).Block(p.question, 12, 9);
  s.BlockRow(p.cloud, 24, 28, 8);
  s.Hero(p.hero, 2, 12);
  s.Chara(p.sign, 5, 12);
  s.Text("WELCOME! GO RIGHT TO THE FLAG.");
  s.Chara(p.walker, 12, 8).Chara(p.jumper, 44, 12);
  for (int x = 10; x <= 14; ++x) s.Item(p.coin, x, 8);
  for (int x = 30; x <= 38; x += 2) s.Item(p.coin, x, 12);
  s.Item(p.gem, 26, 7).Item(p.heart, 12, 5);
  s.Block(p.goal, 56, 12).Chara(p.flag, 57, 12);
}

// Two gaps of two blocks, each crossed by a jump from the last two blocks
// before its edge. The spring lies in the ground at the start: it throws a
// hero walking on it six blocks high, and holding Right lands it about six
// blocks on, well before the first gap.
void Stage2(cStageBuilder& s) {
  StageParts p = AddParts(s);
  s.Data().m_nBgm = kBgmStage;
  s.Background(kDemoBackgrounds[1], 0.5, 0.0);
  s.BlockRect(p.ground, 0, 13, 14, 14).BlockRect(p.ground, 17, 13, 39, 14).BlockRect(p.ground, 42, 13, 69, 14);
  s.Block(p.spring, 4, 13);
  s.BlockRow(p.brick, 20, 26, 8).BlockRow(p.brick, 30, 33, 5);
  s.Hero(p.hero, 2, 12);
  s.Chara(p.jumper, 22, 12).Chara(p.jumper, 34, 12).Chara(p.shooter, 48, 12).Chara(p.walker, 55, 12);
  for (int x = 30; x <= 33; ++x) s.Item(p.coin, x, 4);
  s.Item(p.heart, 23, 7);
  s.Block(p.goal, 68, 12).Chara(p.flag, 69, 12);
}

// The cave's two walls are higher than the hero's jump (three blocks): steps
// of two blocks lead up to them. Two shooters fire from ledges under the
// roof, out of the hero's reach. The story's last stage: its flag tells that
// the story is complete.
void Stage3(cStageBuilder& s) {
  StageParts p = AddParts(s, kWorldClear, kStoryCompleteMessage);
  s.Data().m_nBgm = kBgmCave;
  s.Background(kDemoBackgrounds[2], 0.3, 0.3);
  s.BlockRect(p.brick, 0, 0, 79, 0).BlockRect(p.ground, 0, 13, 79, 14);
  s.BlockRect(p.brick, 18, 11, 19, 12).BlockRect(p.brick, 20, 9, 22, 12);
  s.BlockRect(p.brick, 36, 11, 37, 12).BlockRect(p.brick, 38, 9, 39, 12).BlockRect(p.brick, 40, 7, 42, 12);
  s.Hero(p.hero, 2, 12);
  s.BlockRow(p.brick, 26, 28, 4).BlockRow(p.brick, 46, 48, 4);
  s.Chara(p.shooter, 27, 3).Chara(p.shooter, 47, 3).Chara(p.walker, 30, 12).Chara(p.jumper, 50, 12);
  s.Chara(p.walker, 60, 12).Chara(p.jumper, 66, 12);
  for (int x = 24; x <= 36; x += 3) s.Item(p.gem, x, 11);
  s.Block(p.goal, 78, 12).Chara(p.flag, 79, 12);
}

// The challenge list's one stage: a short run for the coins, with a walker
// on the ledge above and a jumper on the way.
void Challenge1(cStageBuilder& s) {
  StageParts p = AddParts(s, kNextInOrder);
  s.Data().m_nBgm = kBgmStage;
  s.Background(kDemoBackgrounds[1], 0.5, 0.0);
  s.BlockRect(p.ground, 0, 13, 39, 14);
  s.BlockRow(p.brick, 16, 19, 9);
  s.Hero(p.hero, 2, 12);
  s.Text("CHALLENGE: GRAB THE COINS!");
  s.Chara(p.jumper, 24, 12).Chara(p.walker, 17, 8);
  for (int x = 5; x <= 13; x += 2) s.Item(p.coin, x, 12);
  for (int x = 16; x <= 19; ++x) s.Item(p.coin, x, 8);
  s.Item(p.gem, 24, 12);
  s.Block(p.goal, 36, 12).Chara(p.flag, 37, 12);
}

// The free-play list's evening walk, for its translucent characters: a ghost
// floats to and fro in the sky (it neither hurts nor is hurt) and lanterns
// glow over the hills; the flag at the far right clears it.
void Twilight(cStageBuilder& s) {
  StageParts p = AddParts(s);
  s.Data().m_nBgm = kBgmCave;
  s.Background(kDemoBackgrounds[1], 0.5, 0.0);
  s.BlockRect(p.ground, 0, 13, 39, 14);
  s.Hero(p.hero, 2, 12);
  s.Text("A GHOST WANDERS HERE AT DUSK.");
  cCharaDef ghost = EnemyDef("ghost", kColJumper, 1, 0);
  ghost.m_cFaction = 2;
  ghost.m_nBodyPower = 0;
  ghost.m_cInvincible = 2;
  ghost.m_cFlying = 1;
  ghost.m_sAppearFx = kFxGhost;
  ghost.m_vFlow.push_back(MakeFlow(kOnAlways, {Walk(3, 10, 30), Walk(2, 10, 30)}));
  cCharaDef lantern = EnemyDef("lantern", kColSign, 1, 0);
  lantern.m_cFaction = 2;
  lantern.m_nBodyPower = 0;
  lantern.m_cInvincible = 2;
  lantern.m_vFlow.push_back(MakeFlow(kOnAlways, {CharaEffect(kFxGlow), Wait(15)}));
  s.Chara(s.AddChara(ghost), 9, 6);
  const int lanternDef = s.AddChara(lantern);
  for (int x : {8, 20, 30}) s.Chara(lanternDef, x, 12);
  s.Block(p.goal, 36, 12).Chara(p.flag, 37, 12);
}

void FillWorldMap(cProjectBuilder& p) {
  cWorldMap& map = p.WorldMap();
  const char* const kTitles[] = {"GREEN FIELDS", "SPRING HILLS", "DEEP CAVE"};
  map.m_strMapName = "Demo Island";
  // The sea is the background picture, seen through the empty chip 0; past
  // the map's edges the fill has the sea's colour.
  map.m_nBackColour = pal::Shade(kBlue, 7);
  map.m_bBackPicture = 1;
  map.m_strBackFile = "bmp\\WorldBack.bmp";
  map.m_vChips.clear();
  const int images[] = {kChipSea, kChipGrass, kChipPath, kChipMountain, kChipTree, kChipBridge};
  for (int i = 0; i < 6; ++i) {
    cWorldChip chip;
    chip.m_nImage = images[i];
    chip.m_bBlock = (i == 0 || i == 3 || i == 4) ? 1 : 0;
    map.m_vChips.push_back(chip);
  }
  for (int row = 0; row < 15; ++row)
    for (int col = 0; col < 20; ++col) {
      int chip = (row >= 2 && row <= 12 && col >= 2 && col <= 17) ? 1 : 0;
      if (chip && (col + row * 3) % 11 == 0) chip = 4;
      if (chip && row == 3 && col >= 12) chip = 3;
      if (row == 7 && col >= 4 && col <= kStoryEndColumn) chip = 2;
      map.SetCell(col, row, chip);
    }
  const int columns[] = {5, 10, 15};
  for (int i = 0; i < 3; ++i) {
    cWorldMapRec& rec =
        p.AddMapStage(columns[i], 7, kDemoStoryStages[i], kTitles[i]).m_vRecords.At(0);
    rec.m_nIcon = i;
    rec.m_nClearFlagNo = i + 1;
    rec.m_bReplay = 1;
    rec.m_nNeedFlag = i;  // stage n opens once stage n - 1 is cleared
    rec.m_nAfterClear = 0;  // every clear goes back to the map, which saves the story
  }
  // The path's end: once the last stage is cleared, its sign appears there
  // and tells that the story is complete. It shares the last stage's clear
  // flag, so it counts as cleared (nothing to play, nothing to replay).
  cWorldMapRec& end = p.AddMapStage(kStoryEndColumn, 7, kDemoStoryStages[2], kStoryEndTitle).m_vRecords.At(0);
  end.m_nIcon = kEventStoryEnd;
  end.m_nClearFlagNo = 3;
  end.m_nNeedFlag = 3;
  end.m_bMayPass = 1;
  map.m_nStartX = 4;
  map.m_nStartY = 7;
}

}  // namespace

void WriteDemoGame(const std::filesystem::path& folder, const DemoOptions& options) {
  WriteDemoMedia(folder);
  cProjectBuilder p;
  FillSystem(p.System(), options);
  FillDatabase(p.Database());
  FillWorldMap(p);
  Stage1(p.AddStage(kDemoStoryStages[0], 60, 15));
  Stage2(p.AddStage(kDemoStoryStages[1], 70, 15));
  Stage3(p.AddStage(kDemoStoryStages[2], 80, 15));
  Challenge1(p.AddStage(kDemoChallengeStage, 40, 15));
  Twilight(p.AddStage(kDemoFreeStage, 40, 15));
  // In a window; "Direct3D" keeps its default 2, so the first start asks for the drawing mode.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12, optimised: a false overlap inside std::string
  for (IniLine& line : p.Ini())
    if (line.first == "WindowMode") line.second = "1";
#pragma GCC diagnostic pop
  p.Write(folder, "default");
}

}  // namespace builder
