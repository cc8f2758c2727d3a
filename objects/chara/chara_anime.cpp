// The animations a character's flows start over its own animation.
#include <climits>

#include "objects/chara/chara.h"
#include "project/global_records.h"

int cChara::CurrentFrame(bool noAdvance) {
  if (!noAdvance) {
    m_Anime.Step();
    for (auto it = m_lAnimeRuns.begin(); it != m_lAnimeRuns.end();) {
      if (it->m_bPaused) {
        ++it;
        continue;
      }
      if (it->m_Player.Step() == kAnimeEnd) {
        it = m_lAnimeRuns.erase(it);
        continue;
      }
      --it->m_nCounter;
      ++it;
    }
  }
  // The run shown: once a priority run that is due has been chosen, only due
  // runs with a larger counter replace it; before that a due priority run
  // switches to that rule, a priority run with a smaller counter wins, and a
  // plain run is taken only when nothing was chosen.
  cAnimeRun* chosen = nullptr;
  int best = INT_MAX;
  bool dueRule = false;
  for (cAnimeRun& run : m_lAnimeRuns) {
    if (run.m_bPaused) continue;
    const int c = run.m_nCounter;
    bool take = false;
    if (dueRule) {
      take = c <= 0 && c > best;
    } else if (run.m_bPriority && c <= 0 && best <= 0) {
      take = true;
      dueRule = true;
    } else if (run.m_bPriority && c < best) {
      take = true;
    } else if (!run.m_bPriority && !chosen) {
      take = true;
    }
    if (take) {
      chosen = &run;
      best = c;
    }
  }
  return chosen ? chosen->m_Player.GetFrame() : m_Anime.GetFrame();
}

void cChara::RemoveRunsOfFlow(int flowId) {
  m_lAnimeRuns.remove_if([flowId](const cAnimeRun& r) { return r.m_nFlowId == flowId; });
}

void cChara::PauseRunsOfFlow(int flowId) {
  for (auto it = m_lAnimeRuns.begin(); it != m_lAnimeRuns.end();) {
    if (it->m_nFlowId != flowId) {
      ++it;
      continue;
    }
    if (g_SystemData.Compat904 && static_cast<int64_t>(it->m_nCounter) + it->m_nSecond < 1) {
      it = m_lAnimeRuns.erase(it);
      continue;
    }
    it->m_bPaused = 1;
    ++it;
  }
}

void cChara::ResumeRunsOfFlow(int flowId) {
  for (cAnimeRun& r : m_lAnimeRuns)
    if (r.m_nFlowId == flowId) r.m_bPaused = 0;
}
