// A record of one int32 (the per-slot values of the save and title scenes).
#pragma once

#include <cstdint>

#include "foundation/record.h"

class cIntRec : public cRecord {
 public:
  int32_t m_nValue = 0;

  cIntRec() { Reset(); }

 protected:
  void Declare(int) override { AddMember32(&m_nValue); }
};
