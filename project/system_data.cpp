#include "project/system_data.h"

namespace {

// A byte or int32 list: an int32 count and the entries. A count of 0 or less
// leaves the list as it was.
template <typename T>
void LoadValueList(cDataFile& file, cVector<T>& list) {
  int32_t count = file.ReadInt32();
  if (count <= 0 || file.Failed()) return;
  if (count > file.BytesLeft() / static_cast<int64_t>(sizeof(T))) {
    file.Fail();
    return;
  }
  list.resize(static_cast<size_t>(count), 0);
  file.Read(list.data(), sizeof(T) * list.size());
}

template <typename T>
void SaveValueList(cDataFile& file, const cVector<T>& list) {
  file.WriteInt32(list.Count());
  if (!list.empty()) file.Write(list.data(), sizeof(T) * list.size());
}

// A string list: an int32 count and the strings; the list gets exactly them.
void LoadStringList(cDataFile& file, cVector<std::string>& list) {
  list.clear();
  int32_t count = file.ReadCount(4);  // each string at least its length word
  list.resize(static_cast<size_t>(count));
  for (std::string& s : list) file.ReadString(s);
}

void SaveStringList(cDataFile& file, cVector<std::string>& list) {
  file.WriteInt32(list.Count());
  for (std::string& s : list) file.WriteString(s);
}

// A new menu entry in a stored list is enabled with an empty caption.
cCmd EnabledCmd() {
  cCmd cmd;
  cmd.m_nEnable = 1;
  return cmd;
}

}  // namespace

// --- cMenuItem

void cMenuItem::Declare(int version) {
  AddMember32(&m_bShow);
  AddMember32(&m_bIcon);
  AddMember32(&m_nDigits);
  if (version >= 204) AddMember32(&m_bShowValue);
  if (version >= 587) {
    AddMember32(&m_nLimit);
    AddMember32(&m_bLimitPercent);
  }
  AddStrMembers(&m_strCaption);
}

void cMenuItem::Load(cDataFile& file) {
  cRecord::Load(file);
  if (file.Version() < 204) m_bShowValue = 1;
}

// --- cSysIntRec

void cSysIntRec::Declare(int version) {
  (void)version;
  AddMember32(&m_bRanking);
}

int64_t cSysIntRec::MinStoredSize(int version) {
  return cRecord::MinStoredSize(version) + 4;  // the ranking table count
}

void cSysIntRec::Load(cDataFile& file) {
  cRecord::Load(file);
  // At least one flag replaces the list; none keeps it.
  LoadValueList(file, m_vRankTables);
}

void cSysIntRec::Save(cDataFile& file) {
  cRecord::Save(file);
  SaveValueList(file, m_vRankTables);
}

// --- cOptionEntry

void cOptionEntry::Declare(int version) {
  (void)version;
  AddMember32(&m_nKind);
  AddMember32(&m_nValue);
  AddStrMembers(&m_strKey);
  AddStrMembers(&m_strText);
}

void cOptionEntry::SetInt(const char* name, int32_t value) {
  m_nKind = 0;
  m_strKey = name;
  m_nValue = value;
}

void cOptionEntry::SetString(const char* name, const char* text) {
  m_nKind = 1;
  m_strKey = name;
  m_strText = text;
}

// --- cSystemData

cSystemData::cSystemData() { SetDefault(); }

void cSystemData::Load(cDataFile& file) {
  const int v = file.Version();
  cRecord::Load(file);
  LoadValueList(file, m_vCarryFlags);
  if (v >= 501) LoadValueList(file, m_vCarryFlags2);
  LoadRecordList(file, m_vHudItems);
  LoadValueList(file, m_vStartLives);
  if (v >= 191) LoadValueList(file, m_vUnlimitedLives);
  if (v >= 186) LoadRecordList(file, m_vRankSettings);
  LoadStringList(file, m_vSysTexts);
  LoadStringList(file, m_vSysSoundNames);
  LoadValueList(file, m_vSceneMusic);
  if (v >= 202) LoadValueList(file, m_vSceneMusicKeep);
  LoadRecordList(file, m_vTitleMenu, EnabledCmd());
  LoadRecordList(file, m_vMapMenu, EnabledCmd());
  LoadRecordList(file, m_vOptionMenu, EnabledCmd());
  if (v >= 674) LoadStringList(file, m_vRankModeTexts);
  if (v >= 961) {
    LoadStringList(file, m_vReplaySaveTexts);
    LoadStringList(file, m_vReplayOrderTexts);
  }
  LoadRecordList(file, m_vIniKeys);

  if (v < DATA_VERSION) Migrate(v);
  PadAndClamp();
  CheckValues();
}

void cSystemData::Save(cDataFile& file) {
  CheckValues();
  // The lists of the version written, as Load reads them.
  const int v = nDataVersion;
  cRecord::Save(file);
  SaveValueList(file, m_vCarryFlags);
  if (v >= 501) SaveValueList(file, m_vCarryFlags2);
  SaveRecordList(file, m_vHudItems);
  SaveValueList(file, m_vStartLives);
  if (v >= 191) SaveValueList(file, m_vUnlimitedLives);
  if (v >= 186) SaveRecordList(file, m_vRankSettings);
  SaveStringList(file, m_vSysTexts);
  SaveStringList(file, m_vSysSoundNames);
  SaveValueList(file, m_vSceneMusic);
  if (v >= 202) SaveValueList(file, m_vSceneMusicKeep);
  SaveRecordList(file, m_vTitleMenu);
  SaveRecordList(file, m_vMapMenu);
  SaveRecordList(file, m_vOptionMenu);
  if (v >= 674) SaveStringList(file, m_vRankModeTexts);
  if (v >= 961) {
    SaveStringList(file, m_vReplaySaveTexts);
    SaveStringList(file, m_vReplayOrderTexts);
  }
  SaveRecordList(file, m_vIniKeys);
}
