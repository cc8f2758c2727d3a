// The stage's draw walk asks the conditions of every block it meets, and a
// block whose conditions hold once for good is latched there, even while the
// video layer skips its pixel work (-no-pixels): a wall that shows only while
// stage variable 1 is 0, seen during the start banners, stays solid after the
// sign sets the variable on the first play frame, and the hero walking right
// stops at it, drawn or not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/headless_run.h"
#include "app/input/key_state.h"
#include "frontend/front_services.h"
#include "objects/world/object_services.h"
#include "stage/headless_play.h"
#include "stage/stage_services.h"
#include "support/temp_dir.h"
#include "support/test_backends.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/media/bitmaps.h"
#include "tools/builder/project/flow_builder.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWallColumn = 8;

void WriteProject() {
  using namespace builder;
  cProjectBuilder p;
  cStageBuilder& s = p.AddStage("Latch", 30, 15);
  s.Data().m_bStageBanner = 1;  // frames drawn before the play starts
  s.Data().m_bStartBanner = 1;
  const int ground = s.AddBlock(SolidBlock(kImgGround));
  s.BlockRect(ground, 0, 13, 29, 14);
  cBlockDef wall = SolidBlock(kImgBrick);
  wall.m_vCond.push_back(StageVarIs(1, 0));
  wall.m_cCondOnce = 1;
  s.BlockRect(s.AddBlock(wall), kWallColumn, 10, kWallColumn, 12);
  cCharaDef hero = HeroDef(kColHero);
  hero.m_vFlow.push_back(MakeKeyHeldFlow(kDirRight, {Walk(3, 30, 1)}));
  s.Hero(s.AddChara(hero), 2, 12);
  cCharaDef sign = EnemyDef("sign", kColSign, 1, 0);
  sign.m_cFaction = 2;
  sign.m_nBodyPower = 0;
  sign.m_cInvincible = 2;
  sign.m_vFlow.push_back(MakeFlow(kOnAlways, {Code("S1 = 1")}, {StageVarIs(1, 0)}));
  s.Chara(s.AddChara(sign), 14, 12);
  p.Write(fs::current_path());
  WriteDemoMedia(fs::current_path());
  testing_support::WriteNoAskBootData();
}

// The hero's left edge on the digest's first and last frames of play.
struct HeroWalk {
  double first = -1, last = -1;
};
HeroWalk HeroX(const std::string& digest) {
  std::istringstream in(digest);
  HeroWalk walk;
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(" x=");
    if (line.find(" state=main ") == std::string::npos || at == std::string::npos) continue;
    walk.last = std::atof(line.c_str() + at + 3);
    if (walk.first < 0) walk.first = walk.last;
  }
  return walk;
}

class HeadlessBlockLatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    WriteProject();
  }
  void TearDown() override {
    ResetForAnotherRun();
    testing_support::UseTestBackends();
  }
  testing_support::TempDir dir_;
};

TEST_F(HeadlessBlockLatchTest, AWallLatchedWhileDrawnStaysSolidWithOrWithoutPixels) {
  testing_support::WriteAll("keys.txt", "1 RIGHT 600\n");
  for (bool noPixels : {false, true}) {
    SCOPED_TRACE(noPixels ? "without pixels" : "drawn");
    ResetForAnotherRun();
    InstallObjectServices();
    InstallStageServices();
    InstallFrontEndServices();
    HeadlessRun run;
    run.bOn = true;
    run.strKeys = "keys.txt";
    run.strStage = "data\\stg4\\Latch.stg4";
    run.strDigest = "digest.txt";
    run.bDigestText = true;
    run.bNoPixels = noPixels;
    run.nFrames = 500;
    ASSERT_EQ(RunHeadlessGame(run), 0);
    const std::string digest = testing_support::ReadAll("digest.txt");
    ASSERT_NE(digest.find(" sv1=1 "), std::string::npos);  // the sign has set the variable
    // Held right for the whole play, the hero stops short of the wall's
    // column (it would walk on to the stage's end without the wall).
    const HeroWalk walk = HeroX(digest);
    EXPECT_GT(walk.last, walk.first + 64);
    EXPECT_LT(walk.last, walk.first + (kWallColumn - 2) * 32);
  }
}

}  // namespace
