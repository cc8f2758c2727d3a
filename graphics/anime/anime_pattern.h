// Frame-animation patterns: a small player that cycles through the cells of a
// picture. It holds patterns, each a list of steps (show frame f for d ticks)
// ended by a control step that says what happens after the last frame.
// The owner calls Step once per frame and draws the frame number it returns.
#pragma once

#include <cstdint>

#include "foundation/containers.h"

// Control codes in the frame field of a step.
inline constexpr int32_t kAnimeHold = -1;     // stay on the previous step for good
inline constexpr int32_t kAnimeRestart = -2;  // back to step 0 of the same pattern
inline constexpr int32_t kAnimeJump = -3;     // start the pattern named by the duration field
inline constexpr int32_t kAnimeEnd = -4;      // end of a one-shot animation (the runner stops)

struct AnimeStep {
  int32_t frame = 0;     // 0 or more: frame number; negative: control code
  int32_t duration = 0;  // ticks shown; for kAnimeJump the target pattern
  int32_t flag = 0;      // non-zero: the step must not be interrupted
};
using AnimeStepList = cVector<AnimeStep>;

// One step of a source table handed to Build.
struct AnimeStepSrc {
  int32_t frame;
  int32_t duration;
  uint8_t flag;
};

class cAnimePattern {
 public:
  cAnimePattern() = default;

  // Replaces the patterns by those of a table of step arrays ended by a null
  // pointer; each array is ended by a step with a negative frame, which is kept.
  // Pattern, step and tick start again at 0. A null table changes nothing.
  void Build(const AnimeStepSrc* const* table);
  // The same from ready step lists (copied as they are).
  void SetPatterns(const cVector<AnimeStepList>& patterns);

  // Makes the pattern current from its first step. Without force it is refused
  // (0) while the current step carries the flag.
  int SetPattern(int pattern, int force);
  // 1 at once when the pattern is current already (no restart); else SetPattern.
  int ChangePattern(int pattern, int force);
  // Advances one tick; the frame number to show (0 when there are no patterns).
  int Step();
  // The frame number of the current step, without advancing.
  int GetFrame();

  int GetPatternIndex() const { return m_nPattern; }
  int GetStepIndex() const { return m_nStep; }
  int GetTick() const { return m_nTick; }
  int GetPatternCount() const { return m_vPattern.Count(); }

 private:
  AnimeStep& CurrentStep() { return m_vPattern.At(m_nPattern).At(m_nStep); }

  cVector<AnimeStepList> m_vPattern;
  int m_nPattern = 0;
  int m_nStep = 0;
  int m_nTick = 0;
};
