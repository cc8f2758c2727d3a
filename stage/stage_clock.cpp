// The two clocks of a frame of play: the play time in hundredths of a second
// and the stage's count-down, which moves once every 60 frames.
#include "foundation/saturating.h"
#include "foundation/timer.h"
#include "stage/stage.h"

namespace {
constexpr int kPlayTimeMax = 599999;  // hundredths of a second
constexpr int kStageTimeMax = 999;
constexpr unsigned kFramesPerTick = 60;
}  // namespace

void cStage::TickPlayTime() {
  if (m_nPlayTime > kPlayTimeMax - 1) return;
  ++m_nPlayFrames;
  const long long hundredths = static_cast<long long>(m_nPlayFrames) * 100 / 60;
  m_nPlayTime = hundredths > kPlayTimeMax ? kPlayTimeMax : static_cast<int32_t>(hundredths);
}

int cStage::TickStageTime(int delta) {
  if (m_bTimeStopped) return 0;
  if (!CountCycle(1, kFramesPerTick)) return 0;
  m_nStageTime = SaturatingAdd(m_nStageTime, delta);
  if (m_nStageTime > kStageTimeMax) m_nStageTime = kStageTimeMax;
  if (m_nStageTime > 0) return 0;
  m_nStageTime = 0;
  return 1;
}
