// The screen effect: the run-time state of one ScrEffect.dat entry (moving,
// shaking, splitting, waving, turning... the whole screen). The stage keeps
// one; the stage drawing draws it and hands Step its start, end and step.
#pragma once

#include <cstdint>

#include "objects/fx/fx_timing.h"

class cScreenEffect : public cFxRun {
 public:
  int32_t m_nIndex = 0;          // ScrEffect.dat entry
  int32_t m_nPosX = 0, m_nPosY = 0;  // start point of 移動, or the wave phase
  int32_t m_bCountTime = 0;      // start equals end: the time runs out instead
  // The drawing's own state: the blink's phase or the shake's direction (0
  // towards +amplitude, 1 towards -amplitude), and the shake's offset.
  int32_t m_nPhase = 0;
  double m_dShake = 0;

  // As cCharaEffect::Setup, for ScrEffect.dat and its reversed working copy.
  void Setup(int index, int mode);
  void Start(int index, int mode, int loop);
  // One frame moving from `start` to `end` by `step` (the stage drawing passes
  // 0, the time and the step for the kinds that count time); 1 at the end.
  int Step(int start, int end, double step);
  void Restart();
  // Kinds 1 (移動), 2, 3 (振動) and 8 (点滅) run on the time alone.
  static bool KindCountsTime(int kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 8; }
};

template <typename T>
class cEffectStateVector;
extern cEffectStateVector<cScreenEffect> g_ScrEffectTableA;
extern cEffectStateVector<cScreenEffect> g_ScrEffectTableB;
