/*
 * Plays frame patterns made of steps. Build or SetPatterns loads them and resets the shared
 * pattern, step and tick position, which Step then moves on. Control steps are resolved inside
 * Step, so each list needs one at its end: nothing here checks the position against the list.
 */
#include "graphics/anime/anime_pattern.h"

void cAnimePattern::Build(const AnimeStepSrc* const* table) {
  if (table == nullptr) return;
  m_vPattern.clear();
  for (; *table != nullptr; ++table) {
    AnimeStepList steps;
    for (const AnimeStepSrc* src = *table;; ++src) {
      steps.push_back({src->frame, src->duration, src->flag != 0 ? 1 : 0});
      if (src->frame < 0) break;
    }
    m_vPattern.push_back(std::move(steps));
  }
  m_nPattern = m_nStep = m_nTick = 0;
}

void cAnimePattern::SetPatterns(const cVector<AnimeStepList>& patterns) {
  m_vPattern = patterns;
  m_nPattern = m_nStep = m_nTick = 0;
}

int cAnimePattern::SetPattern(int pattern, int force) {
  if (!force && !m_vPattern.empty() && CurrentStep().flag != 0) return 0;
  m_nPattern = pattern;
  m_nStep = 0;
  m_nTick = 0;
  return 1;
}

int cAnimePattern::ChangePattern(int pattern, int force) {
  if (pattern == m_nPattern) return 1;
  return SetPattern(pattern, force);
}

int cAnimePattern::Step() {
  if (m_vPattern.empty()) return 0;
  ++m_nTick;
  // With a duration of 3, two calls stay on the step and the third moves on.
  if (m_nTick >= CurrentStep().duration) {
    m_nTick = 0;
    ++m_nStep;
    const AnimeStep next = CurrentStep();
    switch (next.frame) {
      // Forced, so a flag on the control step cannot refuse the jump.
      case kAnimeJump: SetPattern(next.duration, 1); break;
      case kAnimeRestart: m_nStep = 0; break;
      case kAnimeHold: --m_nStep; break;
      default: break;
    }
  }
  return CurrentStep().frame;
}

int cAnimePattern::GetFrame() {
  if (m_vPattern.empty()) return 0;
  return CurrentStep().frame;
}
