#include "platform/core/closed_pipes.h"

#include <atomic>
#include <csignal>

namespace plat {

namespace {

// What the first IgnoreClosedPipes found: SIGPIPE ignored already, or not
// (then this program ignores it).
enum Found { kNotCalled, kIgnoredAlready, kIgnoredHere };
std::atomic<int> g_found{kNotCalled};

}  // namespace

void IgnoreClosedPipes() {
  struct sigaction before {};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  if (::sigaction(SIGPIPE, &ignore, &before) != 0) return;
  int notCalled = kNotCalled;
  g_found.compare_exchange_strong(notCalled, before.sa_handler == SIG_IGN ? kIgnoredAlready : kIgnoredHere);
}

bool ClosedPipesIgnoredByThisProgram() { return g_found == kIgnoredHere; }

}  // namespace plat
