/*
 * Lists the stored fields of animations and their frames. An animation is stored as its own fields
 * followed by its frame list, so Load, Save and MinStoredSize must agree on that layout.
 */
#include "database/anime.h"

void cAnimeFrame::Declare(int /*version*/) {
  AddMember32(&m_nImage);
  AddMember32(&m_nTime);
  AddMember32(&m_nLock);
}

void cAnime::Declare(int version) {
  AddStrMembers(&m_strName);
  if (version >= 55) {
    AddMember16(&m_sValueA);
    AddMember8(&m_cValueB);
    AddMember16(&m_sValueC);
  }
}

void cAnime::SetDefault() {
  Reset();
  SetFrameCount(1);
  m_cValueB = 1;
}

void cAnime::SetFrameCount(int n) {
  // Without the clear, resize would keep the old frames' contents.
  m_vFrame.clear();
  m_vFrame.resize(n > 0 ? n : 0);
}

void LoadFrameList(cVector<cAnimeFrame>& frames, cDataFile& file) {
  LoadRecordList(file, frames);
}

void cAnime::Load(cDataFile& file) {
  cRecord::Load(file);
  LoadFrameList(m_vFrame, file);
}

int64_t cAnime::MinStoredSize(int version) {
  return cRecord::MinStoredSize(version) + 4;  // the frame count
}

void cAnime::Save(cDataFile& file) {
  cRecord::Save(file);
  SaveRecordList(file, m_vFrame);
}
