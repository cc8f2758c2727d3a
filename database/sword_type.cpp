/*
 * Declares which members a sword type and its frames store at a given file version, and loads and
 * saves them: the record's own members first, then the frame list, in the same order both ways.
 */
#include "database/sword_type.h"

#include "database/def_tag.h"

const char* const kSwordSideNames[5] = {"前", "後", "上", "下", ""};

void cSwordTypeSub::Declare(int version) {
  AddMember32(&m_nOffsetX);
  AddMember32(&m_nOffsetY);
  // Older files declare no flip members; a new frame's constructor has flip X at 1.
  if (version >= 138) {
    AddMember32(&m_nFlipX);
    AddMember32(&m_nFlipY);
  }
  AddMember32(&m_nSide);
  AddMember32(&m_nSrcX);
  AddMember32(&m_nSrcY);
  AddMember32(&m_nWidth);
  AddMember32(&m_nHeight);
  AddMember32(&m_nTime);
}

void cSwordType::Declare(int version) {
  AddStrMembers(&m_strName);
  if (version >= 151) AddMember32(&m_nTag);
  AddStrMembers(&m_strFile);
  AddStrMembers(&m_strFile2);
}

void cSwordType::SetDefault() {
  Reset();
  // Clearing first makes resize build a fresh frame instead of keeping an edited one.
  m_vSub.clear();
  m_vSub.resize(1);
  m_vSub[0].m_nTime = 1;
}

int64_t cSwordType::MinStoredSize(int version) {
  return cRecord::MinStoredSize(version) + 4;  // the frame count
}

void cSwordType::Load(cDataFile& file) {
  cRecord::Load(file);
  LoadRecordList(file, m_vSub);
  ClearTagOfOldFile(file.Version(), m_nTag);
}

void cSwordType::Save(cDataFile& file) {
  cRecord::Save(file);
  SaveRecordList(file, m_vSub);
}
