// The key log: its stored bytes, its runs and its loading of older files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/input/key_state.h"
#include "foundation/record_file.h"
#include "stage/replay.h"
#include "support/temp_dir.h"

namespace {

// Checks the key log by comparing its saved bytes with hand-written hex and by loading such bytes
// back under a chosen version. Record feeds frames in, SaveBody and LoadBody go through real files
// in the working directory, and Hex and Unhex turn bytes into readable text and back. The fixture
// moves into a temporary directory first, so the fixed file names stay there.
std::string Hex(const std::string& bytes) {
  std::string out;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02X", c);
    out += b;
  }
  return out;
}

std::string Unhex(std::string hex) {
  std::string out;
  std::string digits;
  for (char c : hex)
    if (c != ' ') digits += c;
  // Each pair of digits becomes one byte, so "2A" gives 42. An odd digit at the end is dropped,
  // and text that is not hex makes stoi throw.
  for (size_t i = 0; i + 1 < digits.size(); i += 2) out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
  return out;
}

void Record(cReplay& log, std::initializer_list<std::pair<uint16_t, uint16_t>> frames) {
  cKeyState keys;
  for (auto [dir, buttons] : frames) {
    keys.m_wDir = dir;
    keys.m_wButtons = buttons;
    log.RecordFrame(keys);
  }
}

// The body after the file's version.
std::string SaveBody(cReplay& log) {
  auto file = CreateDataFile("log.dat");
  EXPECT_TRUE(file);
  log.Save(*file);
  EXPECT_EQ(CloseDataFile(file), 1);
  return testing_support::ReadAll("log.dat").substr(4);
}

// Returns 1 when the file opened and closed well, and 0 when it could not be opened, so callers
// assert on 1 before looking at the log.
int LoadBody(cReplay& log, int version, const std::string& body) {
  std::string bytes(4, '\0');
  // The version is stored low byte first: 930 is 0x3A2, giving A2 03 00 00.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((version >> (8 * i)) & 0xFF);
  testing_support::WriteAll("old.dat", bytes + body);
  auto file = OpenDataFile("old.dat");
  if (!file) return 0;
  log.Load(*file);
  return CloseDataFile(file);
}

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.ChangeInto(); }
  testing_support::TempDir dir_;
};

TEST_F(ReplayTest, SavesRunsOfEqualWordsByteForByteAndLoadsThemBack) {
  cReplay log;
  log.m_nSeed = 42;
  log.m_nCleared = 1;
  Record(log, {{1, 0}, {1, 2}, {1, 2}, {0, 2}});
  log.PushChoice(1);
  // Directions and buttons are packed apart. Directions 1 1 1 0 become words 1, 0 with runs 3, 1;
  // buttons 0 2 2 2 become words 0, 2 with runs 1, 3. Both run lists follow the choices.
  const std::string expected = Unhex(
      "02000000 2A000000 01000000 00000000 02000000 0100 0000 02000000 0000 0200 01000000 01000000 "
      "02000000 03000000 01000000 02000000 01000000 03000000");
  ASSERT_EQ(expected.size(), 64u);
  EXPECT_EQ(Hex(SaveBody(log)), Hex(expected));

  cReplay back;
  ASSERT_EQ(LoadBody(back, DATA_VERSION, expected), 1);
  EXPECT_EQ(back.m_nSeed, 42);
  EXPECT_EQ(back.m_nCleared, 1);
  cKeyState keys;
  std::string played;
  while (back.PlayFrame(keys) == 0) played += std::to_string(keys.m_wDir) + "/" + std::to_string(keys.m_wButtons) + " ";
  EXPECT_EQ(played, "1/0 1/2 1/2 0/2 ");
  EXPECT_EQ(back.PopChoice(), 1);
  // The single choice is used up, and an empty list gives 0.
  EXPECT_EQ(back.PopChoice(), 0);
}

TEST_F(ReplayTest, KeysChangingEveryFrameTakeOneWordPerFrameAndAnEmptyLogEndsAtOnce) {
  cReplay log;
  Record(log, {{1, 1}, {0, 0}, {1, 1}, {0, 0}});
  EXPECT_EQ(log.m_vDirWords.size(), 4u);
  EXPECT_EQ(log.m_vButtonRuns, (cVector<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(log.FrameCount(), 4);
  cReplay empty;
  cKeyState keys;
  keys.m_wDir = 8;
  // The end is reported as 1 and the keys keep their old value, here 8.
  EXPECT_EQ(empty.PlayFrame(keys), 1);
  EXPECT_EQ(keys.m_wDir, 8);
}

TEST_F(ReplayTest, OlderFilesKeepTheClearedFlagOrTheChoicesAndACountOfZeroKeepsAVector) {
  // Version 930: one block (the seed), so the cleared flag stays; no choices.
  const std::string v930 = Unhex(
      "01000000 07000000 00000000 01000000 0400 01000000 0000 01000000 05000000 01000000 05000000");
  cReplay log;
  log.m_nCleared = 1;
  log.PushChoice(3);
  ASSERT_EQ(LoadBody(log, 930, v930), 1);
  EXPECT_EQ(log.m_nSeed, 7);
  EXPECT_EQ(log.m_nCleared, 1);
  EXPECT_EQ(log.PopChoice(), 3);  // the choices of before stay
  EXPECT_EQ(log.FrameCount(), 5);

  // Version 973: the cleared flag is read, the choices still are not.
  const std::string v973 = Unhex(
      "02000000 09000000 00000000 00000000 01000000 0400 01000000 0000 01000000 05000000 01000000 05000000");
  cReplay log973;
  // Set to 1 beforehand, so that the 0 in the file shows it was read.
  log973.m_nCleared = 1;
  ASSERT_EQ(LoadBody(log973, 973, v973), 1);
  EXPECT_EQ(log973.m_nCleared, 0);
  EXPECT_EQ(log973.PopChoice(), 0);

  // A count of 0 leaves the vector as it was (the choices of an earlier play).
  cReplay current;
  current.PushChoice(2);
  const std::string zeroChoices = Unhex(
      "02000000 01000000 00000000 00000000 01000000 0400 01000000 0000 00000000 01000000 05000000 01000000 05000000");
  ASSERT_EQ(LoadBody(current, DATA_VERSION, zeroChoices), 1);
  EXPECT_EQ(current.PopChoice(), 2);
}

TEST_F(ReplayTest, AssignmentCopiesTheLogButNotTheReadPositions) {
  cReplay a;
  Record(a, {{1, 0}, {2, 0}});
  a.PushChoice(4);
  a.m_nSeed = 5;
  cReplay b;
  Record(b, {{8, 8}});
  cKeyState keys;
  // Playing b's only frame moves its direction index to 1. Since a is never played, the 1 seen
  // after the assignment is b's own position.
  b.PlayFrame(keys);
  b = a;
  EXPECT_EQ(b.m_nSeed, 5);
  EXPECT_EQ(b.m_vDirWords, a.m_vDirWords);
  EXPECT_EQ(b.m_nDirIndex, 1);
}

}  // namespace
