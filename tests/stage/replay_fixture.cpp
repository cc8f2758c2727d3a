/*
 * Builds replay files from parts and resets the global state that replay tests share. FileOf joins
 * a version number, the stage part, the hand-written key log and, above 172, the progress record.
 * The stage and progress parts come from the project's own writers, run with nDataVersion switched
 * to the wanted version and then put back to DATA_VERSION. SetUp must run first, since it enters
 * the temporary folder where the part files land and calls MakeStage, which fills the stage that
 * StageBytes writes.
 */
#include "replay_fixture.h"

#include <filesystem>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/record_file.h"
#include "platform/files/file_faults.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "stage/replay.h"

namespace replay_test {

std::vector<std::string> ReplayFileTest::s_boxes;

std::string I32(int32_t v) {
  std::string s(4, '\0');
  // The shift works on the unsigned value, so a negative number gives its two's complement bytes,
  // lowest first: -2 becomes FE FF FF FF.
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

std::string I16(int16_t v) { return I32(v).substr(0, 2); }

std::string LogBytes::Build(int version) const {
  std::string s = version > 930 ? I32(2) + I32(seed) + I32(cleared) : I32(1) + I32(seed);
  s += I32(0);
  // A dirCount of 0 or more is stored in place of the real count while the words below stay as
  // they are, so a test can make the two disagree.
  s += I32(dirCount >= 0 ? dirCount : int32_t(dirWords.size()));
  for (int16_t w : dirWords) s += I16(w);
  s += I32(int32_t(buttonWords.size()));
  for (int16_t w : buttonWords) s += I16(w);
  if (version > 973) {
    s += I32(int32_t(choices.size()));
    for (int32_t c : choices) s += I32(c);
  }
  s += I32(int32_t(dirRuns.size()));
  for (int32_t r : dirRuns) s += I32(r);
  s += I32(int32_t(buttonRuns.size()));
  for (int32_t r : buttonRuns) s += I32(r);
  return s;
}

namespace {
void RecordBox(const char* text) { ReplayFileTest::s_boxes.push_back(text ? text : ""); }
}  // namespace

void ReplayFileTest::SetUp() {
  m_dir.ChangeInto();
  std::filesystem::create_directories("user_data/rpl4");
  ASSERT_EQ(OpenReport("Report_Game.txt"), 1);
  nDataVersion = DATA_VERSION;
  bQuit = 0;
  s_boxes.clear();
  SetErrorBoxHook(RecordBox);
  g_SystemData = cSystemData();
  g_Progress = cSaveData();
  g_ReplayCurrent.Clear();
  g_ReplayPrevious.Clear();
  MakeStage();
}

void ReplayFileTest::TearDown() {
  plat::ClearFileFaults();
  SetErrorBoxHook(nullptr);
  TakePendingCloseRequest();
  nDataVersion = DATA_VERSION;
  bQuit = 0;
  g_ReplayCurrent.Clear();
  g_ReplayPrevious.Clear();
  // Written files are read-only: the folder must still go.
  for (auto& e : std::filesystem::recursive_directory_iterator(m_dir.path()))
    std::filesystem::permissions(e.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

void ReplayFileTest::MakeStage(bool hero) {
  cStageData& st = g_PlayStage;
  st.SetDefault();
  st.m_strName = "Cave";
  st.m_nWidth = 40;
  st.m_nHeight = 15;
  st.m_vCharas.clear();
  cCharaDef c;
  c.m_sSrcIndex = 3;
  c.m_cController = hero ? CHARA_PLAYER : CHARA_COMPUTER;
  st.m_vCharas.push_back(c);
  g_SpareStage.SetDefault();
  g_SpareStage.CopyFrom(st);
  // Set after the copy, so the spare stage does not get this path; its cave-3 turns up in the
  // names of automatically saved replays.
  st.m_strPath = "data\\stg4\\cave-3.stg4_002";
}

std::string ReplayFileTest::StageBytes(int version) {
  nDataVersion = version;
  std::unique_ptr<cDataFile> f = CreateDataFile("stage.part");
  g_PlayStage.SaveWith(*f, g_SpareStage);
  EXPECT_EQ(CloseDataFile(f), 1);
  nDataVersion = DATA_VERSION;
  // The first four bytes hold the version; they are dropped because FileOf writes its own in
  // front.
  std::string bytes = testing_support::ReadAll(m_dir.path() / "stage.part").substr(4);
  if (version < 173) bytes.resize(bytes.size() - 4);
  return bytes;
}

std::string ReplayFileTest::ProgressBytes(int version) {
  nDataVersion = version;
  std::unique_ptr<cDataFile> f = CreateDataFile("progress.part");
  cSaveData progress = g_Progress;
  progress.Save(*f);
  EXPECT_EQ(CloseDataFile(f), 1);
  nDataVersion = DATA_VERSION;
  return testing_support::ReadAll(m_dir.path() / "progress.part").substr(4);
}

std::string ReplayFileTest::FileOf(int version, const LogBytes& log) {
  std::string s = I32(version) + StageBytes(version) + log.Build(version);
  if (version > 172) s += ProgressBytes(version);
  return s;
}

}  // namespace replay_test
