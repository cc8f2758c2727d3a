// One copy of the game per project folder.
#pragma once

#include "platform/instance/instance_lock.h"

// The note of the project folder's lock: the running copy's process id, for
// people who look (the lock itself is on the folder).
inline constexpr const char* kInstanceLockFile = "Game.lock";

// Takes the lock. When another copy holds it, asks whether to restart; on yes
// asks that copy to close in order and waits for it. False when this copy must
// not go on (declined, or the first copy did not close). A later request of
// another copy to close this one calls onCloseRequest (on a watcher thread),
// again every few milliseconds until it returns true (acted on).
bool GuardSingleInstance(plat::InstanceLock& lock, bool (*onCloseRequest)());

// How long a yes waits for the running copy to close (5 s; tests shorten it).
void SetInstanceCloseWait(plat::DWORD milliseconds);
