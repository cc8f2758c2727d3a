/*
 * Lays out the stored records of pictures, sounds and music, which grow with the file version.
 * Each Load reads the record first and then hands its tag to ClearTagOfOldFile.
 */
#include "database/media_defs.h"

#include "database/def_tag.h"

void cPictureDef::Declare(int version) {
  AddStrMembers(&m_strName);
  // The tag lies between the two strings, so expecting it in an older file would consume bytes of
  // the file name.
  if (version >= 151) AddMember32(&m_nTag);
  AddStrMembers(&m_strFile);
}

void cPictureDef::Load(cDataFile& file) {
  cRecord::Load(file);
  ClearTagOfOldFile(file.Version(), m_nTag);
}

void cSoundDef::Declare(int version) {
  AddStrMembers(&m_strName);
  if (version >= 151) AddMember32(&m_nTag);
  AddStrMembers(&m_strFile);
}

void cSoundDef::Load(cDataFile& file) {
  cRecord::Load(file);
  ClearTagOfOldFile(file.Version(), m_nTag);
}

void cBgmDef::Declare(int version) {
  AddStrMembers(&m_strName);
  if (version >= 151) AddMember32(&m_nTag);
  AddStrMembers(&m_strFile);
  if (version >= 814) AddMember32(&m_nVolume);
}

void cBgmDef::Load(cDataFile& file) {
  cRecord::Load(file);
  ClearTagOfOldFile(file.Version(), m_nTag);
}
