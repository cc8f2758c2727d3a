// The timing both effect families share: a value moved from a start to an end
// over a running time in tenths of a second at 60 frames per second.
#pragma once

#include <cmath>
#include <cstdint>

// Per-frame step from `start` to `end` over `time` tenths of a second. A time
// of 0 or below covers the whole distance and a little more, so the first step
// passes the end.
inline double FxStepPerFrame(int start, int end, int time) {
  const double distance = std::fabs(static_cast<double>(end) - start);
  if (time <= 0) return distance + 1.0;
  return distance / (time * 6.0);
}
inline constexpr double kFxTimeStep = 1.0 / 6.0;  // a frame in tenths of a second

// The running state of either effect family: a definition's kind and
// parameters, how it plays, and the value it moves from a start to an end (or
// the time it counts).
struct cFxRun {
  int32_t m_nKind = 0;       // of the definition
  int32_t m_nParam[5] = {};  // its parameters 1 to 5
  int32_t m_nPlayMode = 0;   // 0 forward, 1 reversed, 2 back and forth
  int32_t m_bLoop = 0;
  int32_t m_nDirection = 0;  // 1 while the reversed entry plays
  int32_t m_nCounter = 0;
  int32_t m_nStart = 0, m_nEnd = 0;
  double m_dValue = 0;    // current value
  double m_dStep = 0;     // per frame
  double m_dElapsed = 0;  // tenths of a second
  int32_t m_nTime = 0;    // tenths of a second

  // Moves the value from `start` to `end` over the running time; a kind other
  // than 0 whose start equals its end counts the time instead (true then).
  bool SetRange(int start, int end) {
    m_nStart = start;
    m_nEnd = end;
    m_dValue = m_nStart;
    m_dStep = FxStepPerFrame(m_nStart, m_nEnd, m_nTime);
    if (m_nKind == 0 || m_nStart != m_nEnd) return false;
    m_dStep = kFxTimeStep;
    m_dElapsed = 0;
    return true;
  }
};

// (Re)starts an effect of either family from its prepared entry: the reversed
// table's entry when `direction` is 1, else the forward one's; the play mode,
// loop flag and direction are kept on it and its frame counter starts at 0.
template <typename Fx, typename Table>
void StartFxFromTable(Fx& fx, Table& forward, Table& reversed, int index, int mode, int loop,
                      int direction) {
  fx = (direction ? reversed : forward).At(index);
  fx.m_nPlayMode = mode;
  fx.m_bLoop = loop;
  fx.m_nDirection = direction;
  fx.m_nCounter = 0;
}

// Plays an effect again from the entry its direction names; back and forth
// (mode 2) turns round at each end.
template <typename Fx, typename Table>
void RestartFxFromTable(Fx& fx, Table& forward, Table& reversed) {
  const int direction = fx.m_nPlayMode == 2 ? (fx.m_nDirection ? 0 : 1) : fx.m_nDirection;
  StartFxFromTable(fx, forward, reversed, fx.m_nIndex, fx.m_nPlayMode, fx.m_bLoop, direction);
}

// An effect's run has reached its end: a looping one, or one going forth in
// mode 2, plays again (0); otherwise 1, the effect has ended.
template <typename Fx>
int FinishFxRun(Fx& fx) {
  if (fx.m_bLoop || (fx.m_nPlayMode == 2 && fx.m_nDirection == 0)) {
    fx.Restart();
    return 0;
  }
  return 1;
}
