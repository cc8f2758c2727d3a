// The player's progress: the story's place on the world map, the current
// stage, lives and scores, clear flags and common variables, the best score of
// every stage, the challenge progress and the hero's status carried from one
// stage to the next. Stored in the story slots (user_data\story\StoryNN.dat),
// the challenge file (user_data\challenge\Challenge.dat) and replay files.
#pragma once

#include <cstdint>
#include <string>

#include "database/chara_def.h"
#include "foundation/containers.h"
#include "foundation/player_file_damage.h"
#include "foundation/record.h"
#include "platform/core/local_time.h"
#include "project/int_pair.h"

// Sizes of a new progress.
inline constexpr int kClearFlagCount = 1000;
inline constexpr int kCommonVarCount = 1001;
// Progress files before this version hold 1,000 common variables.
inline constexpr int kOldCommonVarVersion = 754;
inline constexpr int kOldCommonVarCount = 1000;
inline constexpr int kUnlimitedLives = 999999;

// One hero's carried status: HP, SP (items 11, 12), the stage time, lives and
// music (items 22 to 24), and the definition members of the other items.
class cCarryOver : public cRecord {
 public:
  int32_t m_nCarryHp = 0;
  int32_t m_nCarrySp = 0;
  int32_t m_nCarryTime = 0;
  int32_t m_nCarryLives = 0;
  int32_t m_nCarryBgm = 0;
  cCharaDef m_Def;

  cCarryOver() { Reset(); }
  void Load(cDataFile& file) override;
  // The body and what Load appends to it, at their smallest.
  int64_t MinStoredSize(int version) override;
  void Save(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};

// The best score of one stage (with its variation values).
class cStageScore : public cRecord {
 public:
  int32_t m_nVar1 = 0;
  int32_t m_nVar2 = 0;
  int32_t m_nVar3 = 0;
  int32_t m_nBest = 0;
  std::string m_strBase;      // the stage name as the progress keeps it
  std::string m_strFullName;  // with its variation suffix

  cStageScore() { Reset(); }
  void Load(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};

class cSaveData : public cRecord {
 public:
  int32_t m_bCarried = 0;        // a hero status is stored for the next stage
  int32_t m_nMapX = 0;           // the hero's cell on the world map
  int32_t m_nMapY = 0;
  int32_t m_nAfterClear = 0;     // 0 nothing, 1 next lap, 2 back to the title (from 916)
  int32_t m_nOldEntry = 0;       // what older files keep in that place (not stored)
  int32_t m_nLap = 0;
  int32_t m_bStageByNumber = 0;  // the current stage is a numbered stage (from 915)
  int32_t m_nVariation1 = 0;     // variation values of the current stage (from 758)
  int32_t m_nVariation2 = 0;
  int32_t m_nVariation3 = 0;
  int32_t m_nClearFlag = 0;
  int32_t m_nStageNo = 0;
  int32_t m_nStartLives = 0;     // kUnlimitedLives = unlimited
  int32_t m_nLives = 0;
  int32_t m_nScore = 0;
  int32_t m_nTotalScore = 0;
  int32_t m_nTotal = 0;          // sum of the best scores
  int32_t m_nResult1 = 0;        // sums shown by the result box
  int32_t m_nResult2 = 0;
  int32_t m_nResult3 = 0;        // from 182
  int32_t m_nResult4 = 0;        // from 182
  int32_t m_bChallengeStart = 0;
  int32_t m_nNextStageNo = 0;    // from 915
  int32_t m_nBgmNow = 0;
  int32_t m_bBgmLoopNow = 0;     // from 166
  int32_t m_nMapFacing = 0;      // 0 down, 1 up, 2 left, 3 right (from 194)
  int32_t m_bBackToMap = 0;      // from 190
  int32_t m_nPrevMapX = 0;       // from 191
  int32_t m_nPrevMapY = 0;
  int32_t m_nOpenChallenges = 0;
  int32_t m_nMarkLives = 0;      // from 915
  int32_t m_nMarkScore = 0;      // from 915
  int32_t m_nSlot = -1;          // story slot, -1 none
  int32_t m_bSlotActive = 0;     // from 169
  int32_t m_bShowRanking = 0;
  int32_t m_nRankTable = 0;
  int32_t m_bNextPos = 0;        // from 678
  int32_t m_nNextPosX = 0;
  int32_t m_nNextPosY = 0;
  int32_t m_nNextDir = 0;        // from 679
  int32_t m_bNextOption = 0;     // from 944
  std::string m_strStage;        // stage file without extension, ending with '.'
  std::string m_strStageName;    // with the variation suffix (from 724)
  std::string m_strNextStage;    // from 915
  std::string m_strRankName;

  plat::SYSTEMTIME m_SaveTime;
  cVector<int32_t> m_vCarriedItems;  // 25: item k was stored
  cVector<cCarryOver> m_vCarryOver;  // one per hero index
  cVector<cStageScore> m_vStageScores;
  cVector<cIntPair> m_vChallenges;   // cleared flag, high score
  cVector<int32_t> m_vClearFlags;
  cVector<int32_t> m_vVars;          // the common variables
  cVector<int32_t> m_vMarkVars;      // the common variables at the stage start

  cSaveData();

  // The reset state of progress; challenges = the number of challenge stages.
  void ResetProgress(int challenges);

  void Load(cDataFile& file) override;
  void Save(cDataFile& file) override;
  void Normalize();

  // Story slot n (0-based), a player's file. SaveSlot: 1 when written; a
  // slot whose file was refused is saved only when the player asked for it
  // (its file set aside first).
  int SaveSlot(int n, PlayerSave how = PlayerSave::Automatic);
  // Slot n's file with its automatic-saving switch set to active, the
  // progress and save time it holds kept: 1 when the file holds that switch
  // now. A missing file is not made; a refused one is kept as it is.
  static int StoreSlotSwitch(int n, int32_t active);
  // The slot's file into the progress (a missing or refused one, also one whose stage
  // file the game lacks, told, leaves it as it was), then the story's lives rule; 1.
  int LoadSlot(int n);
  // As LoadSlot: 1 when the slot's file read whole, else 0.
  int ReadSlot(int n);
  // The challenge file, as LoadSlot.
  int LoadChallenge();
  // Into the challenge file, unless it was refused (kept for the player).
  int SaveChallenge();

  void SetCurrentStage(const std::string& name, int first, int second, int third);
  void UpdateStageRecord(const std::string& base, const std::string& name, int first, int second,
                         int third, int score);
  int FindStageRecord(const std::string& name) const;
  void RecalcTotal();

  void MarkStageStart();
  // full 1: variables, score and lives of the stage start; 0: the score, and
  // the variables when the play mode's retry rule asks for them.
  void RestoreStageStart(int full, int playMode);

  void StoreCarryOver(int hero, const cCharaDef& def, int hp, int sp, int16_t a, int b, int8_t c,
                      int time, int lives, int music);
  void RestoreCarryOver(int hero, cCharaDef& def);
  void GetCarryOverPair(int hero, int& hp, int& sp) const;
  void ClearCarryFlags();

  void BeginNextStage();
  void StepChoice(int mode, int steps);
  // A new play of the game mode (0 story, 1 challenge, 2 free play): the
  // mode's start lives, the life being played counted off, or unlimited
  // lives where the mode has them (or the caller asks for them).
  void BeginLivesOfMode(int mode, bool unlimited = false);

 protected:
  void Declare(int version) override;

 private:
  void ApplyLivesRule(int mode);
  void PadToResetSizes();
};

// "user_data\story\StoryNN.dat" for slot n (NN = n + 1, two digits).
std::string StoryFileName(int n);

// A name with its variation suffix: "w1." with 1, 5, 2 gives "w1_c005_2."
// (nothing when first is 0).
void NormalizeStageName(std::string& s, int first, int second, int third);

// One story slot as the slot lists show it.
struct cSaveSlot {
  int32_t m_bUsed = 0;     // a story file is there
  int32_t m_bDamaged = 0;  // it is there but refused: not read whole, or its stage missing (no time then)
  plat::SYSTEMTIME m_Time;
};
inline constexpr int kSaveSlotCount = 99;

// Fills every entry of the list from its story file (a refused one is noted
// as such, to be told when chosen).
void ScanSaveSlots(cVector<cSaveSlot>& list);
