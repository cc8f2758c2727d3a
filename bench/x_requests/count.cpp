// Counts the X requests of a program's connections (the X RECORD extension):
// starts the program, waits for its window (one naming the program's process
// in _NET_WM_PID), lets it run for a warm-up and counts every request its
// connections send over a span. Only connections made after the count began
// are counted: the window manager, started before, is left out.
//
//   x_request_count WARM_SECONDS SPAN_SECONDS PROGRAM [ARGUMENTS...]
//
// Prints "requests N in S s", then the count of each request kind (the core
// protocol's opcode, or an extension's major opcode). Exit 2 on a bad call,
// 3 without a display or the RECORD extension, 4 when no window came.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

int Quiet(Display*, XErrorEvent*) { return 0; }

struct Counts {
  bool on = false;
  long total = 0;
  std::map<int, long> kinds;
};

void OnRecord(XPointer closure, XRecordInterceptData* data) {
  auto* counts = reinterpret_cast<Counts*>(closure);
  if (counts->on && data->category == XRecordFromClient && data->data) {
    ++counts->total;
    ++counts->kinds[data->data[0]];
  }
  XRecordFreeData(data);
}

bool Names(Display* display, Window window, long process) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool named = XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                                  XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
               data && count == 1 && *reinterpret_cast<long*>(data) == process;
  if (data) XFree(data);
  return named;
}

// A window of the process anywhere in the tree.
bool HasWindow(Display* display, Window at, long process) {
  if (Names(display, at, process)) return true;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, at, &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) found = HasWindow(display, children[i], process);
  if (children) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s WARM_SECONDS SPAN_SECONDS PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  const double warm = std::atof(argv[1]), span = std::atof(argv[2]);
  XSetErrorHandler(Quiet);
  Display* control = XOpenDisplay(nullptr);
  Display* data = XOpenDisplay(nullptr);
  int major = 0, minor = 0;
  if (!control || !data || !XRecordQueryVersion(control, &major, &minor)) {
    std::fprintf(stderr, "no display with the RECORD extension\n");
    return 3;
  }
  XRecordRange* range = XRecordAllocRange();
  range->core_requests = {1, 127};
  range->ext_requests.ext_major = {128, 255};
  range->ext_requests.ext_minor = {0, 65535};
  XRecordClientSpec clients = XRecordFutureClients;
  const XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
  XSync(control, False);
  Counts counts;
  XRecordEnableContextAsync(data, context, OnRecord, reinterpret_cast<XPointer>(&counts));
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  const auto pump = [&](double seconds) {
    for (const double start = Now(); Now() - start < seconds; usleep(5000)) XRecordProcessReplies(data);
  };
  bool shown = false;
  for (const double start = Now(); !shown && Now() - start < 30; pump(0.05))
    shown = HasWindow(control, DefaultRootWindow(control), child);
  int status = 0;
  if (shown) {
    pump(warm);
    counts.on = true;
    pump(span);
    counts.on = false;
    std::printf("requests %ld in %.0f s\n", counts.total, span);
    for (const auto& [kind, n] : counts.kinds) std::printf("  request %d: %ld\n", kind, n);
  } else {
    std::fprintf(stderr, "no window of the program within 30 s\n");
  }
  kill(child, SIGTERM);
  waitpid(child, &status, 0);
  XRecordDisableContext(control, context);
  XRecordFreeContext(control, context);
  XFree(range);
  return shown ? 0 : 4;
}
