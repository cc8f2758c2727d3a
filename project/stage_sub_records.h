// The small records a stage file is made of besides its definitions: the
// out-of-area ranges, the background layers and the stage texts.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/record.h"

// An out-of-area range: which sides are tested and how far (in blocks) beyond
// the view an object may go on each before it counts as out of its area.
class cStageSetting : public cRecord {
 public:
  int32_t m_bLeft = 0, m_bRight = 0, m_bTop = 0, m_bBottom = 0;
  int32_t m_nLeft = 0, m_nRight = 0, m_nTop = 0, m_nBottom = 0;

  cStageSetting() { Reset(); }
  void Set(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t nLeft, int32_t nRight,
           int32_t nTop, int32_t nBottom);

 protected:
  void Declare(int version) override;
};

// Files before this version store only the left flag of a range.
inline constexpr int kRangeAllSidesVersion = 125;

// A background layer: a bitmap (or a fill colour) scrolled at its own rate,
// optionally moving by itself.
class cStageSubRec : public cRecord {
 public:
  int32_t m_bShow = 0;
  int32_t m_bFill = 0;
  int32_t m_nFillColour = 0;
  int32_t m_nFront = 0;
  double m_dRateX = 0, m_dRateY = 0;
  int32_t m_bAutoX = 0, m_bAutoY = 0;
  double m_dAutoSpeedX = 0, m_dAutoSpeedY = 0;
  double m_dAutoX = 0, m_dAutoY = 0;
  std::string m_strFile;

  cStageSubRec() { SetDefault(); }
  void SetDefault();

 protected:
  void Declare(int version) override;

 private:
  // Where the oldest layouts keep two values that are read and dropped.
  int32_t m_anDropped[2] = {};
};

// One stage text.
class cStringRec : public cRecord {
 public:
  std::string m_strText;

  cStringRec() { Reset(); }

 protected:
  void Declare(int) override { AddStrMembers(&m_strText); }
};
