// A record of two ints: one challenge stage of the progress (cleared flag,
// high score), or a map cell given as column and row.
#pragma once

#include <cstdint>

#include "foundation/record.h"

class cIntPair : public cRecord {
 public:
  int32_t m_nFirst = 0;
  int32_t m_nSecond = 0;

  cIntPair() { Reset(); }
  cIntPair(int32_t first, int32_t second) : cIntPair() {
    m_nFirst = first;
    m_nSecond = second;
  }

 protected:
  void Declare(int) override {
    AddMember32(&m_nFirst);
    AddMember32(&m_nSecond);
  }
};
