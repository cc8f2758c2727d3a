#include "database/bmp_chara_exc.h"

#include <algorithm>

#include "database/def_tag.h"

void cBmpCharaExc::Declare(int version) {
  AddStrMembers(&m_strName);
  if (version >= 152) AddMember32(&m_nTag);
  AddStrMembers(&m_strFile);
  if (version >= 172) {
    AddMember32(&m_nSizeOn);
    AddMember32(&m_nSize);
  }
}

void cBmpCharaExc::Load(cDataFile& file) {
  cRecord::Load(file);
  ClearTagOfOldFile(file.Version(), m_nTag);
  // The cell layout divides 16 by the size: only 1 to 16 are usable.
  m_nSize = std::clamp<int32_t>(m_nSize, 1, 16);
}
