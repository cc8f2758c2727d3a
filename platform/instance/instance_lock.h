// One running copy per project folder: a lock on a file in that folder, held
// for the life of the program, with the holder's process id written in it.
// The file is removed when the lock is released; one left by a copy that was
// killed holds no lock and is taken over.
// A second copy can ask the holder to close; nothing else is ever signalled.
#pragma once

#include <string>

#include "platform/core/types.h"

namespace plat {

enum class InstanceLockResult { kAcquired, kHeldByOther, kError };

class InstanceLock {
 public:
  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock() { Release(); }

  // Takes the lock on the file (CP932 path, created when missing). kHeldByOther
  // when another process holds it; the file is then left as it is. A link
  // (symbolic or hard) or a file of another kind in its place is first
  // replaced by a plain file, as a save replaces it. kError for a folder in
  // its place or a folder that takes no file.
  InstanceLockResult Acquire(const char* path);
  bool Held() const { return m_fd >= 0; }
  // Removes the file and releases the lock.
  void Release();

 private:
  int m_fd = -1;
  std::string m_strNative;  // the locked file's path on disk
};

// The process holding the lock on the file, or 0 when it is free or unreadable.
// The answer comes from the lock itself, not from the file's text.
int InstanceLockHolder(const char* path);

// Asks the process holding the lock on the file to close in order. False when
// no process holds it or the request could not be sent.
bool RequestInstanceClose(const char* path);

// Waits until no process holds the lock, polling every few milliseconds for at
// most the given time; true when it became free.
bool WaitInstanceLockFree(const char* path, DWORD milliseconds);

// Close requests from another copy, and the system's own (SIGTERM, SIGINT):
// from this call on, a request is kept until
// TakeInstanceCloseRequest reads it. With a callback, a watcher thread looks
// for a request every 10 ms or so and calls it (on that thread), so that a
// window thread asleep in its wait hears of it too; the callback returns true
// when it acted on the request, false to have it again on the next pass (the
// program is not ready to close yet).
void WatchInstanceCloseRequests(bool (*onRequest)() = nullptr);
bool TakeInstanceCloseRequest();
// The end of the watch: the callback is dropped, a pending request forgotten,
// and SIGTERM and SIGINT get their default action back (ending the process).
void StopWatchingInstanceCloseRequests();

}  // namespace plat
