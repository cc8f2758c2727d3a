// A window manager that never maps a window, on a test's own X server: it
// holds the root window's redirection, as every manager does, so that a
// client's request to map a top-level window (and to move or size it) comes
// to it, and it leaves every such request unanswered. The windows stay
// unmapped; a program that waits for its window to be mapped waits for good.
// It runs on a thread of its own, ended with the object.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct _XDisplay;

namespace testing_support {

class NeverMappingManager {
 public:
  explicit NeverMappingManager(const std::string& display);
  ~NeverMappingManager();
  NeverMappingManager(const NeverMappingManager&) = delete;
  NeverMappingManager& operator=(const NeverMappingManager&) = delete;

  // It holds the root window's redirection (no other manager did).
  bool Running() const { return m_display != nullptr; }
  // The windows whose map it was asked for (and never did), oldest first.
  std::vector<unsigned long> MapRequests();

 private:
  void Serve();

  _XDisplay* m_display = nullptr;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::vector<unsigned long> m_requests;
  std::thread m_thread;
};

}  // namespace testing_support
