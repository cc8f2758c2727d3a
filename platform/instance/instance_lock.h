// One running copy per project folder: an exclusive lock (flock) on the
// folder itself, held for the life of the program. Nothing a player or a
// program does to the files in the folder takes it away; it goes with the
// process that holds it (a copy that was killed leaves nothing that blocks).
// The folder is named by a note file in it ("Game.lock": the folder of the
// program's current one). The holder writes its process id into the note for
// people who look; the note goes with the lock, and nothing reads it back:
// the holder is found through the system's table of locks.
// A second copy can ask the holder to close when the holder is a copy of this
// program (started from the same program file); no other process is ever
// signalled, whether it locks the folder or not.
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

  // Takes the lock on the folder of the note file (CP932 path), trying again
  // every few milliseconds for at most waitMilliseconds while another process
  // holds it. kHeldByOther when another process still holds it: nothing in the
  // folder is touched then. Once taken, the note is written as a save writes
  // (a link or a pipe in its place is replaced, never written through; a
  // folder in its place stays, without a note). kError when the folder cannot
  // be opened or locked (the run then goes without the lock).
  InstanceLockResult Acquire(const char* notePath, DWORD waitMilliseconds = 0);
  bool Held() const { return m_fd >= 0; }
  // Removes the note (when it is still the one written) and releases the lock.
  void Release();

 private:
  int m_fd = -1;             // the folder, locked
  std::string m_strNote;     // the note's native path; empty when none was written
  unsigned long m_noteDev = 0, m_noteIno = 0;
};

// The process holding the lock on the note file's folder; 0 when it is free,
// when this process holds it, or when the holder cannot be known (another
// user's, another process namespace's).
int InstanceLockHolder(const char* notePath);

// The process holding the lock on the note file's folder when it is a copy of
// this program (it runs the very program file this process was started from
// and has the folder open); 0 otherwise, and for any other program.
int RunningCopyOfThisProgram(const char* notePath);

// What became of a request to close the holder of the lock.
enum class CloseRequestResult {
  kSent,           // the holder, a copy of this program, was asked
  kHolderUnknown,  // no process is known to hold the lock: free by now, or one
                   // this process cannot look into (another user's, another
                   // process namespace's)
  kOtherProgram,   // the holder runs another program file: another program, or
                   // a copy of the game started from another file
  kNotListening,   // the holder runs this program file but does not catch the request
  kNotSent,        // the holder is a copy of this program, and the request could
                   // not be sent (it ended meanwhile, or the system refused)
};

struct InstanceCloseRequest {
  CloseRequestResult result = CloseRequestResult::kHolderUnknown;
  int holder = 0;       // the holder's process id; 0 with kHolderUnknown
  std::string program;  // the holder's program file (a game path); empty when it cannot be read
};

// Asks the process holding the lock on the note file's folder to close in
// order. Only a copy of this program is asked: one running the same program
// file, with the folder open and catching the request. Nothing is sent when
// no process is known to hold the lock, when the holder is another program (a
// script's flock, whatever signals it catches) or a copy started from another
// program file, or when the request could not be sent: the result says which,
// with the holder's process id and program file where they can be read. The
// holder is signalled through a handle taken before it is checked, so a
// process that got its id after it ended is never reached.
InstanceCloseRequest RequestInstanceClose(const char* notePath);

// Close requests from another copy, and the system's own (SIGTERM, SIGINT,
// SIGHUP; SIGINT or SIGHUP ignored from the start, as for a script's
// background job or under nohup, stays ignored; SIGTERM is taken even then):
// from this call on, a request is kept until
// TakeInstanceCloseRequest reads it. With a callback, a watcher thread looks
// for a request every 10 ms or so and calls it (on that thread), so that a
// window thread asleep in its wait hears of it too; the callback returns true
// when it acted on the request, false to have it again on the next pass (the
// program is not ready to close yet).
void WatchInstanceCloseRequests(bool (*onRequest)() = nullptr);
bool TakeInstanceCloseRequest();
// The end of the watch: the callback is dropped, a pending request forgotten,
// and SIGTERM, SIGINT and SIGHUP get back what they did before the watch took
// them (their default action, ending the process, or ignored).
void StopWatchingInstanceCloseRequests();

}  // namespace plat
