#include "platform/instance/instance_lock.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/core/threads.h"
#include "platform/files/file.h"
#include "platform/files/fs_internal.h"

namespace plat {

namespace {

// The close request of another copy arrives as SIGUSR1. SIGTERM, SIGINT and
// SIGHUP (the session ending, a kill, Ctrl+C, the terminal that started the
// program closing) are the same request from the system: nobody is there to
// answer an exit question, so they close in order without one. They are taken
// before the window layer starts (it leaves a signal that already has a
// handler alone), so they never reach the window as a player's close. SIGINT
// and SIGHUP ignored from the start stay ignored: the shell ignores SIGINT
// for a script's background job, nohup SIGHUP. SIGTERM is taken even then:
// it is how the system asks every program to close before it ends them for
// good (a shut-down), and a program that ignored it would lose the player's
// files.
constexpr int kCloseSignal = SIGUSR1;
constexpr int kSystemCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSystemSignalCount = sizeof kSystemCloseSignals / sizeof kSystemCloseSignals[0];
// What the system's signals did before the watch took them, given back at its end.
struct sigaction g_beforeWatch[kSystemSignalCount];
// Written by the signal handler, read by the watcher thread (lock-free, so
// safe in a handler).
std::atomic<int> g_closeRequested{0};

void OnCloseSignal(int) { g_closeRequested = 1; }

// The watcher's callback; null while nobody acts on a request.
std::atomic<bool (*)()> g_callback{nullptr};

// The folder a note's native path lies in.
std::string FolderOf(const std::string& note) {
  const size_t slash = note.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : note.substr(0, slash);
}

int OpenFolder(const std::string& note) {
  return ::open(FolderOf(note).c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
}

// The note's folder (its device and inode).
bool StatFolder(const char* notePath, struct stat* folder) {
  const int fd = OpenFolder(ToNativePath(notePath ? notePath : ""));
  if (fd < 0) return false;
  const bool ok = ::fstat(fd, folder) == 0;
  ::close(fd);
  return ok;
}

// A process by its folder in /proc, taken before anything is asked of it:
// what is read through the handle is that process's (once it has ended,
// nothing is), and a signal sent through it reaches that process or nobody,
// never one that was given the same id later. -1 when it cannot be opened.
int OpenProcess(int pid) {
  return ::open(("/proc/" + std::to_string(pid)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// True when the process has a descriptor open on the file (same device and inode).
bool HasOpen(int process, const struct stat& file) {
  const int fds = ::openat(process, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fds < 0) return false;
  DIR* dir = ::fdopendir(fds);
  if (!dir) {
    ::close(fds);
    return false;
  }
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    struct stat st;
    if (entry->d_name[0] != '.' && ::fstatat(fds, entry->d_name, &st, 0) == 0 && st.st_dev == file.st_dev &&
        st.st_ino == file.st_ino) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

bool HasOpenById(int pid, const struct stat& file) {
  const int process = OpenProcess(pid);
  if (process < 0) return false;
  const bool found = HasOpen(process, file);
  ::close(process);
  return found;
}

// The process holding an exclusive flock on the folder, from the system's
// table of locks ("1: FLOCK  ADVISORY  WRITE 1234 fe:00:5325790 0 EOF"; a
// waiting request has "->" after the number). The table names the file by its
// file system's device, which a file system with sub-volumes reports
// otherwise to stat: a holder listed with the folder's inode but another
// device is taken only when it has the folder open.
int HolderOf(const struct stat& folder) {
  std::ifstream table("/proc/locks");
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream in(line);
    std::string number, kind, mode, type, where;
    long pid = 0;
    if (!(in >> number >> kind) || kind != "FLOCK" || !(in >> mode >> type >> pid >> where) ||
        type != "WRITE" || pid <= 0 || pid == ::getpid())
      continue;
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3 || inode != folder.st_ino) continue;
    if ((major == ::major(folder.st_dev) && minor == ::minor(folder.st_dev)) || HasOpenById(int(pid), folder))
      return int(pid);
  }
  return 0;
}

// True when the process runs this program: its executable is the very file
// this process was started from (same device and inode). A copy started from
// another file (another build, a program file replaced since the running copy
// started) is not taken for this program.
bool RunsThisProgram(int process) {
  struct stat mine, theirs;
  return ::stat("/proc/self/exe", &mine) == 0 && ::fstatat(process, "exe", &theirs, 0) == 0 &&
         mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

// The process's program file as a game path; empty when it cannot be read
// (another user's process).
std::string ProgramOf(int process) {
  char path[4096];
  const ssize_t n = ::readlinkat(process, "exe", path, sizeof path);
  if (n <= 0 || size_t(n) >= sizeof path) return "";
  return FromNativePath(std::string(path, size_t(n)));
}

// True when the process has a handler for the close request: a copy of the
// game sets it before it takes the lock.
bool CatchesCloseSignal(int process) {
  const int fd = ::openat(process, "status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  ::close(fd);
  std::istringstream status(text);
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long caught = std::strtoull(line.c_str() + 7, nullptr, 16);
    return (caught >> (kCloseSignal - 1)) & 1;
  }
  return false;
}

// The signal through the process's handle (a system without the call sends nothing).
bool SendThrough(int process, int signal) {
  return ::syscall(SYS_pidfd_send_signal, process, signal, nullptr, 0) == 0;
}

}  // namespace

InstanceLockResult InstanceLock::Acquire(const char* notePath, DWORD waitMilliseconds) {
  Release();
  const std::string note = ToNativePath(notePath ? notePath : "");
  const int fd = OpenFolder(note);
  if (fd < 0) return InstanceLockResult::kError;
  constexpr DWORD kStep = 5;
  for (DWORD waited = 0; ::flock(fd, LOCK_EX | LOCK_NB) != 0;) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || waited >= waitMilliseconds) {
      const bool held = errno == EWOULDBLOCK;
      ::close(fd);
      return held ? InstanceLockResult::kHeldByOther : InstanceLockResult::kError;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kStep));
    waited += kStep;
  }
  m_fd = fd;
  // The process id is for people reading the note; the lock holds without it.
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%ld\n", static_cast<long>(::getpid()));
  std::unique_ptr<SaveFile> save = BeginSave(notePath ? notePath : "");
  struct stat st;
  if (save && save->Write(text, size_t(n)) && save->Commit() && ::lstat(note.c_str(), &st) == 0) {
    m_strNote = note;
    m_noteDev = st.st_dev;
    m_noteIno = st.st_ino;
  }
  return InstanceLockResult::kAcquired;
}

// The note goes while the lock is still held: no other copy has written one.
void InstanceLock::Release() {
  if (m_fd < 0) return;
  struct stat st;
  if (!m_strNote.empty() && ::lstat(m_strNote.c_str(), &st) == 0 && st.st_dev == m_noteDev &&
      st.st_ino == m_noteIno) {
    ::unlink(m_strNote.c_str());
    fs::DropParentListing(m_strNote);
  }
  ::close(m_fd);
  m_fd = -1;
  m_strNote.clear();
}

int InstanceLockHolder(const char* notePath) {
  struct stat folder;
  return StatFolder(notePath, &folder) ? HolderOf(folder) : 0;
}

int RunningCopyOfThisProgram(const char* notePath) {
  struct stat folder;
  const int holder = StatFolder(notePath, &folder) ? HolderOf(folder) : 0;
  const int process = holder > 0 ? OpenProcess(holder) : -1;
  if (process < 0) return 0;
  // Checked through the handle taken first, as for a close request.
  const bool copy = HolderOf(folder) == holder && HasOpen(process, folder) && RunsThisProgram(process);
  ::close(process);
  return copy ? holder : 0;
}

// The request goes only to a copy of this program holding the lock. The
// holder's handle is taken first and every check is made after it: a holder
// that ended meanwhile fails them (or, ending after them, gets no signal),
// and a process given its id later is never asked.
InstanceCloseRequest RequestInstanceClose(const char* notePath) {
  InstanceCloseRequest request;
  struct stat folder;
  const int holder = StatFolder(notePath, &folder) ? HolderOf(folder) : 0;
  const int process = holder > 0 ? OpenProcess(holder) : -1;
  if (process < 0) return request;
  if (HolderOf(folder) == holder && HasOpen(process, folder)) {
    request.holder = holder;
    request.program = ProgramOf(process);
    request.result = !RunsThisProgram(process)             ? CloseRequestResult::kOtherProgram
                     : !CatchesCloseSignal(process)        ? CloseRequestResult::kNotListening
                     : !SendThrough(process, kCloseSignal) ? CloseRequestResult::kNotSent
                                                           : CloseRequestResult::kSent;
  }
  ::close(process);
  return request;
}

void WatchInstanceCloseRequests(bool (*onRequest)()) {
  // The process that started the watcher: a child made by fork has no watcher
  // thread even though its parent had one, and starts its own.
  static std::atomic<long> watcherPid{0};
  if (onRequest) {
    g_callback = onRequest;
    long self = static_cast<long>(::getpid());
    if (watcherPid.exchange(self) != self) {
      std::thread([] {
        for (;;) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
          if (!g_closeRequested) continue;
          auto fn = g_callback.load();
          // A request the program cannot act on yet stays for the next pass.
          if (fn && fn()) g_closeRequested = 0;
          // The callback's layer calls made this thread one of the layer's;
          // it sleeps outside the layer, where the virtual clock of a
          // headless run would wait for it for ever.
          LeaveLayer();
        }
      }).detach();
    }
  }
  struct sigaction action {};
  action.sa_handler = OnCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(kCloseSignal, &action, nullptr);
  for (int i = 0; i < kSystemSignalCount; ++i) {
    const int signal = kSystemCloseSignals[i];
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler == OnCloseSignal) continue;
    g_beforeWatch[i] = now;
    if (signal != SIGTERM && now.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

void StopWatchingInstanceCloseRequests() {
  g_callback = nullptr;
  // The system's signals act again as before the watch (ending the process
  // by default, or ignored when they were ignored from the start); a request
  // of another copy that comes now finds the program closed already.
  for (int i = 0; i < kSystemSignalCount; ++i) {
    struct sigaction now {};
    if (::sigaction(kSystemCloseSignals[i], nullptr, &now) == 0 && now.sa_handler == OnCloseSignal)
      ::sigaction(kSystemCloseSignals[i], &g_beforeWatch[i], nullptr);
  }
  g_closeRequested = 0;
}

bool TakeInstanceCloseRequest() { return g_closeRequested.exchange(0) != 0; }

}  // namespace plat
