// The player's own settings and list positions, each in its own file under
// user_data\: Option.dat (the options screen), Replay.dat (the replay list)
// and Free.dat (the free-play list).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/record.h"

class cOptionData : public cRecord {
 public:
  int32_t m_bJoystick = 1;        // from 952
  int32_t m_nColour = 0;          // 0..23: blend table and palette in 8-bit display
  int32_t m_nBgmVolume = 7;       // 0..7
  int32_t m_nSeVolume = 7;        // 0..10
  int32_t m_nRankMode = 0;        // 0..3
  int32_t m_nReplayAutoSave = 0;  // 0 none, 1 cleared stages, 2 all (from 932)
  int32_t m_nReplayOrder = 0;     // 0 sorted, 1 sorted cleared only, 2 repeat (from 932)
  int32_t m_nMessageAuto = 21;    // x 0.5 s for 0..20, 21 off (from 934)
  std::string m_strRankName;      // up to 3 characters

  cOptionData();
  void Load(cDataFile& file) override;
  // Every value into its range, the ranking name cut to 3 characters.
  void ClampValues();

 protected:
  void Declare(int version) override;
};

// The texts the options screen shows for m_nMessageAuto (ended by an empty text).
extern const char* const MessageAutoLabels[];

class cReplayInfo : public cRecord {
 public:
  int32_t m_nLastRow = 0;
  int32_t m_nSortOrder = 0;  // 0..3
  std::string m_strLastFile;

  cReplayInfo() { Reset(); }

 protected:
  void Declare(int version) override;
};

class cFreeData : public cRecord {
 public:
  int32_t m_nLastRow = 0;
  int32_t m_nFreeSpare = 0;  // stored, never read
  std::string m_strLastFile;

  cFreeData() { Reset(); }

 protected:
  void Declare(int version) override;
};

// Start-up: Free.dat, Replay.dat and Option.dat into the program-wide
// records (player files: a missing or refused file leaves the defaults).
void LoadPlayerSettings();
// Shut-down: Replay.dat and Free.dat (not those that were refused).
void SavePlayerSettingsAtExit();
// Leaving the options screen: Option.dat, a refused one set aside first.
int SaveOptions();
