#include "platform/window/display_probe.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

#include <X11/Xlib.h>

namespace plat {

namespace {

std::mutex g_mutex;
DisplayFailure g_last;
Display* g_probe = nullptr;  // the probe's connection, held until SDL has its own

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The text an X server sends when it refuses a connection is written by the
// connection library to the error output and nowhere else: while it connects,
// the error output goes to a file of its own, and what came is the reason.
Display* OpenKeepingComplaint(const char* name, std::string& complaint) {
  std::FILE* kept = std::tmpfile();
  std::fflush(stderr);
  const int saved = kept ? ::dup(STDERR_FILENO) : -1;
  if (saved < 0 || ::dup2(fileno(kept), STDERR_FILENO) < 0) {
    if (saved >= 0) ::close(saved);
    if (kept) std::fclose(kept);
    return XOpenDisplay(name);
  }
  Display* display = XOpenDisplay(name);
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::rewind(kept);
  char buffer[512];
  const size_t n = std::fread(buffer, 1, sizeof buffer, kept);
  std::fclose(kept);
  complaint.assign(buffer, n);
  // One line: the line breaks become spaces, the ends trimmed.
  for (char& c : complaint)
    if (c == '\n' || c == '\r') c = ' ';
  const size_t first = complaint.find_first_not_of(' ');
  complaint = first == std::string::npos ? std::string() : complaint.substr(first, complaint.find_last_not_of(' ') - first + 1);
  return display;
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
  std::string complaint;
  Display* display = OpenKeepingComplaint(failure.display.c_str(), complaint);
  if (display) {
    EndDisplayProbe();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_probe = display;
    return true;
  }
  failure.problem = complaint.empty() ? DisplayProblem::Unreachable : DisplayProblem::Refused;
  failure.detail = complaint;
  return false;
}

void EndDisplayProbe() {
  Display* display = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::swap(display, g_probe);
  }
  if (display) XCloseDisplay(display);
}

}  // namespace plat
