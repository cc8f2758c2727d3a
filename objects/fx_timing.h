// The timing both effect families share: a value moved from a start to an end
// over a running time in tenths of a second at 60 frames per second.
#pragma once

#include <cmath>

// Per-frame step from `start` to `end` over `time` tenths of a second. A time
// of 0 or below covers the whole distance and a little more, so the first step
// passes the end.
inline double FxStepPerFrame(int start, int end, int time) {
  const double distance = std::fabs(static_cast<double>(end) - start);
  if (time <= 0) return distance + 1.0;
  return distance / (time * 6.0);
}
inline constexpr double kFxTimeStep = 1.0 / 6.0;  // a frame in tenths of a second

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
