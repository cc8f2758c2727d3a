// The project's system data, data\System.dat: the game title, the head-up
// display items, the menus and numbered texts of the front end, the per-mode
// lives and ranking settings, the scene music, the system sound names, the
// System.ini key table and the compatibility switches that keep games made with
// older versions of the editor behaving as they did.
//
// The constructor declares the members for the current version and fills the
// defaults of a new project (SetDefault); loading a file then replaces what the
// file holds and converts older versions.
#pragma once

#include <cstdint>
#include <string>

#include "database/cmd.h"
#include "foundation/containers.h"
#include "foundation/record.h"

// One head-up display item.
class cMenuItem : public cRecord {
 public:
  int32_t m_bShow = 0;         // the item is drawn
  int32_t m_bIcon = 0;         // a 16x16 icon instead of the caption
  int32_t m_nDigits = 0;       // width of the number in 16-pixel cells
  int32_t m_bShowValue = 0;    // gauges: the number is drawn over the gauge
  int32_t m_nLimit = 0;        // gauges: warning colour at or below this
  int32_t m_bLimitPercent = 0; // the limit is a percentage of the maximum
  std::string m_strCaption;

  cMenuItem() { Reset(); }
  void Load(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};

// The ranking settings of one game mode.
inline constexpr int kRankTableKinds = 5;  // score, remaining time, clear time, HP, SP

class cSysIntRec : public cRecord {
 public:
  int32_t m_bRanking = 0;        // the mode has rankings
  cVector<int8_t> m_vRankTables;  // one flag per ranking kind (not declared)

  cSysIntRec() : m_vRankTables(kRankTableKinds, 0) { Reset(); }
  void Load(cDataFile& file) override;
  // The body and what Load appends to it, at their smallest.
  int64_t MinStoredSize(int version) override;
  void Save(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};

// One key of System.ini with its kind and default.
class cOptionEntry : public cRecord {
 public:
  int32_t m_nKind = 0;   // 0 integer key, 1 string key
  int32_t m_nValue = 0;  // default of an integer key
  std::string m_strKey;
  std::string m_strText;  // default of a string key

  cOptionEntry() { Reset(); }
  void SetInt(const char* name, int32_t value);
  void SetString(const char* name, const char* text);

 protected:
  void Declare(int version) override;
};

// Default lengths of the lists the program indexes.
inline constexpr int kCarryFlagCount = 25;
inline constexpr int kHudItemCount = 5;
inline constexpr int kGameModeCount = 4;  // story, challenge, free, replay
inline constexpr int kSysTextCount = 39;
inline constexpr int kSysSoundCount = 17;
inline constexpr int kSceneMusicCount = 6;
inline constexpr int kTitleMenuCount = 7;
inline constexpr int kMapMenuCount = 4;
inline constexpr int kOptionMenuCount = 10;
inline constexpr int kRankModeTextCount = 4;
inline constexpr int kReplaySaveTextCount = 3;
inline constexpr int kReplayOrderTextCount = 3;
inline constexpr int kSysIniKeyCount = 11;
// Challenge stage names carry three digits.
inline constexpr int kMaxChallengeStages = 999;

// Head-up display items.
enum eHudItem : int { HUD_TOTAL_SCORE, HUD_STAGE_SCORE, HUD_HP, HUD_SP, HUD_LIVES };
// Front-end music slots.
enum eSceneMusic : int {
  MUSIC_TITLE, MUSIC_MAP, MUSIC_CHALLENGE, MUSIC_FREE, MUSIC_REPLAY, MUSIC_OPTIONS
};

class cSystemData : public cRecord {
 public:
  std::string m_strTitle;
  std::string m_strOptionHelp;

  // Plain members, in their stored order.
  int32_t m_bBonusLife = 0;
  int32_t m_nBonusLifeScore = 0;
  int32_t m_bSpacePause = 0;
  int32_t m_bPauseHideStage = 0;
  int32_t m_nFontOptionA = 0;
  int32_t m_nFontFace = 0;
  int32_t m_nFontOptionB = 0;
  int32_t m_nFontOptionC = 0;
  int32_t m_nDefLoadOption = 0;
  int32_t Compat855 = 0;
  int32_t m_bReplayOn = 0;
  int32_t m_bReplayKeys = 0;
  int32_t m_nReplayNameMode = 0;
  int32_t m_bFileDialogs = 0;
  int32_t m_bTitleImage = 0;
  int32_t m_bStorySlots = 0;
  int32_t m_bOptionHelp = 0;
  int32_t m_bCarryLives = 0;
  int32_t m_bRetryMenu = 0;
  int32_t m_bMapLives = 0;
  int32_t m_nClearOption = 0;
  int32_t m_nChallengeStages = 0;
  int32_t m_bChallengeAllOpen = 0;
  int32_t m_bMapStageScore = 0;
  int32_t m_bMapMenuTotal = 0;
  int32_t m_bCarryStory = 0;
  int32_t m_bStoryRetry = 0;
  int32_t m_bChallengeScores = 0;
  int32_t m_bChallengeTotal = 0;
  int32_t m_bCarryChallenge = 0;
  int32_t m_bChallengeRetry = 0;
  int32_t m_bCarryFree = 0;
  int32_t m_bCarryTestPlay = 0;
  int32_t m_nColourMode = 0;  // 0 palette (256 colours), 1 full colour
  uint8_t m_byTransR = 0;
  uint8_t m_byTransG = 0;
  uint8_t m_byTransB = 0;
  int32_t Compat214 = 0;
  int32_t m_nDiscarded = 0;  // stored by versions 221 to 259 only; never used
  int32_t Compat261 = 0;
  int32_t m_bKeepDefeated = 0;
  int32_t m_nOption287 = 0;
  int32_t m_nPaletteSpeed = 0;
  int32_t Compat289 = 0;
  int32_t m_bStoryToMap = 0;
  int32_t Compat525 = 0, Compat555 = 0, Compat637 = 0, Compat669 = 0, Compat677 = 0;
  int32_t Compat695 = 0, Compat696 = 0, Compat697 = 0, Compat721 = 0, Compat728 = 0;
  int32_t Compat733 = 0, Compat744 = 0, Compat749 = 0, Compat752 = 0;
  int32_t Compat763A = 0, Compat763B = 0, Compat768 = 0, Compat773 = 0, Compat781 = 0;
  int32_t Compat782 = 0, Compat783 = 0, Compat793 = 0, Compat805 = 0, Compat808 = 0;
  int32_t Compat818A = 0, Compat818B = 0, Compat819 = 0, Compat822 = 0, Compat827 = 0;
  int32_t Compat831 = 0, Compat833 = 0, Compat837 = 0, Compat839 = 0, Compat841 = 0;
  int32_t Compat845A = 0, Compat845B = 0, Compat845C = 0, Compat845D = 0;
  int32_t Compat861 = 0, Compat875 = 0, Compat894 = 0, Compat895 = 0, Compat896 = 0;
  int32_t Compat897 = 0, Compat904 = 0, Compat912 = 0, Compat913 = 0, Compat981 = 0;
  int32_t Compat986 = 0;
  int32_t m_nScreenDepthD3D = 0;  // full screen under Direct3D: 0 32 bits, 1 16 bits
  int32_t m_nScreenDepthDD = 0;   // under DirectDraw: 0 32, 1 16, 2 8 bits
  int32_t m_bNoFreeStage = 0;

  // Child lists, stored after the body in this order.
  cVector<int8_t> m_vCarryFlags;   // hero status i carried to the next stage
  cVector<int8_t> m_vCarryFlags2;
  cVector<cMenuItem> m_vHudItems;  // by eHudItem
  cVector<int32_t> m_vStartLives;  // by game mode
  cVector<int32_t> m_vUnlimitedLives;
  cVector<cSysIntRec> m_vRankSettings;
  cVector<std::string> m_vSysTexts;  // the numbered system texts
  cVector<std::string> m_vSysSoundNames;
  cVector<int32_t> m_vSceneMusic;    // music definition by eSceneMusic
  cVector<int8_t> m_vSceneMusicKeep;
  cVector<cCmd> m_vTitleMenu;
  cVector<cCmd> m_vMapMenu;
  cVector<cCmd> m_vOptionMenu;
  cVector<std::string> m_vRankModeTexts;
  cVector<std::string> m_vReplaySaveTexts;
  cVector<std::string> m_vReplayOrderTexts;
  cVector<cOptionEntry> m_vIniKeys;  // the System.ini keys by their index

  cSystemData();

  // The values of a new project (system_defaults.cpp).
  void SetDefault();

  // Reads the body and the child sections, converts older versions, pads the
  // lists the program indexes to their default lengths and checks the values.
  void Load(cDataFile& file) override;
  // CheckValues, then the body and all 17 sections in the current layout.
  void Save(cDataFile& file) override;

  // Music numbers not below the number of music definitions become 0.
  void CheckValues();

  // The conversions of a file older than the current version (v = its version).
  void Migrate(int v);
  // Lists shorter than their defaults get the missing default entries (menu
  // entries disabled), a missing ranking-kind flag 0; the challenge stage count
  // and the font face are brought into their ranges.
  void PadAndClamp();

  // The left edge that centres a box of system texts first..first+count-1 on x
  // (16 pixels a character; one more character with the marker).
  int CenterMenuX(int x, int first, int count, int marker);
  // 1 when the value of a gauge item is at or below its warning limit.
  int CheckThreshold(int item, int value, int maximum);

 protected:
  void Declare(int version) override;
};

// 0 when the mode has no rankings, else the number of its ranking kinds.
int CountRankTables(cSystemData& data, int mode);
