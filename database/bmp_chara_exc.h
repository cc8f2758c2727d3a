// Character bitmaps: extra image sheets a character's graphic can name by
// index. Each names a bitmap file and, optionally, the size of its cells.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/record.h"

class cBmpCharaExc : public cRecord {
 public:
  std::string m_strName;
  int32_t m_nTag = 0;  // stored and copied only
  std::string m_strFile;
  int32_t m_nSizeOn = 0;  // non-zero: m_nSize sets the cell size
  int32_t m_nSize = 2;    // cells are m_nSize x 32 pixels; a row holds 16 / m_nSize

  cBmpCharaExc() {
    Reset();
    m_nSize = 2;
  }

  void Load(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};
