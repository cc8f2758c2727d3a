// Small record classes for the record tests: every kind of block, two strings,
// a member added at version 968 and a child list.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/record.h"

namespace testing_support {

class cSampleChild : public cRecord {
 public:
  int32_t m_nValue = 0;
  cSampleChild() {
    Reset();
    m_nValue = 7;
  }

 protected:
  void Declare(int) override { AddMember32(&m_nValue); }
};

class cSampleRecord : public cRecord {
 public:
  int8_t m_cByte = 0;
  std::string m_strName;
  int16_t m_asPair[2] = {};
  int32_t m_nValue = 0;
  double m_dRate = 0;
  int32_t m_nAdded = 0;     // stored from version 968 on
  int32_t m_nNotStored = 0;
  int64_t m_llBig = 0;
  std::string m_strNote;
  cVector<cSampleChild> m_vChild;

  cSampleRecord() {
    Reset();
    m_nAdded = 99;
  }
  void Load(cDataFile& file) override {
    cRecord::Load(file);
    LoadRecordList(file, m_vChild);
  }
  void Save(cDataFile& file) override {
    cRecord::Save(file);
    SaveRecordList(file, m_vChild);
  }

 protected:
  void Declare(int version) override {
    AddMember8(&m_cByte);
    AddStrMembers(&m_strName);
    AddMember16(m_asPair, 2);
    AddMember32(&m_nValue);
    AddMember64(&m_dRate);
    if (version >= 968) AddMember32(&m_nAdded);
    AddMember64(&m_llBig);
    AddStrMembers(&m_strNote);
  }
};

}  // namespace testing_support
