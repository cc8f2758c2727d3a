#include "support/own_x_server.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <signal.h>
#include <unistd.h>

#include "support/child_of_test.h"

namespace testing_support {

namespace {

std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }
std::vector<std::string> Xvfb(int width, int height) { return {"Xvfb", "-screen", "0", Size(width, height) + "x24"}; }

}  // namespace

OwnXServer::OwnXServer(int width, int height, const std::string& authFile) {
  std::vector<std::string> args = Xvfb(width, height);
  if (!authFile.empty()) args.insert(args.end(), {"-auth", authFile});
  StartRetried(args, "");
}

OwnXServer::OwnXServer(const std::vector<MonitorSize>& monitors) {
  if (monitors.size() == 1) {
    StartRetried(Xvfb(monitors[0].width, monitors[0].height), "");
    return;
  }
  int width = 0, height = 0;
  std::vector<std::string> args{"Xephyr"};
  for (const MonitorSize& m : monitors) {
    width += m.width;
    height = std::max(height, m.height);
    args.insert(args.end(), {"-screen", Size(m.width, m.height)});
  }
  args.push_back("+xinerama");
  // Room around the screens' windows on the host, as a desktop has.
  m_host = std::make_unique<OwnXServer>(width + 140, height + 76);
  if (!m_host->Display().empty()) StartRetried(args, m_host->Display());
}

void OwnXServer::StartRetried(const std::vector<std::string>& args, const std::string& hostDisplay) {
  // With other servers starting at the same time the server may lose the
  // display number it picked and end without telling one: it is started
  // again, up to 20 times (a failed start takes a moment, and with the tests
  // of many checkouts starting servers side by side several starts in a row
  // can fail).
  for (int attempt = 0; attempt < 20 && m_display.empty(); ++attempt) {
    if (!Start(args, hostDisplay)) {
      EndChildOfTest(m_pid, 10);
      m_pid = -1;
    }
  }
}

bool OwnXServer::Start(const std::vector<std::string>& args, const std::string& hostDisplay) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  // SIGTERM when the test ends without Stop: the server removes its lock and socket.
  // -noreset: the test's clients come and go (a window manager starts while
  // the test's own look at the root window ends), and a server that resets
  // when its last client leaves refuses the connections made meanwhile.
  m_pid = ForkChildOfTest(SIGTERM);
  if (m_pid == 0) {
    ::close(fds[0]);
    if (!hostDisplay.empty()) ::setenv("DISPLAY", hostDisplay.c_str(), 1);
    std::vector<std::string> all = args;
    all.insert(all.end(), {"-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-noreset"});
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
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
  // A nested server ends before the one it draws into.
  m_host.reset();
}

}  // namespace testing_support
