// The automatic save after a play, the F1/F2 keys with the window thread's
// dialogs as doubles, and the title's load request.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/ini/system_ini.h"
#include "app/main_wnd/main_wnd.h"
#include "app/main_wnd/program_hooks.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "platform/files/file_faults.h"
#include "platform/input/keyboard.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "replay_fixture.h"
#include "stage/chosen_replay.h"
#include "stage/front_link.h"
#include "stage/replay.h"
#include "stage/replay_file.h"
#include "stage/replay_save.h"
#include "stage/stage.h"

namespace replay_test {
namespace {

namespace fs = std::filesystem;

std::vector<int> g_sounds;
std::string g_dialogName;    // what the dialog doubles answer; empty: cancelled
std::string g_proposedName;  // what the file dialog was offered
std::vector<int> g_dialogModes;
std::vector<int> g_dialogPlays;  // the play each replay-save dialog was opened for
bool g_dialogAnswersEmpty = false;  // the dialog answers "chosen" with an empty name

// Window procedure of the test window: it keeps a sound request's number in g_sounds and stops it
// there, while other messages still reach the real MainWndProc.
plat::LRESULT LogSounds(plat::HWND w, plat::UINT m, plat::WPARAM wp, plat::LPARAM lp) {
  if (m == WM_SYS_SOUND) {
    g_sounds.push_back(int(wp));
    return 0;
  }
  return MainWndProc(w, m, wp, lp);
}

// Answers as a dialog does: 0 means cancelled and leaves the caller's buffer untouched, 1 means
// chosen, with the name cut to fit kFileNameSize if it is longer.
int AnswerName(char* name) {
  if (g_dialogName.empty()) return 0;
  std::snprintf(name, kFileNameSize, "%s", g_dialogName.c_str());
  return 1;
}

size_t ReplayFiles() {
  size_t n = 0;
  for (auto& e : fs::directory_iterator("user_data/rpl4")) n += e.is_regular_file();
  return n;
}

class ReplayKeysTest : public ReplayFileTest {
 protected:
  void SetUp() override {
    ReplayFileTest::SetUp();
    ResetProgramState();
    g_MainWnd.ResetState();
    m_window = plat::CreateWindowObject(LogSounds);
    ASSERT_NE(m_window, nullptr);
    g_MainWnd.m_hWnd = m_window;
    hMainWnd = m_window;
    ResetSettings();
  }
  // A play in free mode that would be saved, with nothing recorded yet.
  void ResetSettings() {
    g_sounds.clear();
    g_dialogName.clear();
    g_proposedName.clear();
    g_dialogModes.clear();
    g_dialogPlays.clear();
    g_dialogAnswersEmpty = false;
    // Order matters here: the hooks are emptied, the replay services install theirs, and then the
    // two dialogs are replaced in the set read back. Doubles put in earlier could be overwritten
    // by the install.
    SetProgramMessageHooks({});
    InstallReplayServices();
    ProgramMessageHooks hooks = GetProgramMessageHooks();
    hooks.RunReplaySaveDialog = [](plat::HWND, int which, char* name) {
      g_dialogPlays.push_back(which);
      return g_dialogAnswersEmpty ? 1 : AnswerName(name);
    };
    hooks.RunFileSelDialog = [](plat::HWND, int mode, char* name) {
      g_dialogModes.push_back(mode);
      // Read before AnswerName, which writes the answer into the same buffer.
      g_proposedName = name;
      return AnswerName(name);
    };
    SetProgramMessageHooks(hooks);
    ResetReplaySaveState();
    g_SceneMgr = {};
    g_SceneMgr.m_nGameMode = 3;
    g_SysIni.m_Replay[kIniReplayOn] = {0, 0};
    g_SystemData.m_bReplayOn = 1;
    g_SystemData.m_bReplayKeys = 1;
    g_PlayStage.m_bReplaySave = g_SpareStage.m_bReplaySave = 1;
    // With 2 an uncleared play is saved too; with 1 it has to be cleared, as the tests below show.
    g_OptionData.m_nReplayAutoSave = 2;
    // 1 << 30 is 1,073,741,824 bytes, well over the 123,289,600 that the automatic save asks for,
    // so the real disk's free space has no part in the result.
    plat::SetFileFaults({.freeSpace = 1 << 30});
    plat::ReleaseAllKeys();
    bDirectStage = bEditorStart = 0;
    g_ReplayCurrent.Clear();
    g_ReplayPrevious.Clear();
    // The old stage is destroyed before the new one is built; assigning alone would run the new
    // constructor while the old object still lives.
    m_stage.reset();
    m_stage = std::make_unique<cStage>();
  }
  void TearDown() override {
    m_stage.reset();
    plat::ReleaseAllKeys();
    SetProgramMessageHooks({});
    if (plat::IsWindow(m_window)) plat::DestroyWindow(m_window);
    // Messages left in the thread's queue are thrown away undispatched so that the next test does
    // not receive them.
    plat::MSG msg;
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
    }
    hMainWnd = nullptr;
    g_MainWnd.m_hWnd = nullptr;
    g_SceneMgr = {};
    g_OptionData = cOptionData();
    ResetReplaySaveState();
    ReplayFileTest::TearDown();
  }
  // A play of a few frames in the current log (and its cleared flag).
  static void Play(cReplay& log, int cleared) {
    log.Clear();
    cKeyState keys;
    keys.m_wDir = 2;
    for (int i = 0; i < 4; ++i) log.RecordFrame(keys);
    log.m_nCleared = cleared;
  }
  // Runs the body on a thread of its own while this thread serves the window's requests.
  static void WhileServing(const std::function<void()>& body) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
      body();
      done = true;
    });
    // Serving ends when the body is done or after 5000 passes, about five seconds or more with the
    // 1 ms sleeps. The join then waits for the body, so the locals it captured by reference
    // outlive the thread.
    for (int i = 0; i < 5000 && !done; ++i) {
      plat::MSG msg;
      while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessage(&msg);
      g_MainWnd.ForwardRequests();
      plat::Sleep(1);
    }
    worker.join();
  }

  plat::HWND m_window = nullptr;
  std::unique_ptr<cStage> m_stage;
};

// Each case starts from the state of ResetSettings, under which the play would be saved, and
// changes what its name says. The log has four frames, so an empty log is not the cause of the 0.
// The stage's flag must stay 0 too: a condition that rules out saving does not use up the stage's
// one automatic save.
TEST_F(ReplayKeysTest, EachConditionThatSavesNothing) {
  const struct {
    const char* what;
    std::function<void()> set;
  } cases[] = {
      {"replay playback", [] { g_SceneMgr.m_nGameMode = 4; }},
      {"recording off", [] { g_SystemData.m_bReplayOn = 0; }},
      {"a test play", [] { bDirectStage = 1; }},
      {"started by the editor", [] { bEditorStart = 1; }},
      {"saving not allowed in the stage", [] { g_PlayStage.m_bReplaySave = 0; }},
      {"Replay_On=1 does not allow it",
       [] {
         // The stage's own ban is set as well, because a Replay_On value of 1 leaves it in force;
         // the next test uses 2, which lifts it.
         g_PlayStage.m_bReplaySave = 0;
         g_SysIni.m_Replay[kIniReplayOn] = {1, 1};
       }},
      {"the option off", [] { g_OptionData.m_nReplayAutoSave = 0; }},
      {"cleared plays only, not cleared", [] { g_OptionData.m_nReplayAutoSave = 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Play(g_ReplayCurrent, 0);
    c.set();
    EXPECT_EQ(AutoSaveReplay(), 0);
    EXPECT_EQ(m_stage->m_bAutoReplaySaved, 0);
    EXPECT_EQ(ReplayFiles(), 0u);
    // Undoes the case's change and builds a new stage, so the next case differs from a saving play
    // by its own change alone.
    ResetSettings();
  }
  // Already saved in this stage.
  Play(g_ReplayCurrent, 1);
  m_stage->m_bAutoReplaySaved = 1;
  EXPECT_EQ(AutoSaveReplay(), 0);
  EXPECT_EQ(ReplayFiles(), 0u);
}

// The stage forbids saving and the option asks for a cleared play: the 2 lifts the first and the
// cleared flag meets the second. The second call returns 0 because the first set
// m_bAutoReplaySaved.
TEST_F(ReplayKeysTest, ACleardPlayIsSavedOnceUnderItsClearedNameAlsoWithReplayOnTwo) {
  g_PlayStage.m_bReplaySave = 0;
  g_SysIni.m_Replay[kIniReplayOn] = {1, 2};
  g_OptionData.m_nReplayAutoSave = 1;
  Play(g_ReplayCurrent, 1);
  EXPECT_EQ(AutoSaveReplay(), 1);
  EXPECT_EQ(m_stage->m_bAutoReplaySaved, 1);
  EXPECT_EQ(AutoSaveReplay(), 0);
  ASSERT_EQ(ReplayFiles(), 1u);
  const std::string name = fs::directory_iterator("user_data/rpl4")->path().filename().string();
  EXPECT_NE(name.find("_cave-3_CLEAR_.rpl4_988"), std::string::npos) << name;
  EXPECT_TRUE(s_boxes.empty());
}

TEST_F(ReplayKeysTest, FreeSpaceThresholdAndAnEmptyLog) {
  Play(g_ReplayCurrent, 0);
  // One byte below the limit: 123289599 is refused, and 123289600 further down is enough.
  plat::SetFileFaults({.freeSpace = 123289599});
  EXPECT_EQ(AutoSaveReplay(), 0);
  EXPECT_EQ(m_stage->m_bAutoReplaySaved, 1);  // tried: not again in this stage
  EXPECT_EQ(ReplayFiles(), 0u);
  EXPECT_EQ(s_boxes,
            std::vector<std::string>{"リプレイファイルの保存に失敗しました...ストレージを100MB以上空けてください。"});

  m_stage->m_bAutoReplaySaved = 0;
  plat::SetFileFaults({.freeSpace = 123289600});
  EXPECT_EQ(AutoSaveReplay(), 1);
  EXPECT_EQ(ReplayFiles(), 1u);

  m_stage->m_bAutoReplaySaved = 0;
  g_ReplayCurrent.Clear();
  EXPECT_EQ(AutoSaveReplay(), 0);
  EXPECT_EQ(ReplayFiles(), 1u);
}

TEST_F(ReplayKeysTest, AFailedSaveIsToldAndPlayGoesOn) {
  Play(g_ReplayCurrent, 0);
  plat::SetFileFaults({.failCreate = true, .freeSpace = 1 << 30});
  // The 1 tells that a save was attempted, not that a file exists; the failure itself shows up in
  // the box.
  EXPECT_EQ(AutoSaveReplay(), 1);
  ASSERT_EQ(s_boxes.size(), 1u);
  EXPECT_EQ(s_boxes[0].rfind("リプレイファイル /", 0), 0u) << s_boxes[0];
  EXPECT_NE(s_boxes[0].find("_cave-3.rpl4_988 の保存に失敗しました！"), std::string::npos);
  EXPECT_EQ(bQuit, 0);
  EXPECT_FALSE(TakePendingCloseRequest());

  // While the program closes, nothing is written and nothing is shown.
  plat::ClearFileFaults();
  s_boxes.clear();
  m_stage->m_bAutoReplaySaved = 0;
  bQuit = 1;
  AutoSaveReplay();
  EXPECT_TRUE(s_boxes.empty());
  EXPECT_EQ(ReplayFiles(), 0u);
}

// F1 stays down for 62 calls, one per frame. The refusal sounds at call 1 and again 60 calls later
// at 61, and the calls between are silent. The state is reset before the later parts so that this
// wait cannot mute their refusals.
TEST_F(ReplayKeysTest, F1WithAnEmptyLogIsRefusedOnceASecondAndF2AfterAnotherStage) {
  plat::SetKeyDown(plat::VK_F1, true);
  std::vector<int> soundFrames;
  for (int frame = 1; frame <= 62; ++frame) {
    g_sounds.clear();
    EXPECT_EQ(CheckReplaySaveKeys(), 0);
    if (!g_sounds.empty()) soundFrames.push_back(frame);
    EXPECT_TRUE(g_sounds.empty() || g_sounds == std::vector<int>{3});
  }
  EXPECT_EQ(soundFrames, (std::vector<int>{1, 61}));
  plat::ReleaseAllKeys();

  // A play of another stage emptied the previous log (the stage's pairing).
  ResetReplaySaveState();
  Play(g_ReplayCurrent, 0);
  g_ReplayPrevious.Clear();
  plat::SetKeyDown(plat::VK_F2, true);
  g_sounds.clear();
  EXPECT_EQ(CheckReplaySaveKeys(), 0);
  EXPECT_EQ(g_sounds, std::vector<int>{3});
  // Not allowed in the stage: refused with a log too.
  ResetReplaySaveState();
  plat::ReleaseAllKeys();
  plat::SetKeyDown(plat::VK_F1, true);
  g_PlayStage.m_bReplaySave = 0;
  g_sounds.clear();
  EXPECT_EQ(CheckReplaySaveKeys(), 0);
  EXPECT_EQ(g_sounds, std::vector<int>{3});
}

// F2 stands for play 1, the previous log with g_ProgressBackup, and F1 for play 0, the current
// log. The logs differ in their cleared flag (0 and 1) and the records in their lap (1 and 2), so
// a file that reads back as cleared 1 and lap 2 shows that the right pair was saved.
TEST_F(ReplayKeysTest, TheReplaySaveDialogSavesTheChosenPlayWithItsSnapshot) {
  Play(g_ReplayCurrent, 0);
  Play(g_ReplayPrevious, 1);
  g_ProgressSnapshot.m_nLap = 1;
  g_ProgressBackup.m_nLap = 2;
  g_dialogName = "user_data\\rpl4\\mine.rpl4_988";
  plat::SetKeyDown(plat::VK_F2, true);
  EXPECT_EQ(CheckReplaySaveKeys(), 1);
  EXPECT_EQ(g_sounds, std::vector<int>{1});
  EXPECT_EQ(ReplayChosenPlay(), 1);
  EXPECT_EQ(bReplaySaveDone, 1);
  EXPECT_EQ(g_dialogPlays, std::vector<int>{1});
  cReplay back;
  cSaveData progress;
  ASSERT_EQ(LoadReplayFile(back, "user_data\\rpl4\\mine.rpl4_988", g_PlayStage, g_SpareStage, progress), 1);
  EXPECT_EQ(back.m_nCleared, 1);
  EXPECT_EQ(progress.m_nLap, 2);

  // Cancelled: nothing written; a failed write is told and play goes on.
  plat::ReleaseAllKeys();
  plat::SetKeyDown(plat::VK_F1, true);
  g_dialogName.clear();
  EXPECT_EQ(CheckReplaySaveKeys(), 1);
  EXPECT_EQ(ReplayFiles(), 1u);
  // Chosen, but with no name (none could be built): nothing written either.
  g_dialogAnswersEmpty = true;
  EXPECT_EQ(CheckReplaySaveKeys(), 1);
  EXPECT_EQ(ReplayFiles(), 1u);
  // This is 1 although the call wrote no file, so the flag alone does not prove a save.
  EXPECT_EQ(bReplaySaveDone, 1);
  g_dialogAnswersEmpty = false;
  EXPECT_EQ(g_dialogPlays, (std::vector<int>{1, 0, 0}));
  g_dialogName = "user_data\\rpl4\\mine.rpl4_988";  // read-only now
  EXPECT_EQ(CheckReplaySaveKeys(), 1);
  ASSERT_EQ(s_boxes.size(), 1u);
  EXPECT_EQ(s_boxes[0], "リプレイファイル user_data/rpl4/mine.rpl4_988 の保存に失敗しました！");
  EXPECT_EQ(bQuit, 0);
  EXPECT_FALSE(TakePendingCloseRequest());
}

// With m_bFileDialogs on, the key leads to the file dialog in mode 2 in place of the replay-save
// dialog. The check runs on a worker thread because the request has to be forwarded by the
// window's thread meanwhile.
TEST_F(ReplayKeysTest, TheFileDialogIsOfferedTheProposedNameThroughTheRequestFlag) {
  g_SystemData.m_bFileDialogs = 1;
  Play(g_ReplayCurrent, 1);
  g_dialogName = "user_data\\rpl4\\chosen.rpl4_988";
  plat::SetKeyDown(plat::VK_F1, true);
  int result = -1;
  WhileServing([&] { result = CheckReplaySaveKeys(); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(g_dialogModes, std::vector<int>{2});
  EXPECT_NE(g_proposedName.find("_cave-3_CLEAR_.rpl4_988"), std::string::npos) << g_proposedName;
  EXPECT_EQ(bReqChosen, 1);
  EXPECT_TRUE(fs::exists("user_data/rpl4/chosen.rpl4_988"));
}

TEST_F(ReplayKeysTest, TheLoadRequestAnswersChosenOrCancelled) {
  Play(g_ReplayCurrent, 1);
  ASSERT_EQ(
      SaveReplayFile(g_ReplayCurrent, "user_data\\rpl4\\r.rpl4_988", g_PlayStage, g_SpareStage, g_ProgressSnapshot), 1);
  // Emptied so that the four frames found at the end must have come from the file.
  g_ReplayCurrent.Clear();
  int result = -1;
  WhileServing([&] { result = RequestReplayLoad(); });
  // g_dialogName is still empty here, so the dialog double answers as cancelled.
  EXPECT_EQ(result, 0);
  cStageData settings;
  EXPECT_FALSE(PutChosenReplayInPlay(settings));  // none chosen
  EXPECT_EQ(bQuit, 0);

  // A damaged replay chosen: refused, and the game goes on as if none was chosen.
  const std::string cut = testing_support::ReadAll("user_data/rpl4/r.rpl4_988").substr(0, 100);
  testing_support::WriteAll("user_data/rpl4/cut.rpl4_988", cut);
  g_dialogName = "user_data\\rpl4\\cut.rpl4_988";
  WhileServing([&] { result = RequestReplayLoad(); });
  EXPECT_EQ(result, 0);
  ASSERT_EQ(bQuit, 0);  // a program closing would serve no request after
  EXPECT_FALSE(TakePendingCloseRequest());
  EXPECT_EQ(testing_support::ReadAll("user_data/rpl4/cut.rpl4_988"), cut);
  EXPECT_FALSE(PutChosenReplayInPlay(settings));

  g_dialogName = "user_data\\rpl4\\r.rpl4_988";
  WhileServing([&] { result = RequestReplayLoad(); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(g_dialogModes, (std::vector<int>{1, 1, 1}));
  // No PutChosenReplayInPlay call follows the successful request, so the global stage and log were
  // already filled by the time it returned.
  EXPECT_EQ(g_PlayStage.m_strPath, g_dialogName);
  EXPECT_EQ(g_ReplayCurrent.FrameCount(), 4);
  EXPECT_EQ(g_ReplayCurrent.m_nCleared, 1);
}

}  // namespace
}  // namespace replay_test
