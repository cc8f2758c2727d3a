#include "platform/instance/instance_lock.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/threads.h"
#include "platform/files/file.h"
#include "platform/files/fs_internal.h"

namespace plat {

namespace {

// The close request of another copy arrives as SIGUSR1. SIGTERM and SIGINT
// (the session ending, a kill, Ctrl+C) are the same request from the system:
// nobody is there to answer an exit question, so they close in order without
// one. They are taken before the window layer starts (it leaves a signal that
// already has a handler alone), so they never reach the window as a player's close.
constexpr int kCloseSignal = SIGUSR1;
constexpr int kCloseSignals[] = {kCloseSignal, SIGTERM, SIGINT};
// Written by the signal handler, read by the watcher thread (lock-free, so
// safe in a handler).
std::atomic<int> g_closeRequested{0};

void OnCloseSignal(int) { g_closeRequested = 1; }

// The watcher's callback; null while nobody acts on a request.
std::atomic<bool (*)()> g_callback{nullptr};

struct flock WholeFile(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  return lock;
}

// Opens the lock file itself: never through a link, symbolic or hard (the
// pid written in it would land in the other name's file), never anything but
// a plain file (a pipe in its place would block the start). *replace tells
// that the name holds such a link or file, which a save may replace.
int OpenLockFile(const char* path, int flags, bool* replace = nullptr) {
  std::string native = ToNativePath(path ? path : "");
  const bool writing = (flags & O_CREAT) != 0;
  if (replace) *replace = false;
  int fd = ::open(native.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (replace) *replace = errno == ELOOP;
    return -1;
  }
  struct stat st;
  const bool known = ::fstat(fd, &st) == 0;
  const bool plain = known && S_ISREG(st.st_mode);
  const bool linked = plain && writing && st.st_nlink > 1;
  if (!plain || linked) {
    if (replace) *replace = known && !S_ISDIR(st.st_mode);
    ::close(fd);
    return -1;
  }
  return fd;
}

// A link or a file of another kind in the lock file's place is replaced by an
// empty plain file, as a save replaces it (the other name's file stays as it
// was), so that the lock guards the folder all the same.
bool ReplaceByPlainFile(const char* path) {
  std::unique_ptr<SaveFile> empty = BeginSave(path ? path : "");
  return empty && empty->Commit();
}

// True while the path still names the open file: a copy that ended removes
// its lock file, and a lock taken on the removed file guards nothing.
bool StillNamed(int fd, const std::string& native) {
  struct stat opened, named;
  return ::fstat(fd, &opened) == 0 && ::lstat(native.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

}  // namespace

InstanceLockResult InstanceLock::Acquire(const char* path) {
  Release();
  std::string native = ToNativePath(path ? path : "");
  if (!fs::WriteAllowed(native)) return InstanceLockResult::kError;
  // A file removed by its holder between the open and the lock is opened again.
  constexpr int kAttempts = 8;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    bool replace = false;
    int fd = OpenLockFile(path, O_RDWR | O_CREAT, &replace);
    if (fd < 0) {
      if (!replace || !ReplaceByPlainFile(path)) return InstanceLockResult::kError;
      continue;
    }
    struct flock lock = WholeFile(F_WRLCK);
    if (::fcntl(fd, F_SETLK, &lock) != 0) {
      bool busy = errno == EACCES || errno == EAGAIN;
      ::close(fd);
      return busy ? InstanceLockResult::kHeldByOther : InstanceLockResult::kError;
    }
    if (!StillNamed(fd, native)) {
      ::close(fd);
      continue;
    }
    char text[32];
    int n = std::snprintf(text, sizeof text, "%ld\n", static_cast<long>(::getpid()));
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text, n, 0) != n) {
      // The process id is for people reading the file; the lock itself holds.
    }
    m_fd = fd;
    m_strNative = native;
    return InstanceLockResult::kAcquired;
  }
  return InstanceLockResult::kError;
}

// The file goes while the lock is still held, so no copy can lock it after
// the removal; a copy waiting for it finds the name free and makes its own.
void InstanceLock::Release() {
  if (m_fd < 0) return;
  if (StillNamed(m_fd, m_strNative)) {
    ::unlink(m_strNative.c_str());
    fs::DropParentListing(m_strNative);
  }
  ::close(m_fd);
  m_fd = -1;
  m_strNative.clear();
}

int InstanceLockHolder(const char* path) {
  int fd = OpenLockFile(path, O_RDONLY);
  if (fd < 0) return 0;
  // F_GETLK asks about a write lock; a read-only descriptor may still ask.
  struct flock lock = WholeFile(F_WRLCK);
  int holder = 0;
  if (::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK && lock.l_pid > 0 && lock.l_pid != ::getpid())
    holder = lock.l_pid;
  ::close(fd);
  return holder;
}

bool RequestInstanceClose(const char* path) {
  int holder = InstanceLockHolder(path);
  if (holder <= 0) return false;
  return ::kill(holder, kCloseSignal) == 0;
}

bool WaitInstanceLockFree(const char* path, DWORD milliseconds) {
  constexpr DWORD kStep = 5;
  for (DWORD waited = 0;; waited += kStep) {
    if (InstanceLockHolder(path) == 0) return true;
    if (waited >= milliseconds) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kStep));
  }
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
  for (int signal : kCloseSignals) ::sigaction(signal, &action, nullptr);
}

void StopWatchingInstanceCloseRequests() {
  g_callback = nullptr;
  // The system's signals end the process again as they do by default; a
  // request of another copy that comes now finds the program closed already.
  for (int signal : {SIGTERM, SIGINT}) ::signal(signal, SIG_DFL);
  g_closeRequested = 0;
}

bool TakeInstanceCloseRequest() { return g_closeRequested.exchange(0) != 0; }

}  // namespace plat
