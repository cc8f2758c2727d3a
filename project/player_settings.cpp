/*
 * Keeps the player's options and list positions as records. Option files of older versions hold
 * fewer members, so Declare goes by the version, and Load then fills in what was absent, converts
 * old volumes and clamps the result. Start-up loads all three records; exit saves the two list
 * positions, while options have their own save call.
 */
#include "project/player_settings.h"

#include <algorithm>

#include "foundation/player_file_read.h"
#include "foundation/saturating.h"
#include "foundation/text.h"
#include "project/progress_globals.h"
#include "project/project_paths.h"

const char* const MessageAutoLabels[] = {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5",
                                         "4.0", "4.5", "5.0", "5.5", "6.0", "6.5", "7.0", "7.5",
                                         "8.0", "8.5", "9.0", "9.5", "10.0", "OFF", ""};

// Reset runs first, so the values assigned after it are the ones that stand.
cOptionData::cOptionData() {
  Reset();
  m_bJoystick = 1;
  m_nBgmVolume = 7;
  m_nSeVolume = 7;
  m_nMessageAuto = 21;
  m_strRankName = "aaa";
}

void cOptionData::Declare(int version) {
  if (version >= 952) AddMember32(&m_bJoystick);
  AddMember32(&m_nColour);
  AddMember32(&m_nBgmVolume);
  AddMember32(&m_nSeVolume);
  AddMember32(&m_nRankMode);
  if (version >= 932) {
    AddMember32(&m_nReplayAutoSave);
    AddMember32(&m_nReplayOrder);
  }
  if (version >= 934) AddMember32(&m_nMessageAuto);
  AddStrMembers(&m_strRankName);
}

void cOptionData::Load(cDataFile& file) {
  cRecord::Load(file);
  const int version = file.Version();
  // Files before 932 do not hold these two members; the order becomes 2 here, though the field's
  // initial value is 0.
  if (version < 932) {
    m_nReplayAutoSave = 0;
    m_nReplayOrder = 2;
  }
  if (version < 934) m_nMessageAuto = 21;
  if (version < 986) {
    // The volume steps of older versions.
    m_nBgmVolume = m_nBgmVolume != 0 ? 7 : 0;
    // Steps from 4 up move by one: 4 becomes 5, 3 stays. The saturating add keeps a huge stored
    // value from overflowing before the cap of 10.
    if (m_nSeVolume >= 4) m_nSeVolume = std::min(SaturatingAdd(m_nSeVolume, 1), 10);
  }
  ClampValues();
}

void cOptionData::ClampValues() {
  auto clamp = [](int32_t& v, int32_t low, int32_t high) { v = std::clamp(v, low, high); };
  clamp(m_bJoystick, 0, 1);
  clamp(m_nColour, 0, 23);
  clamp(m_nBgmVolume, 0, 7);
  clamp(m_nSeVolume, 0, 10);
  clamp(m_nRankMode, 0, 3);
  clamp(m_nReplayAutoSave, 0, 2);
  clamp(m_nReplayOrder, 0, 2);
  clamp(m_nMessageAuto, 0, 21);
  // Counts characters, not bytes: three double-byte characters keep six bytes. A lead byte that
  // ends the text counts as one, so end never passes the size.
  size_t end = 0;
  for (int chars = 0; chars < 3 && end < m_strRankName.size(); chars++)
    end += IsLeadByte(static_cast<unsigned char>(m_strRankName[end])) && end + 1 < m_strRankName.size() ? 2 : 1;
  m_strRankName.resize(end);
}

void cReplayInfo::Declare(int) {
  AddMember32(&m_nLastRow);
  AddMember32(&m_nSortOrder);
  AddStrMembers(&m_strLastFile);
}

void cFreeData::Declare(int) {
  AddMember32(&m_nLastRow);
  AddMember32(&m_nFreeSpare);
  AddStrMembers(&m_strLastFile);
}

void LoadPlayerSettings() {
  LoadPlayerRecord(g_FreeData, PathTable[PATH_FREE_DATA], PlayerFileKind::ListPosition);
  LoadPlayerRecord(g_ReplayInfo, PathTable[PATH_REPLAY_DATA], PlayerFileKind::ListPosition);
  LoadPlayerRecord(g_OptionData, PathTable[PATH_OPTION_DATA], PlayerFileKind::Options);
}

void SavePlayerSettingsAtExit() {
  SavePlayerRecord(g_ReplayInfo, PathTable[PATH_REPLAY_DATA], PlayerSave::Automatic);
  SavePlayerRecord(g_FreeData, PathTable[PATH_FREE_DATA], PlayerSave::Automatic);
}

int SaveOptions() { return SavePlayerRecord(g_OptionData, PathTable[PATH_OPTION_DATA], PlayerSave::Asked); }
