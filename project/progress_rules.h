// What the progress record reads of the project's system data: lives per play
// mode, the carried hero statuses, the ranking tables per mode, the retry rule
// and the number of challenge stages. By default they come from g_SystemData;
// SetProgressRules puts other rules in place (tests).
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

// The rules of the project's system data (g_SystemData). The system data has
// no retry rule for the variables: a retry keeps them.
class cSystemDataRules : public iProgressRules {
 public:
  int ChallengeStages() const override;
  int StartLives(int mode) const override;
  bool UnlimitedLives(int mode) const override;
  bool CarryItem(int k) const override;
  bool DropAfterMiss(int k) const override;
  bool RankTable(int mode, int t) const override;
  bool RetryRestoresVars(int) const override { return false; }
};

// The rules in use (never null); SetProgressRules(nullptr) restores the
// system data's.
const iProgressRules& ProgressRules();
void SetProgressRules(const iProgressRules* rules);
