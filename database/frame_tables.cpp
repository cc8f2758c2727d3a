// The derived tables of the database: frame steps of the animations and the
// effects for the pattern player, and the prepared effect states.
#include "database/database.h"

#include <algorithm>
#include <cstdint>

namespace {

// A frame time in tenths of a second as 1/60 s frames, held inside the int
// range (stored times are anything a file holds).
int32_t StepDuration(int32_t tenths) {
  const int64_t frames = static_cast<int64_t>(tenths) * 6;
  return static_cast<int32_t>(std::clamp<int64_t>(frames, INT32_MIN, INT32_MAX));
}

// Steps of one frame list: frame image, time x 6 (tenths of a second to 1/60 s
// frames), flag. List 0 is the empty entry: durations 0, flags 1, and it
// restarts; every other list is a one-shot ending on the end step.
// lockOf gives a frame's lock mark (0 for frames that have none).
template <typename Frames, typename LockOf>
void BuildSteps(const Frames& frames, bool first, LockOf lockOf, AnimeStepList& steps) {
  const int n = static_cast<int>(frames.size());
  steps.assign(n + 1, AnimeStep{});
  bool locked = false;
  for (int j = 0; j < n; j++) {
    AnimeStep& step = steps[j];
    step.frame = frames[j].m_nImage;
    if (first) {
      step.duration = 0;
      step.flag = 1;
    } else {
      step.duration = StepDuration(frames[j].m_nTime);
      if (lockOf(frames[j]) != 0) locked = true;
      step.flag = locked ? 1 : 0;
    }
  }
  steps[n] = first ? AnimeStep{kAnimeRestart, 0, 1} : AnimeStep{kAnimeEnd, 0, 0};
}

}  // namespace

void cDatabase::BuildAnimeFrameTables(cVector<AnimeStepList>& steps) {
  steps.clear();
  steps.resize(m_vAnime.size());
  for (int i = 0; i < m_vAnime.Count(); i++) {
    BuildSteps(m_vAnime[i].m_vFrame, i == 0, [](const cAnimeFrame& f) { return f.m_nLock; }, steps[i]);
  }
}

void cDatabase::BuildEffectFrameTables(cVector<AnimeStepList>& steps) {
  steps.clear();
  steps.resize(m_vEffect.size());
  for (int i = 0; i < m_vEffect.Count(); i++) {
    BuildSteps(m_vEffect[i].m_vFrame, i == 0, [](const cEffectFrame&) { return 0; }, steps[i]);
  }
}

namespace {

void BuildStates(int count, cEffectStateTable& forward, cEffectStateTable& reversed) {
  forward.Resize(count);
  reversed.Resize(count);
  for (int i = 0; i < count; i++) {
    forward.Setup(i, 0);
    reversed.Setup(i, 1);
  }
}

}  // namespace

void cDatabase::BuildCharaEffectTable(cEffectStateTable& forward, cEffectStateTable& reversed) {
  BuildStates(m_vCharaEffect.Count(), forward, reversed);
}

void cDatabase::BuildScrEffectTable(cEffectStateTable& forward, cEffectStateTable& reversed) {
  BuildStates(m_vScrEffect.Count(), forward, reversed);
}
