// A window manager that refuses what a program asks of its windows, on a
// test's own X server: it holds the root window's redirection, as every
// manager does, so that a client's requests to map, move or size a
// top-level window come to it, and it leaves them unanswered, as it is told:
// - kNeverMaps: every request; the windows stay unmapped, and a program
//   that waits for its window to be mapped waits for good;
// - kKeepsTheFirstSize: it maps a window where and as large as it is, then
//   refuses every move and size asked for, telling the window of its
//   geometry as it stays (as a tiling manager does): the window keeps its
//   first place and size;
// - kKeepsASizeOfItsOwn: the same, but the window mapped at a size of the
//   manager's own (the size given), as a tiling manager sizes it;
// - kAnswersWithAnotherSize: it maps a window where and as large as it is,
//   and answers every move or size asked for with the place asked but
//   another size: three quarters of the one asked (of the window's own when
//   none is), each side at least 1 pixel. A program that asks for a size
//   again whenever the window does not have it shrinks it step by step.
// It runs on a thread of its own, ended with the object.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct _XDisplay;

namespace testing_support {

class RefusingManager {
 public:
  enum class Refuses { kNeverMaps, kKeepsTheFirstSize, kKeepsASizeOfItsOwn, kAnswersWithAnotherSize };
  RefusingManager(const std::string& display, Refuses refuses, int width = 0, int height = 0);
  ~RefusingManager();
  RefusingManager(const RefusingManager&) = delete;
  RefusingManager& operator=(const RefusingManager&) = delete;

  // It holds the root window's redirection (no other manager did).
  bool Running() const { return m_display != nullptr; }
  // The windows whose map it was asked for, oldest first.
  std::vector<unsigned long> MapRequests();
  // The sizes it was asked for (while it maps windows), oldest first.
  std::vector<std::pair<int, int>> SizeRequests();

 private:
  void Serve();
  void TellUnchanged(unsigned long window);

  _XDisplay* m_display = nullptr;
  const Refuses m_refuses;
  const int m_width, m_height;  // kKeepsASizeOfItsOwn's size
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::vector<unsigned long> m_requests;
  std::vector<std::pair<int, int>> m_sizes;
  std::thread m_thread;
};

}  // namespace testing_support
