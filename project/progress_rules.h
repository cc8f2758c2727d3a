// What the progress record reads of the project's system data: lives per play
// mode, the carried hero statuses, the ranking tables per mode, the retry rule
// and the number of challenge stages. The system data provides them through
// this interface (SetProgressRules); until one is set, the defaults of a new
// project apply.
#pragma once

// Play modes: 0 story, 1 challenge, 2 free, 3 replay playback.
enum ePlayMode : int { PLAY_STORY = 0, PLAY_CHALLENGE = 1, PLAY_FREE = 2, PLAY_REPLAY = 3 };

inline constexpr int kCarryItems = 25;
inline constexpr int kRankTables = 5;

class iProgressRules {
 public:
  virtual ~iProgressRules() = default;
  virtual int ChallengeStages() const = 0;
  virtual int StartLives(int mode) const = 0;
  virtual bool UnlimitedLives(int mode) const = 0;
  // Carry item k (0..24) is stored at the clear / dropped after a lost life.
  virtual bool CarryItem(int k) const = 0;
  virtual bool DropAfterMiss(int k) const = 0;
  // Ranking table t (0..4) is enabled for the mode.
  virtual bool RankTable(int mode, int t) const = 0;
  // A retry restores the common variables of the stage start (replay
  // playback follows the free mode).
  virtual bool RetryRestoresVars(int mode) const = 0;
};

// The rules of a new project: 40 challenge stages, 5 lives, unlimited lives
// in every mode, the carry items of the default system data, no ranking table.
class cDefaultProgressRules : public iProgressRules {
 public:
  int ChallengeStages() const override { return 40; }
  int StartLives(int mode) const override { return mode == PLAY_REPLAY ? 99 : 5; }
  bool UnlimitedLives(int) const override { return true; }
  bool CarryItem(int k) const override;
  bool DropAfterMiss(int k) const override { return k == 11 || k == 12; }
  bool RankTable(int, int) const override { return false; }
  bool RetryRestoresVars(int) const override { return false; }
};

// The rules in use (never null); SetProgressRules(nullptr) restores the defaults.
const iProgressRules& ProgressRules();
void SetProgressRules(const iProgressRules* rules);
