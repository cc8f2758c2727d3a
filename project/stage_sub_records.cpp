/*
 * Sets the values of out-of-area ranges and background layers and declares, by file version, which
 * members are stored and in what order.
 */
#include "project/stage_sub_records.h"

void cStageSetting::Set(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t nLeft,
                        int32_t nRight, int32_t nTop, int32_t nBottom) {
  m_bLeft = left;
  m_bRight = right;
  m_bTop = top;
  m_bBottom = bottom;
  m_nLeft = nLeft;
  m_nRight = nRight;
  m_nTop = nTop;
  m_nBottom = nBottom;
}

void cStageSetting::Declare(int version) {
  AddMember32(&m_bLeft);
  // Older files hold a single flag, the left one, before the four numbers.
  if (version >= kRangeAllSidesVersion) {
    AddMember32(&m_bRight);
    AddMember32(&m_bTop);
    AddMember32(&m_bBottom);
  }
  AddMember32(&m_nLeft);
  AddMember32(&m_nRight);
  AddMember32(&m_nTop);
  AddMember32(&m_nBottom);
}

void cStageSubRec::SetDefault() {
  Reset();
  m_bShow = 1;
  m_nFillColour = 16;
  m_dRateX = m_dRateY = 0.1;
  m_dAutoSpeedX = m_dAutoSpeedY = 0.0;
}

void cStageSubRec::Declare(int version) {
  if (version >= 62) AddMember32(&m_bShow);
  AddMember32(&m_bFill);
  AddMember32(&m_nFillColour);
  AddMember32(&m_nFront);
  if (version >= 61) {
    AddMember64(&m_dRateX);
    AddMember64(&m_dRateY);
    AddMember32(&m_bAutoX);
    AddMember32(&m_bAutoY);
  } else {
    // The rates of these files are not used: the layer keeps its own.
    AddMember32(&m_anDropped[0]);
    AddMember32(&m_anDropped[1]);
  }
  // Before 876 a moving layer's speed arrives in its rate, and ConvertOldVersion moves it: rate
  // 2.5 with m_bAutoX set becomes speed 2.5 and rate 1.0.
  if (version >= 876) {
    AddMember64(&m_dAutoSpeedX);
    AddMember64(&m_dAutoSpeedY);
  }
  if (version >= 62) {
    AddMember64(&m_dAutoX);
    AddMember64(&m_dAutoY);
  } else if (version == 61) {
    // Version 61 has two 32-bit values here; they are taken and dropped so that m_strFile is read
    // from the right place.
    AddMember32(&m_anDropped[0]);
    AddMember32(&m_anDropped[1]);
  }
  AddStrMembers(&m_strFile);
}
