// The parts of play that the later stage pieces fill (hits and block
// characters, the menus and end states, score and lives, the replay files).
// Until then each does nothing and answers 0.
#include "objects/hero.h"
#include "stage/replay_save.h"
#include "stage/stage.h"

void cStage::StatePause() {}
void cStage::StateClear() {}
void cStage::StateRetry() {}
void cStage::StateGameOver() {}

int cStage::OnNpcDefeated(cNpc&, cList<cNpc>&) { return 0; }
void cStage::StartClear() {}
int cStage::CollideBlockCharas(cChara&) { return 0; }
int cStage::RemoveDefeated() { return 0; }
int cStage::CheckHits() { return 0; }
int cStage::LoseLife() { return 0; }
int cStage::MakeStageFileName(std::string& out, int, int keep) {
  if (!keep) out.clear();
  return 0;
}
int cStage::IsLastStage(int) { return 0; }
void cStage::DecideNext() {}
void cStage::RegisterRanking() {}
void cStage::ScoreBonus() {}
void cStage::StepReplay(int, int) {}
void cStage::RebuildLightMask() {}
// The pause thread's wait loop comes with the menus and end states: until
// then a waiting command does not wait and its chosen index stays 0.
int cStage::StartPauseThread(int) { return 0; }

// The item's pop-up and sound come with the main frame; its commands run now.
int cStage::OnItemTaken(cItem& item, cHero& hero) {
  const int result = hero.RunSysCommands(item);
  if (result == 1) m_bCleared = 1;
  return result;
}

// Replay files come with their own issue: nothing is saved and F1/F2 do not act.
int AutoSaveReplay() { return 0; }
int CheckReplaySaveKeys() { return 0; }
