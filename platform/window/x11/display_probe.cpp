#include "platform/window/display_probe.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <utility>

#include <X11/Xlib.h>

#include "platform/window/x11/x_setup.h"

namespace plat {

namespace {

// How long a server that took the connection may take to answer it.
constexpr int kAnswerWaitMs = 15000;

std::mutex g_mutex;
DisplayFailure g_last;
// The probe's connection, held until SDL has its own: the connection of the
// setup exchange, or the X library's when that exchange could not be made.
int g_probeFd = -1;
Display* g_probeDisplay = nullptr;

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The server's reason on one line: line breaks become spaces, the ends trimmed.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\0') c = ' ';
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void Hold(int fd, Display* display) {
  EndDisplayProbe();
  std::lock_guard<std::mutex> lock(g_mutex);
  g_probeFd = fd;
  g_probeDisplay = display;
}

}  // namespace

std::string DescribeDisplayFailure(const DisplayFailure& failure) {
  switch (failure.problem) {
    case DisplayProblem::Nothing: return "";
    case DisplayProblem::NotSet: return "no X display: DISPLAY is not set";
    case DisplayProblem::Unreachable: return "no X display answers at DISPLAY=" + failure.display;
    case DisplayProblem::Refused:
      return "the X display DISPLAY=" + failure.display + " refused the connection: " + failure.detail;
    case DisplayProblem::Other: return "the display cannot be opened: " + failure.detail;
  }
  return "";
}

DisplayFailure LastDisplayFailure() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_last;
}

void SetLastDisplayFailure(const DisplayFailure& failure) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_last = failure;
}

bool ProbeDisplay(DisplayFailure& failure) {
  failure = DisplayFailure{};
  if (IsSet("SDL_VIDEODRIVER") || IsSet("WAYLAND_DISPLAY")) return true;
  if (!IsSet("DISPLAY")) {
    failure.problem = DisplayProblem::NotSet;
    return false;
  }
  failure.display = std::getenv("DISPLAY");
  // The server's answer is read here: the X library would write a refusal's
  // reason to the process's error output, where other threads write too.
  const XSetupAnswer answer = AskXServer(failure.display, kAnswerWaitMs);
  switch (answer.kind) {
    case XSetupAnswer::Kind::kAccepted: Hold(answer.fd, nullptr); return true;
    case XSetupAnswer::Kind::kRefused:
      failure.problem = DisplayProblem::Refused;
      failure.detail = OneLine(answer.reason);
      if (failure.detail.empty()) failure.detail = "no reason given";
      return false;
    case XSetupAnswer::Kind::kNoAnswer: failure.problem = DisplayProblem::Unreachable; return false;
    case XSetupAnswer::Kind::kCannotAsk: break;
  }
  // A display name or an authorization the exchange does not handle: the X
  // library connects (a refusal's reason then goes to the error output).
  if (Display* display = XOpenDisplay(failure.display.c_str())) {
    Hold(-1, display);
    return true;
  }
  failure.problem = DisplayProblem::Unreachable;
  return false;
}

void EndDisplayProbe() {
  int fd = -1;
  Display* display = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::swap(fd, g_probeFd);
    std::swap(display, g_probeDisplay);
  }
  if (fd >= 0) ::close(fd);
  if (display) XCloseDisplay(display);
}

}  // namespace plat
