// Answers the stage-file request (the window thread's message 1026) from a
// thread of its own, as the dialog would: chosen (1) or cancelled (0). An
// answer below 0 answers nothing.
#pragma once

#include <atomic>
#include <thread>

namespace testing_support {

class StageFileDouble {
 public:
  explicit StageFileDouble(int answer);
  ~StageFileDouble();
  StageFileDouble(const StageFileDouble&) = delete;
  StageFileDouble& operator=(const StageFileDouble&) = delete;
  // 1 once a request was answered.
  int Asked() const { return m_asked; }

 private:
  std::atomic<int> m_asked = 0;
  std::atomic<bool> m_stop = false;
  std::thread m_thread;
};

}  // namespace testing_support
