#include "platform/core/closed_pipes.h"

#include <atomic>
#include <csignal>

namespace plat {

namespace {

// Who made SIGPIPE ignored, as the first IgnoreClosedPipes found it: the
// program that started this one, or this one.
enum IgnoredBy { kNotCalledYet, kTheStarter, kThisProgram };
std::atomic<int> g_sigpipeIgnoredBy{kNotCalledYet};

}  // namespace

void IgnoreClosedPipes() {
  struct sigaction before {};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  if (::sigaction(SIGPIPE, &ignore, &before) != 0) return;
  int notCalled = kNotCalledYet;
  g_sigpipeIgnoredBy.compare_exchange_strong(notCalled, before.sa_handler == SIG_IGN ? kTheStarter : kThisProgram);
}

bool ClosedPipesIgnoredByThisProgram() { return g_sigpipeIgnoredBy == kThisProgram; }

}  // namespace plat
