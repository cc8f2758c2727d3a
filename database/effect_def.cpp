/*
 * Stores and defaults effect definitions: a fixed body followed by a list of frames. Load and Save
 * must handle the two parts in the same order.
 */
#include "database/effect_def.h"

#include "database/def_tag.h"

void cEffectFrame::Declare(int /*version*/) {
  AddMember32(&m_nImage);
  AddMember32(&m_nTime);
}

void cEffectDef::Declare(int version) {
  AddStrMembers(&m_strName);
  if (version >= 151) AddMember32(&m_nTag);
  AddStrMembers(&m_strFile);
  AddMember32(&m_nWidth);
  AddMember32(&m_nHeight);
  AddMember32(&m_nScalable);
}

void cEffectDef::SetDefault() {
  Reset();
  m_nWidth = 32;
  m_nHeight = 32;
  m_nScalable = 0;
  m_vFrame.clear();
  // Clearing first makes the one frame a fresh default; resizing alone would keep the old first
  // frame.
  m_vFrame.resize(1);
}

int64_t cEffectDef::MinStoredSize(int version) {
  return cRecord::MinStoredSize(version) + 4;  // the frame count
}

void cEffectDef::Load(cDataFile& file) {
  cRecord::Load(file);
  LoadRecordList(file, m_vFrame);
  // Runs after the body is read, or the stored tag would overwrite the 0.
  ClearTagOfOldFile(file.Version(), m_nTag);
}

void cEffectDef::Save(cDataFile& file) {
  cRecord::Save(file);
  SaveRecordList(file, m_vFrame);
}
