// A new attempt at a stage starts its key runs afresh: a hero's flow that
// fires when Right is let go after being held (a tap) fires on the tap of
// the attempt the player made it in, and not again on the first frame of the
// next attempt, where no key has been touched.
#include <gtest/gtest.h>

#include <algorithm>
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

// Direction run log 2 is on while the direction word is Right alone.
constexpr int kRightLog = 2;

// Scores 10 on the frame Right is let go after being held.
cFlow TapRightFlow() {
  cFlow flow = builder::MakeFlow(builder::kOnAlways, {builder::Code("sys.score = sys.score + 10")});
  cByteVecRec held, released;
  held.m_vKey[kRightLog] = KEY_HELD;
  held.m_cAnyHold = 1;
  released.m_vKey[kRightLog] = KEY_RELEASED;
  flow.m_vKeyStep.push_back(held);
  flow.m_vKeyStep.push_back(released);
  flow.m_cKeyRepeat = 0;  // once, on the frame the tap completes
  return flow;
}

// A ledge ending in a drop: Right walks the hero off it, and the fall costs a
// life and starts the stage again.
void WriteProject() {
  using namespace builder;
  cProjectBuilder p;
  cStageBuilder& s = p.AddStage("Tap", 30, 15);
  const int ground = s.AddBlock(SolidBlock(kImgGround));
  s.BlockRect(ground, 0, 13, 4, 14);
  cCharaDef hero = HeroDef(kColHero);
  hero.m_vFlow.push_back(MakeKeyHeldFlow(kDirRight, {Walk(3, 30, 1)}));
  hero.m_vFlow.push_back(TapRightFlow());
  s.Hero(s.AddChara(hero), 2, 12);
  p.Write(fs::current_path());
  WriteDemoMedia(fs::current_path());
  testing_support::WriteNoAskBootData();
}

// The scores of the frames of play, one list per attempt.
std::vector<std::vector<int>> ScoresByAttempt(const std::string& digest) {
  std::vector<std::vector<int>> attempts;
  bool inPlay = false;
  std::istringstream in(digest);
  for (std::string line; std::getline(in, line);) {
    const bool main = line.find(" state=main ") != std::string::npos;
    if (main && !inPlay) attempts.emplace_back();
    inPlay = main;
    const size_t at = line.find(" score=");
    if (main && at != std::string::npos) attempts.back().push_back(std::atoi(line.c_str() + at + 7));
  }
  return attempts;
}

class StageStartKeysTest : public ::testing::Test {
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

TEST_F(StageStartKeysTest, ATapBeforeALostLifeIsNotTakenAgainByTheNextAttempt) {
  // Play starts on frame 92. A tap of Right (a few steps); then Right held
  // until the hero has walked off the ledge and lost its life, and let go
  // while it is gone. Nothing after.
  testing_support::WriteAll("keys.txt", "95 RIGHT 5\n110 RIGHT 60\n");
  InstallObjectServices();
  InstallStageServices();
  InstallFrontEndServices();
  HeadlessRun run;
  run.bOn = true;
  run.strKeys = "keys.txt";
  run.strStage = "data\\stg4\\Tap.stg4";
  run.strDigest = "digest.txt";
  run.bDigestText = true;
  run.nFrames = 600;
  ASSERT_EQ(RunHeadlessGame(run), 0);
  const std::vector<std::vector<int>> attempts = ScoresByAttempt(testing_support::ReadAll("digest.txt"));
  ASSERT_GE(attempts.size(), 2u) << "the hero did not fall";
  // The tap scored in the attempt it was made in; the hero's fall ended it.
  ASSERT_FALSE(attempts[0].empty());
  EXPECT_EQ(attempts[0].back(), 10);
  // The next attempt, played without a key, scores nothing: Right held and
  // let go in the attempt before is not a tap of this one.
  ASSERT_FALSE(attempts[1].empty());
  const auto scored = std::find_if(attempts[1].begin(), attempts[1].end(), [](int score) { return score != 0; });
  EXPECT_TRUE(scored == attempts[1].end()) << "scored " << *scored << " on frame " << (scored - attempts[1].begin())
                                           << " of play";
}

}  // namespace
