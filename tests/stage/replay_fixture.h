// What the replay-file tests share: a project folder with user_data\rpl4, a
// play stage with a hero, the boxes shown, little-endian byte writers and
// replay files put together from parts at any data version.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/temp_dir.h"

class cReplay;

namespace replay_test {

std::string I32(int32_t v);
std::string I16(int16_t v);

// A key log's stored form, written out by hand: the record part (one block
// at version 930 and below), words, choices (above 973 only) and runs.
struct LogBytes {
  int32_t seed = 77, cleared = 1;
  std::vector<int16_t> dirWords = {0, 2}, buttonWords = {0x10};
  std::vector<int32_t> choices = {1};
  std::vector<int32_t> dirRuns = {3, 2}, buttonRuns = {5};
  int32_t dirCount = -1;  // overrides the stored count of the direction words
  std::string Build(int version) const;
};

class ReplayFileTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // The play stage of 40 x 15 blocks with a hero (or without), its settings
  // copy and a name.
  void MakeStage(bool hero = true);
  // The stage part as the stage writer stores it at the version (no version,
  // no end mark below 173).
  std::string StageBytes(int version);
  // The progress record's stored form at the version.
  std::string ProgressBytes(int version);
  // version + stage part + key log (+ progress above 172).
  std::string FileOf(int version, const LogBytes& log);

  testing_support::TempDir m_dir;
  static std::vector<std::string> s_boxes;
};

}  // namespace replay_test
