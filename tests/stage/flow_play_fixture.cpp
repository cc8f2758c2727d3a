/*
 * Turns a builder project into per-frame text a test can read. Play writes the project into the
 * current folder, which SetUp has made the test's own, and hands over to PlayStageHeadless, which
 * runs the program and passes the digest through PlayLines. Field and StageVar then pick numbers
 * out of single lines. Digest and key script are relative paths, so the folder must be set first.
 */
#include "flow_play_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/headless/headless_run.h"
#include "stage/headless_play.h"
#include "stage/stage_services.h"
#include "support/test_backends.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"

namespace flow_play {

namespace fs = std::filesystem;

builder::cStageBuilder& FloorStage(builder::cProjectBuilder& p, const std::string& name, int w, int h) {
  builder::cStageBuilder& s = p.AddStage(name, w, h);
  s.Data().m_bStageBanner = 0;
  s.Data().m_bStartBanner = 0;
  // Tests lay further blocks as entry 1, so this one must stay the first added.
  const int ground = s.AddBlock(builder::SolidBlock(1));
  // At h = 15 the floor fills rows 13 and 14 and the walls rows 0 to 12, so a character placed at
  // row 12 stands on the floor.
  s.BlockRect(ground, 0, h - 2, w - 1, h - 1)
      .BlockRect(ground, 0, 0, 0, h - 3)
      .BlockRect(ground, w - 1, 0, w - 1, h - 3);
  return s;
}

double Field(const std::string& line, const std::string& name, int nth) {
  // The leading space and the "=" make the whole name match: "x" does not find "max=".
  const std::string key = " " + name + "=";
  size_t at = line.find(key);
  for (int i = 0; i < nth && at != std::string::npos; ++i) at = line.find(key, at + 1);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no field " << name << " #" << nth << " in: " << line;
    return 0;
  }
  return std::strtod(line.c_str() + at + key.size(), nullptr);
}

int StageVar(const std::string& line, int number) {
  const std::string key = " sv" + std::to_string(number) + "=";
  const size_t at = line.find(key);
  return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + key.size());
}

void FlowPlayTest::SetUp() { dir_.ChangeInto(); }

void FlowPlayTest::TearDown() {
  ResetForAnotherRun();
  testing_support::UseTestBackends();
}

std::vector<std::string> FlowPlayTest::Play(builder::cProjectBuilder& p, const std::string& stage, int frames,
                                            const std::string& keys) {
  p.Write(fs::current_path());
  builder::WriteDemoMedia(fs::current_path());
  testing_support::WriteNoAskBootData();
  ResetForAnotherRun();
  InstallStageServices();
  return PlayStageHeadless(builder::StageRef(stage), frames, keys);
}

std::vector<std::string> PlayStageHeadless(const std::string& stageRef, int frames, const std::string& keys) {
  HeadlessRun run;
  run.bOn = true;
  run.strStage = stageRef;
  run.strDigest = "digest.txt";
  run.bDigestText = true;
  run.nFrames = frames;
  if (!keys.empty()) {
    testing_support::WriteAll("keys.txt", keys);
    run.strKeys = "keys.txt";
  }
  // A failed run is reported, yet the digest is still read and returned.
  EXPECT_EQ(RunHeadlessGame(run), 0);
  return PlayLines(testing_support::ReadAll("digest.txt"));
}

std::vector<std::string> PlayLines(const std::string& digestText) {
  std::vector<std::string> lines;
  std::istringstream in(digestText);
  for (std::string line; std::getline(in, line);) {
    if (line.find(" state=main ") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

}  // namespace flow_play
