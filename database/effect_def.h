// Effects: small frame animations drawn from an effect bitmap.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/record.h"

class cEffectFrame : public cRecord {
 public:
  int32_t m_nImage = 0;  // cell number in the effect's bitmap
  int32_t m_nTime = 1;   // tenths of a second

  cEffectFrame() {
    Reset();
    m_nTime = 1;
  }

 protected:
  void Declare(int version) override;
};

class cEffectDef : public cRecord {
 public:
  std::string m_strName;
  int32_t m_nTag = 0;  // stored and copied only
  std::string m_strFile;
  int32_t m_nWidth = 32;  // cell size in pixels
  int32_t m_nHeight = 32;
  int32_t m_nScalable = 0;  // drawn magnified when shown with a magnification above 1
  cVector<cEffectFrame> m_vFrame;

  cEffectDef() { SetDefault(); }
  // Empty strings, tag 0, 32 x 32 cells, not scalable, one default frame {0, 1}.
  void SetDefault();

  void Load(cDataFile& file) override;
  // The body and what Load appends to it, at their smallest.
  int64_t MinStoredSize(int version) override;
  void Save(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};
