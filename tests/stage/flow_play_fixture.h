// Small builder projects played by the whole program, headless: a stage
// entered in free mode with the digest of every frame of play written as text,
// so that a test reads what the characters' flows did frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/builder/project/project_builder.h"

namespace flow_play {

// A stage of w x h blocks with a floor on its last two rows and walls at its
// two ends, without banners.
builder::cStageBuilder& FloorStage(builder::cProjectBuilder& p, const std::string& name, int w = 20, int h = 15);

// The number after " name=" in a digest line, its nth appearance (the hero's
// fields come first, then each character's, then each shot's); fails the test
// and answers 0 when the line has none.
double Field(const std::string& line, const std::string& name, int nth = 0);
// Plays the stage file `stageRef` headless in free mode for `frames`
// presented frames, the keys from the key script `keys`, with the readable
// digest; the digest's frames of play (PlayLines).
std::vector<std::string> PlayStageHeadless(const std::string& stageRef, int frames, const std::string& keys = {});
// The lines of a readable digest that are frames of play: those of the
// stage's main state (the digest has a line for every frame it presents).
std::vector<std::string> PlayLines(const std::string& digestText);
// A stage variable in a digest line (the digest names only those not 0).
int StageVar(const std::string& line, int number);

class FlowPlayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes the project into the test's folder (with the demo's bitmaps and a
  // drawing mode that is not asked for) and plays its stage `stage` for
  // `frames` presented frames, the keys from the key script `keys`; the
  // digest's lines, one per frame of play.
  std::vector<std::string> Play(builder::cProjectBuilder& p, const std::string& stage, int frames,
                                const std::string& keys = {});

  testing_support::TempDir dir_;
};

}  // namespace flow_play
