/*
 * Plays the stage-file dialog on a thread that polls for one request, answers it and ends.
 */
#include "support/stage_file_double.h"

#include "app/program/program_state.h"

namespace testing_support {

StageFileDouble::StageFileDouble(int answer) {
  if (answer < 0) return;
  m_thread = std::thread([this, answer] {
    while (!m_stop) {
      // The exchange takes the request once; the answer is stored before bReqDone announces it.
      if (bReqLoadStage.exchange(0)) {
        bReqChosen = answer;
        m_asked = 1;
        bReqDone = 1;
        return;
      }
      std::this_thread::yield();
    }
  });
}

StageFileDouble::~StageFileDouble() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace testing_support
