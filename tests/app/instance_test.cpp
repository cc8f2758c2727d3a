// One copy per project folder, with whole programs: a second copy asked to
// restart has the first one close in order (its files saved, no exit question)
// and then starts; a first copy that does not close is reported; and only the
// process really holding the lock is ever asked to close.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/boot/boot_data.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/instance_guard.h"
#include "app/startup/win_main.h"
#include "foundation/fatal.h"
#include "foundation/question_box.h"
#include "graphics/err_box.h"
#include "platform/audio/audio.h"
#include "platform/core/messages.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/dialog/dialog_box.h"
#include "platform/instance/instance_lock.h"
#include "platform/video/message_box.h"
#include "platform/video/presenter.h"
#include "support/child_of_test.h"
#include "support/temp_dir.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kQuestion = "既に起動しています。";
constexpr const char* kCloseFailed = "プログラムの終了に失敗しました。";
constexpr const char* kExitQuestion = "終了しますか？";
constexpr int kWatchdogMs = 30000;  // an orderly start or close on a loaded machine, at most

// Every box and question of this process: kept in memory, and in the parent's
// view also in a file when the process is a forked first copy.
std::vector<std::string> g_boxes;
const char* g_boxFile = nullptr;
bool g_answerYes = false;
int g_frames = 0;
int g_readyFd = -1;        // the first copy tells the test it runs its frames
bool g_closeByPlayer = false;

void Record(const char* text) {
  g_boxes.push_back(text ? text : "");
  if (g_boxFile) std::ofstream(g_boxFile, std::ios::app) << g_boxes.back() << "\n";
}
void RecordError(const char* text) { Record(text); }
int RecordBox(const char* text, const char*, int) {
  Record(text);
  return plat::IDOK;
}
int RecordDDBox(const char* text, const char*, int) { return RecordBox(text, nullptr, 0); }
// The next message box of the dialog layer: its text is kept, the button pressed.
void AnswerNextBox(int button) {
  plat::PushDialogScript([button](plat::HWND box, int) {
    char text[512] = {};
    plat::GetDlgItemText(box, 0xFFFF, text, sizeof text);
    Record(text);
    plat::ClickItem(box, button);
  });
}
bool RecordQuestion(plat::HWND, const char* text, const char*) {
  Record(text);
  return g_answerYes;
}

// The title leaves at once for the options: there a close asks the exit question.
class cLeaveTitleScene : public cScene {
 public:
  void Run() override { g_SceneMgr.m_nScene = kSceneOption; }
};
class cRunningScene : public cScene {
 public:
  void Run() override {
    if (++g_frames != 3) return;
    if (g_closeByPlayer) plat::PostMessage(hMainWnd, plat::WM_CLOSE, 0, 0);
    char c = 'r';
    if (g_readyFd >= 0 && ::write(g_readyFd, &c, 1) != 1) ::_exit(5);
  }
};
// The title of a copy started after the first: three frames, then Escape.
class cEscapeScene : public cScene {
 public:
  void Run() override {
    if (++g_frames == 3) plat::PostMessage(hMainWnd, plat::WM_KEYDOWN, 0x1B, 0);
  }
};
cScene* MakeLeaveTitleScene(iStageLink**) { return new cLeaveTitleScene; }
cScene* MakeRunningScene(iStageLink**) { return new cRunningScene; }
cScene* MakeEscapeScene(iStageLink**) { return new cEscapeScene; }

// Waits for one byte on the pipe for at most the watchdog's time; 0 on timeout or end.
char ReadByte(int fd) {
  pollfd p{fd, POLLIN, 0};
  char c = 0;
  if (::poll(&p, 1, kWatchdogMs) != 1 || ::read(fd, &c, 1) != 1) return 0;
  return c;
}

// Waits for the child to end (ending it for good after the watchdog's time);
// its exit code, or -1 when it did not exit by itself.
int EndChild(pid_t child) {
  int status = 0;
  for (int i = 0; i < kWatchdogMs / 10; ++i) {
    if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return -1;
}

// The write ends that keep children waiting: a child made later must not keep
// an earlier one's open.
std::vector<int> g_releaseFds;

// What a child holds: the game's lock; a lock on the note file
// Game.lock, which the child also writes its process id into (all a lock
// holder leaves in the folder, except the lock on the folder itself); a lock
// on the folder taken without catching the close signal, which would end it;
// or the folder locked by another program that catches the signal (a
// script's `flock -F DIR sh -c 'trap ... USR1; ...'`).
enum class Hold { kGameLock, kNoteLock, kFolderLockNotCatching, kScriptCatching };

// The other program: a shell holding the folder's lock it was given, whose
// handler of the close signal leaves a mark; it ends when its input ends.
constexpr const char* kScriptMark = "script_was_signalled";
const std::string kScript = std::string("trap ': > ") + kScriptMark + "' USR1; echo y; while read line; do :; done";

// A process of this program that catches and blocks the close signal, as a
// copy of the game catches it (a request stays pending and is seen), holding
// a lock or not, until the test lets it go; or, as the Hold says, one that
// does not catch it, or another program.
class cBlockedChild {
 public:
  bool Start(Hold hold) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return false;
    m_pid = ::fork();
    if (m_pid == 0) {
      sigset_t set;
      sigemptyset(&set);
      sigaddset(&set, SIGUSR1);
      ::signal(SIGUSR1, hold == Hold::kFolderLockNotCatching ? SIG_DFL : [](int) {});
      if (hold != Hold::kFolderLockNotCatching) ::sigprocmask(SIG_BLOCK, &set, nullptr);
      for (int fd : g_releaseFds) ::close(fd);
      ::close(ready[0]);
      ::close(release[1]);
      plat::InstanceLock lock;
      bool ok = true;
      const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
      if (hold == Hold::kGameLock) ok = lock.Acquire(kInstanceLockFile) == plat::InstanceLockResult::kAcquired;
      if (hold == Hold::kNoteLock) {
        const int note = ::open(kInstanceLockFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string pid = std::to_string(::getpid()) + "\n";
        ok = ::write(note, pid.data(), pid.size()) == ssize_t(pid.size()) && ::flock(note, LOCK_EX | LOCK_NB) == 0;
      }
      if (hold == Hold::kFolderLockNotCatching || hold == Hold::kScriptCatching)
        ok = ::flock(folder, LOCK_EX | LOCK_NB) == 0;
      if (hold == Hold::kScriptCatching && ok) {
        // The lock goes with the open folder to the shell, as with `flock -F`.
        ::signal(SIGUSR1, SIG_DFL);
        ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
        if (::dup2(release[0], 0) < 0 || ::dup2(ready[1], 1) < 0) ::_exit(3);
        ::execl("/bin/sh", "sh", "-c", kScript.c_str(), static_cast<char*>(nullptr));
        ::_exit(3);
      }
      const char told = ok ? 'y' : 'n';
      if (::write(ready[1], &told, 1) != 1) ::_exit(3);
      char c;
      while (::read(release[0], &c, 1) > 0) {
      }
      sigset_t pending;
      sigpending(&pending);
      ::_exit(sigismember(&pending, SIGUSR1) ? 1 : 0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    m_releaseFd = release[1];
    g_releaseFds.push_back(m_releaseFd);
    const bool ok = m_pid > 0 && ReadByte(ready[0]) == 'y';
    ::close(ready[0]);
    return ok;
  }
  // Lets the child end: 1 when a close request reached it, 0 when none did
  // (-1: the request ended the other program).
  int Finish() {
    if (m_pid <= 0) return -1;
    ::close(m_releaseFd);
    std::erase(g_releaseFds, m_releaseFd);
    const int code = EndChild(m_pid);
    m_pid = -1;
    return code;
  }
  ~cBlockedChild() { Finish(); }
  pid_t Pid() const { return m_pid; }

 private:
  pid_t m_pid = -1;
  int m_releaseFd = -1;
};

class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    g_boxes.clear();
    g_boxFile = nullptr;
    g_answerYes = false;
    g_frames = 0;
    g_readyFd = -1;
    g_closeByPlayer = false;
    bQuit = 0;
    g_SceneMgr.m_nScene = kSceneTitle;  // an earlier run here may have left the title
    SetErrorBoxHook(RecordError);
    SetQuestionBoxHook(RecordQuestion);
    SetDDMesBox(RecordDDBox);
    plat::SetMessageBoxBackend(RecordBox);
    plat::ClearDialogScripts();
    plat::TakeUnansweredDialogs();
    plat::SetPresenter(std::make_shared<plat::NullPresenter>());
    SetSceneFactory(kSceneTitle, MakeEscapeScene);
    WriteProject();
  }
  void TearDown() override {
    SetInstanceCloseWait(5000);
    SetSceneFactory(kSceneTitle, nullptr);
    SetSceneFactory(kSceneOption, nullptr);
    plat::AudioClose();
    plat::SetPresenter(nullptr);
    plat::SetMessageBoxBackend(nullptr);
    plat::ClearDialogScripts();
    SetErrorBoxHook(nullptr);
    SetQuestionBoxHook(nullptr);
  }
  // A small project, in a window (where closing outside the title asks first).
  static void WriteProject() {
    builder::cProjectBuilder p;
    p.System().m_strTitle = "Instance Test";
    p.Write(fs::current_path(), "data");
    builder::WriteDemoMedia(fs::current_path());
    testing_support::WriteAll("System.ini", "WindowMode=1\nExit\n");
    fs::create_directories("user_data");
    cBootData boot;
    boot.m_nDrawMode = 1;
    boot.m_bNoAsk = 1;
    ASSERT_EQ(boot.SaveFile(kBootDataFile), 1);
  }
  static int Run() {
    if (!plat::AudioIsOpen()) plat::AudioOpen(plat::AudioBackend::Null);
    const char* args[] = {"game"};
    AppOptions options;
    options.headless = true;
    options.installBoxes = false;
    return AppMain(1, args, options);
  }
  static void RunUntilOptions() {
    SetSceneFactory(kSceneTitle, MakeLeaveTitleScene);
    SetSceneFactory(kSceneOption, MakeRunningScene);
  }
  static bool Has(const std::vector<std::string>& boxes, const std::string& text) {
    for (const std::string& b : boxes)
      if (b.find(text) != std::string::npos) return true;
    return false;
  }
  // A second copy is answered yes and then tells that the first could not be
  // closed, and why (the lines after the first); it never runs.
  static void ExpectYesToBeToldTheCloseFailed(const std::string& why) {
    g_answerYes = true;
    AnswerNextBox(plat::IDOK);
    EXPECT_EQ(Run(), kExitFailed);
    EXPECT_TRUE(Has(g_boxes, kQuestion));
    EXPECT_TRUE(Has(g_boxes, std::string(kCloseFailed) + "\n" + why)) << (g_boxes.empty() ? "" : g_boxes.back());
    EXPECT_EQ(g_frames, 0);
  }
  // whileFirstRuns acts on the folder once the first copy runs, before the second starts.
  static void YesClosesTheFirstCopy(const std::function<void()>& whileFirstRuns = {});
  testing_support::TempDir dir_;
};

// The setup below is one where a close by the player asks the exit question.
TEST_F(InstanceTest, PlayerCloseOutsideTheTitleAsksFirst) {
  RunUntilOptions();
  g_closeByPlayer = true;
  AnswerNextBox(plat::IDYES);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Has(g_boxes, kExitQuestion));
  EXPECT_TRUE(fs::exists("user_data/Free.dat"));
}

// The first copy (a child running the program) is in the options when a second
// copy starts and is answered yes: the first closes in order and the second runs.
void InstanceTest::YesClosesTheFirstCopy(const std::function<void()>& whileFirstRuns) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t first = testing_support::ForkGameChildOfTest();
  ASSERT_GE(first, 0);
  if (first == 0) {
    ::close(fds[0]);
    g_readyFd = fds[1];
    g_boxFile = "first_boxes.txt";
    RunUntilOptions();
    const int code = Run();
    const bool saved = fs::exists("user_data/Free.dat") && fs::exists("user_data/Replay.dat");
    // The second copy may already hold the lock it was waiting for.
    const bool released = plat::InstanceLockHolder(kInstanceLockFile) != ::getpid();
    const bool noBox = plat::TakeUnansweredDialogs() == 0;
    ::_exit(code != 0 ? 10 : !saved ? 11 : !released ? 12 : !noBox ? 13 : 0);
  }
  ::close(fds[1]);
  const char ready = ReadByte(fds[0]);
  ::close(fds[0]);
  if (ready != 'r') {
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    FAIL() << "the first copy never ran its frames";
  }
  if (whileFirstRuns) whileFirstRuns();
  EXPECT_EQ(plat::InstanceLockHolder(kInstanceLockFile), first);

  // A loaded test machine may take longer than a player's to close in order.
  SetInstanceCloseWait(kWatchdogMs);
  g_answerYes = true;
  const int code = Run();
  const int firstCode = EndChild(first);
  // 10: a failed exit code, 11: Free.dat or Replay.dat not saved, 12: lock
  // kept, 13: a box shown (the exit question); -1: it did not close at all.
  EXPECT_EQ(firstCode, 0);
  EXPECT_FALSE(fs::exists("first_boxes.txt")) << testing_support::ReadAll("first_boxes.txt");

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(Has(g_boxes, kQuestion));
  EXPECT_FALSE(Has(g_boxes, kCloseFailed));
  EXPECT_GE(g_frames, 3);  // the second copy ran
  EXPECT_EQ(plat::InstanceLockHolder(kInstanceLockFile), 0);
}

TEST_F(InstanceTest, YesClosesTheFirstCopyInOrderAndStarts) { YesClosesTheFirstCopy(); }

// A link in the lock file's place (here to a file outside the folder) is
// replaced by a plain file, never written through: the first copy holds the
// lock all the same, and the second copy asks before it runs.
TEST_F(InstanceTest, LockFileLinkIsReplacedAndTheSecondCopyStillAsks) {
  testing_support::TempDir outside;
  const fs::path target = outside.path() / "kept.txt";
  testing_support::WriteAll(target, "kept\n");
  fs::create_symlink(target, kInstanceLockFile);
  YesClosesTheFirstCopy();
  EXPECT_EQ(testing_support::ReadAll(target), "kept\n");
}

// Game.lock taken away while the first copy runs (removed, a link or a folder
// in its place) takes nothing from the lock: the second copy asks, and yes
// closes the first in order.
TEST_F(InstanceTest, LockFileTakenAwayWhileTheFirstRunsYesStillClosesIt) {
  testing_support::TempDir outside;
  const fs::path target = outside.path() / "kept.txt";
  testing_support::WriteAll(target, "kept\n");
  const struct {
    const char* name;
    std::function<void()> takeAway;
  } cases[] = {
      {"removed", [] { fs::remove(kInstanceLockFile); }},
      {"a link in its place", [&] { fs::remove(kInstanceLockFile), fs::create_symlink(target, kInstanceLockFile); }},
      {"a folder in its place", [] { fs::remove(kInstanceLockFile), fs::create_directory(kInstanceLockFile); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_boxes.clear();
    g_frames = 0;
    bQuit = 0;
    g_SceneMgr.m_nScene = kSceneTitle;
    YesClosesTheFirstCopy(c.takeAway);
    fs::remove_all(kInstanceLockFile);
  }
  EXPECT_EQ(testing_support::ReadAll(target), "kept\n");
}

// SIGTERM, SIGINT and SIGHUP end the program as another copy's request does:
// in order (files saved, every worker ended before AppMain returns) and
// without the exit question, which nobody is there to answer. After AppMain
// they end the process by default again. SIGHUP ignored from the start
// (nohup) and SIGINT ignored from the start (a script's background job) stay
// ignored: the signal leaves the program running, and SIGTERM then closes it.
// SIGTERM ignored from the start still closes the program in order (a shut
// down sends it before it kills), and is ignored again after AppMain.
TEST_F(InstanceTest, TerminationSignalsCloseInOrderWithoutTheExitQuestion) {
  const struct {
    const char* name;
    int ignoredAtStart;     // 0: none
    std::vector<int> sent;  // an ignored signal sent first is checked to leave the program running
  } cases[] = {{"SIGTERM", 0, {SIGTERM}},
               {"SIGINT", 0, {SIGINT}},
               {"SIGHUP", 0, {SIGHUP}},
               {"SIGHUP ignored from the start, then SIGTERM", SIGHUP, {SIGHUP, SIGTERM}},
               {"SIGINT ignored from the start, then SIGTERM", SIGINT, {SIGINT, SIGTERM}},
               {"SIGTERM ignored from the start", SIGTERM, {SIGTERM}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("user_data/Free.dat");
    fs::remove("child_boxes.txt");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = testing_support::ForkGameChildOfTest();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      g_readyFd = fds[1];
      g_boxFile = "child_boxes.txt";
      for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::signal(signal, signal == c.ignoredAtStart ? SIG_IGN : SIG_DFL);
      RunUntilOptions();
      const int code = Run();
      const bool saved = fs::exists("user_data/Free.dat");
      const bool noBox = plat::TakeUnansweredDialogs() == 0;
      // Once the program has closed, the signals are as they were at the start.
      bool asBefore = true;
      for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now {};
        ::sigaction(signal, nullptr, &now);
        asBefore &= now.sa_handler == (signal == c.ignoredAtStart ? SIG_IGN : SIG_DFL);
      }
      ::_exit(code != 0 ? 10 : !saved ? 11 : !noBox ? 13 : !asBefore ? 14 : 0);
    }
    ::close(fds[1]);
    const char ready = ReadByte(fds[0]);
    ::close(fds[0]);
    bool ranOn = true;
    for (size_t i = 0; ready == 'r' && i < c.sent.size(); ++i) {
      ::kill(child, c.sent[i]);
      if (i + 1 == c.sent.size()) break;
      // The program acts on a request within a few milliseconds; a second
      // with it still running is the proof that the signal asked nothing.
      for (int waited = 0; waited < 1000 && ranOn; waited += 10) {
        ::usleep(10000);
        siginfo_t ended{};
        ranOn = ::waitid(P_PID, child, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == 0;
      }
    }
    // -1: a signal killed it (or it never closed); 11: nothing saved; 13: the
    // exit question; 14: a signal's handler left behind (or its ignoring lost).
    EXPECT_EQ(EndChild(child), 0);
    EXPECT_TRUE(ranOn) << "the signal ignored from the start closed the program";
    EXPECT_EQ(ready, 'r') << "the program never ran its frames";
    EXPECT_FALSE(fs::exists("child_boxes.txt")) << testing_support::ReadAll("child_boxes.txt");
  }
}

// SIGTERM while a question waits for the player: nobody is there to answer.
// The question closes as declined at once and the program closes in order: a
// start-up question ends the start there (nothing created, no frame run), the
// exit question lets the close go on (files saved). The script raises the
// signal, then answers nothing: a player who never comes.
TEST_F(InstanceTest, TerminationSignalDuringAQuestionDeclinesItAndCloses) {
  struct Case {
    const char* name;
    void (*setup)();
    bool started;
    const char* notMade;  // what the declined question would have made
  };
  const Case cases[] = {
      {"the default data question",
       [] {
         fs::remove_all("data");
         builder::cProjectBuilder p;
         p.Write(fs::current_path(), "default");
       },
       false, "data"},
      {"the drawing-mode question",
       [] {
         testing_support::WriteAll("System.ini", "Direct3D=2\nWindowMode=1\nExit\n");
         cBootData boot;
         boot.m_nDrawMode = 1;
         boot.m_bNoAsk = 0;
         ASSERT_EQ(boot.SaveFile(kBootDataFile), 1);
       },
       false, nullptr},
      {"the exit question",
       [] {
         RunUntilOptions();
         g_closeByPlayer = true;
       },
       true, nullptr},
  };
  static std::atomic<int> lastPass;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteProject();
    c.setup();
    fs::remove("user_data/Free.dat");
    g_frames = 0;
    lastPass = -1;
    plat::ClearDialogScripts();
    plat::PushDialogScript([](plat::HWND, int pass) {
      lastPass = pass;
      if (pass == 0) ::raise(SIGTERM);
      ::usleep(2000);
    });
    if (!plat::AudioIsOpen()) plat::AudioOpen(plat::AudioBackend::Null);
    const char* args[] = {"game"};
    AppOptions options;
    options.headless = true;
    options.installBoxes = true;  // questions and error boxes as a player's run has them
    AppMain(1, args, options);
    SetQuestionBoxHook(RecordQuestion);
    SetErrorBoxHook(RecordError);
    EXPECT_GE(lastPass, 0) << "the question was never asked";
    EXPECT_LT(lastPass, 500) << "the question waited for its answer";
    EXPECT_EQ(plat::TakeUnansweredDialogs(), 0);
    if (c.started) {
      EXPECT_GE(g_frames, 3);
      EXPECT_TRUE(fs::exists("user_data/Free.dat"));
    } else {
      EXPECT_EQ(g_frames, 0);
      if (c.notMade) { EXPECT_FALSE(fs::exists(c.notMade)) << "made although declined"; }
    }
    SetSceneFactory(kSceneTitle, MakeEscapeScene);
    SetSceneFactory(kSceneOption, nullptr);
    g_closeByPlayer = false;
  }
}

// A holder that does not close in time: the second copy reports it and ends.
// Only the process holding the folder's lock gets the request: not a copy of
// the program that Game.lock names, has the folder open and locks Game.lock.
TEST_F(InstanceTest, FirstCopyThatDoesNotCloseIsReportedAndOnlyTheHolderIsAsked) {
  cBlockedChild holder, decoy;
  ASSERT_TRUE(holder.Start(Hold::kGameLock));
  ASSERT_TRUE(decoy.Start(Hold::kNoteLock));
  ASSERT_EQ(testing_support::ReadAll(kInstanceLockFile), std::to_string(decoy.Pid()) + "\n");
  EXPECT_EQ(plat::InstanceLockHolder(kInstanceLockFile), holder.Pid());
  EXPECT_EQ(plat::RunningCopyOfThisProgram(kInstanceLockFile), holder.Pid());
  SetInstanceCloseWait(100);
  ExpectYesToBeToldTheCloseFailed("実行中のプログラム（プロセスID " + std::to_string(holder.Pid()) +
                                  "）が時間内に終了しませんでした。\n"
                                  "終了するのを待つか、終了させてから、もう一度起動して下さい。");
  EXPECT_EQ(plat::InstanceLockHolder(kInstanceLockFile), holder.Pid());
  EXPECT_EQ(holder.Finish(), 1);  // asked
  EXPECT_EQ(decoy.Finish(), 0);   // not asked
}

// A process that holds a lock on the folder and is no copy of the game keeps
// the copy from starting (the second copy asks), but is never sent the close
// request, whether the signal would end it or another program catches it.
// Yes then tells that the first could not be closed, why, with the holder's
// process id and program file, and what the player can do.
TEST_F(InstanceTest, AnotherProgramLockingTheFolderIsNeverSignalled) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string shell = fs::canonical("/bin/sh").string();
  const struct {
    const char* name;
    Hold hold;
    std::string why;  // "PID" stands for the holder's process id
  } cases[] = {{"a process of this program file that does not catch the request", Hold::kFolderLockNotCatching,
                "このフォルダを使用しているプロセス（プロセスID PID、" + self +
                    "）は、終了の依頼を受け付けていません。\n"
                    "そのプロセスを終了してから、もう一度起動して下さい。"},
               {"a script of another program file that catches it", Hold::kScriptCatching,
                "このフォルダは、ほかのプログラム（プロセスID PID、" + shell +
                    "）が使用しています。\n"
                    "このプログラムファイルから起動したゲームではないため、終了を依頼できません。\n"
                    "そのプログラムを終了してから、もう一度起動して下さい。"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_boxes.clear();
    cBlockedChild other;
    ASSERT_TRUE(other.Start(c.hold));
    std::string why = c.why;
    why.replace(why.find("PID"), 3, std::to_string(other.Pid()));
    // A copy of this program file is the one a No brings forward; another program never.
    EXPECT_EQ(plat::RunningCopyOfThisProgram(kInstanceLockFile),
              c.hold == Hold::kFolderLockNotCatching ? other.Pid() : 0);
    ExpectYesToBeToldTheCloseFailed(why);
    EXPECT_EQ(other.Finish(), 0);
    EXPECT_FALSE(fs::exists(kScriptMark)) << "the script was sent the close request";
  }
}

// Game.lock left behind naming a live copy of the program, which even locks
// that file, is no lock: no question, nobody is signalled, the copy starts; it
// takes the file over and removes it at its end.
TEST_F(InstanceTest, StaleLockFileStartsWithoutAskingAnyone) {
  cBlockedChild decoy;
  ASSERT_TRUE(decoy.Start(Hold::kNoteLock));
  EXPECT_EQ(plat::InstanceLockHolder(kInstanceLockFile), 0);
  EXPECT_EQ(plat::RunningCopyOfThisProgram(kInstanceLockFile), 0);
  g_answerYes = true;
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(Has(g_boxes, kQuestion));
  EXPECT_GE(g_frames, 3);
  EXPECT_EQ(decoy.Finish(), 0);
  EXPECT_FALSE(fs::exists(kInstanceLockFile));
}

// A request the program cannot act on yet (still starting, or the exit question
// up) is kept and offered again until it is acted on.
TEST(InstanceCloseRequest, KeptUntilActedOn) {
  static std::atomic<int> calls{0};
  calls = 0;
  plat::WatchInstanceCloseRequests([] { return ++calls >= 3; });
  ASSERT_EQ(::raise(SIGUSR1), 0);
  for (int i = 0; i < kWatchdogMs && calls < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(calls, 3);
}

}  // namespace
