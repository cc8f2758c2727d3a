// Sword types: the look and motion of a sword swing. A sword type names one
// bitmap per facing and a list of swing frames, each cutting a cell out of the
// bitmap, placing it beside its owner and showing it for a time.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/record.h"

// Display labels of the anchor side of a swing frame, ended by an empty text.
extern const char* const kSwordSideNames[5];

class cSwordTypeSub : public cRecord {
 public:
  int32_t m_nOffsetX = 0;  // from the anchor, in pixels (times the sword's scale)
  int32_t m_nOffsetY = 0;
  int32_t m_nFlipX = 1;    // subtract the offset while the owner faces the mirrored way
  int32_t m_nFlipY = 0;
  int32_t m_nSide = 0;     // 0 in front, 1 behind, 2 above, 3 below
  int32_t m_nSrcX = 0;     // cell in the sword bitmap
  int32_t m_nSrcY = 0;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int32_t m_nTime = 0;     // tenths of a second

  // A frame appended while loading: all 0 except flip X.
  cSwordTypeSub() {
    Reset();
    m_nFlipX = 1;
  }

 protected:
  void Declare(int version) override;
};

class cSwordType : public cRecord {
 public:
  std::string m_strName;
  int32_t m_nTag = 0;     // stored and copied only
  std::string m_strFile;  // bitmap while facing direction 0
  std::string m_strFile2; // bitmap while facing direction 1
  cVector<cSwordTypeSub> m_vSub;

  cSwordType() { SetDefault(); }
  // Empty strings, tag 0, one frame (flip X 1, time 1).
  void SetDefault();

  void Load(cDataFile& file) override;
  // The body and what Load appends to it, at their smallest.
  int64_t MinStoredSize(int version) override;
  void Save(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};
