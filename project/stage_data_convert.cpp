// Conversions of stage files written by older versions, applied after loading.
#include "project/stage_data.h"

void cStageData::ConvertOldVersion(int version) {
  if (version < 155) {
    // These files have no flying hit ranges: the ground ones stand for them.
    m_nHeroFlyHitW = m_nHeroHitW;
    m_nHeroFlyHitH = m_nHeroHitH;
    m_nCharaFlyHitW = m_nCharaHitW;
    m_nCharaFlyHitH = m_nCharaHitH;
    m_bHeroHitBottom = m_bHeroFlyHitBottom = 0;
    m_bCharaHitBottom = m_bCharaFlyHitBottom = 0;
  }
  if (version < 166) m_bBgmLoop = 1;
  if (version < 181) {
    m_vResultLines.resize(kStageResultLines, 0);
    m_vResultLines[3] = 0;
    m_vResultLines[4] = 0;
  }
  if (version < 183) m_bStatusWindow = 1;
  if (version < 184) m_bClearAutoEnd = 0;
  if (version < 199) m_bBgmKeep = 0;
  if (version < 200) {
    m_nHeroBoxW = 16;
    m_nHeroBoxH = 24;
    m_nHeroFlyBoxW = 16;
    m_nHeroFlyBoxH = 16;
    m_bHeroBoxBottom = 1;
    m_bHeroFlyBoxBottom = 0;
    m_nShowBox = 0;
    m_nBoxColour = 5;
    m_nCharaBoxW = 16;
    m_nCharaBoxH = 30;
    m_nCharaFlyBoxW = 16;
    m_nCharaFlyBoxH = 30;
    m_bCharaBoxBottom = 1;
    m_bCharaFlyBoxBottom = 1;
  }
  if (version < 225) m_bStartBanner = 0;
  if (version < 754) m_vTexts.resize(kStageTextCount);
  if (version < 876) {
    // These files store a moving layer's speed as its rate: the speed is
    // taken from it, and the layer scrolls with the view at 1.
    for (cStageSubRec& layer : m_vBackLayers) {
      if (layer.m_bAutoX) {
        layer.m_dAutoSpeedX = layer.m_dRateX;
        layer.m_dRateX = 1.0;
      }
      if (layer.m_bAutoY) {
        layer.m_dAutoSpeedY = layer.m_dRateY;
        layer.m_dRateY = 1.0;
      }
    }
  }
  if (version < 968) m_bReplaySave = 1;
}
