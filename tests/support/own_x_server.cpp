#include "support/own_x_server.h"

#include <cerrno>
#include <cstdlib>

#include <signal.h>
#include <unistd.h>

#include "support/child_of_test.h"

namespace testing_support {

OwnXServer::OwnXServer(int width, int height, const std::string& authFile) {
  // With other servers starting at the same time the server may lose the
  // display number it picked and end without telling one: it is started
  // again, up to 20 times (a failed start takes a moment, and with the tests
  // of many checkouts starting servers side by side several starts in a row
  // can fail).
  for (int attempt = 0; attempt < 20 && m_display.empty(); ++attempt) {
    if (!Start(width, height, authFile)) Stop();
  }
}

bool OwnXServer::Start(int width, int height, const std::string& authFile) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  // SIGTERM when the test ends without Stop: the server removes its lock and socket.
  // -noreset: the test's clients come and go (a window manager starts while
  // the test's own look at the root window ends), and a server that resets
  // when its last client leaves refuses the connections made meanwhile.
  m_pid = ForkChildOfTest(SIGTERM);
  if (m_pid == 0) {
    ::close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    if (authFile.empty())
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
    else
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               "-auth", authFile.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // The server writes its number and then a line end, and ends itself when
  // the second write finds the pipe closed: read up to the line end. A signal
  // may cut the wait short while the server starts (a loaded machine): wait
  // again.
  std::string number;
  bool told = false;  // the number and its line end came
  if (m_pid > 0) {
    char c = 0;
    for (;;) {
      const ssize_t got = ::read(fds[0], &c, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0 || number.size() > 8) break;
      if (c == '\n') {
        told = !number.empty();
        break;
      }
      number += c;
    }
  }
  ::close(fds[0]);
  if (!told) return false;
  m_display = ":" + std::to_string(std::atoi(number.c_str()));
  return true;
}

void OwnXServer::Stop() {
  // A server that does not end on SIGTERM within ten seconds is ended for good.
  EndChildOfTest(m_pid, 10);
  m_pid = -1;
}

}  // namespace testing_support
