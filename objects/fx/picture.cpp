/*
 * Places one picture and draws it above the stage. Draw counts a timed picture down, gets the
 * top-left from Place and then copies the surface it is given. Place works from the scroll axes
 * and, for a picture on a character, from the centre or anchor that CharaCentre stored. The first
 * placing is remembered, and some kinds start from it in later drawings.
 */
#include "objects/fx/picture.h"

#include "graphics/dd_blit.h"
#include "objects/chara/chara.h"
#include "objects/flow/compare.h"
#include "objects/fx/overlay_place.h"
#include "objects/world/stage_world.h"
#include "project/global_records.h"

cPicture::cPicture(int index, int posKind, int unit, int x, int y, int offX, int offY, int imageW, int imageH,
                   int fixed, int setting, int scale, int dispMode, int frames, int count, int charaId, int setting1,
                   int setting2)
    : m_nIndex(index),
      m_nPosKind(posKind),
      m_nUnit(unit),
      m_nX(x),
      m_nY(y),
      m_nOffX(offX),
      m_nOffY(offY),
      m_nW(PercentOf(imageW, scale)),
      m_nH(PercentOf(imageH, scale)),
      m_bEnlarged(scale != 100),
      m_nSetting(setting),
      m_nDispMode(dispMode),
      m_nCharaId(charaId),
      m_nFrames(frames),
      m_bCount(count),
      m_bFixed(fixed),
      m_nSetting1(setting1),
      m_nSetting2(setting2),
      m_nImageW(imageW),
      m_nImageH(imageH) {}

void cPicture::CharaCentre(double x, double y) {
  m_dCentreX = x;
  m_dCentreY = y;
  if (m_nPosKind != PICPOS_CHARA && m_nPosKind != PICPOS_HERO) return;
  m_bAnchored = 1;
  // Half the shown size is taken off in whole pixels: centre 200, width 51 and offset 4 give 200 -
  // 25 + 4 = 179.
  m_nAnchorX = static_cast<int>(x) - m_nW / 2 + m_nOffX;
  m_nAnchorY = static_cast<int>(y) - m_nH / 2 + m_nOffY;
}

void cPicture::Place(int* x, int* y) {
  const cScrollAxis& ax = g_pStageWorld->m_ScrollX;
  const cScrollAxis& ay = g_pStageWorld->m_ScrollY;
  switch (m_nPosKind) {
    case PICPOS_CENTRE:
      *x = 320 + m_nOffX - m_nW / 2;
      *y = 240 + m_nOffY - m_nH / 2;
      break;
    case PICPOS_CHARA:
    case PICPOS_HERO:
      // With an anchor the picture keeps its stage position. Otherwise it follows the character,
      // and when the character is not found the last stored centre is used.
      if (g_SystemData.Compat833 || !m_bAnchored) {
        if (cChara* c = FindCharaById(m_nCharaId)) {
          m_dCentreX = c->m_rcPos.m_dLeft + c->m_nW / 2;
          m_dCentreY = c->m_rcPos.m_dTop + c->m_nH / 2;
        }
        *x = static_cast<int>(m_dCentreX - m_nW / 2 + m_nOffX - ax.m_dPos);
        *y = static_cast<int>(m_dCentreY - m_nH / 2 + m_nOffY - ay.m_dPos);
      } else {
        *x = static_cast<int>(m_nAnchorX - ax.m_dPos);
        *y = static_cast<int>(m_nAnchorY - ay.m_dPos);
      }
      break;
    case PICPOS_SCREEN:
    case PICPOS_SCREEN_CTR: {
      bool centred = m_nPosKind == PICPOS_SCREEN_CTR;
      *x = ScreenCoord(m_nUnit, m_nX, m_nOffX, m_nW, centred);
      *y = ScreenCoord(m_nUnit, m_nY, m_nOffY, m_nH, centred);
      break;
    }
    default: {
      bool centred = m_nPosKind == PICPOS_STAGE_CTR;
      *x = StageCoord(ax, m_nUnit, m_nX, m_nOffX, m_nW, centred);
      *y = StageCoord(ay, m_nUnit, m_nY, m_nOffY, m_nH, centred);
      break;
    }
  }
  // Screen kinds move with the stage unless fixed; the others stay where
  // they first appeared when fixed.
  bool screenKind = m_nPosKind == PICPOS_CENTRE || m_nPosKind == PICPOS_SCREEN || m_nPosKind == PICPOS_SCREEN_CTR;
  if (screenKind && !m_bFixed) {
    if (!m_bPlaced) {
      // The half rounds the stage position so that the cut below lands on the same pixel: x 100 at
      // scroll 40.6 is kept as 141 and gives 100 again, where 140 would give 99.
      m_nMemX = static_cast<int>(*x + ax.m_dPos + 0.5);
      m_nMemY = static_cast<int>(*y + ay.m_dPos + 0.5);
    }
    *x = static_cast<int>(m_nMemX - ax.m_dPos);
    *y = static_cast<int>(m_nMemY - ay.m_dPos);
  } else if (!screenKind && m_bFixed) {
    if (!m_bPlaced) {
      m_nMemX = *x;
      m_nMemY = *y;
    }
    *x = m_nMemX;
    *y = m_nMemY;
  }
  m_bPlaced = 1;
}

int cPicture::Draw(DDSURFACEDATA* target, DDSURFACEDATA* surface, int hold) {
  // The count goes down only when the tests before it pass. With m_nFrames 2, two counted drawings
  // follow and the third call returns 1.
  if (m_nDispMode == kDispTimed && (!hold || m_bCount) && --m_nFrames < 0) return 1;
  int x = 0, y = 0;
  Place(&x, &y);
  // Tested after Place, so the first position is remembered even without a surface.
  if (!surface) return 0;
  if (m_bEnlarged)
    DDBltCore(target, x, y, m_nW, m_nH, surface, 0, 0, m_nImageW, m_nImageH, 1);
  else
    DDBlt(target, x, y, m_nW, m_nH, surface, 0, 0, 1);
  return 0;
}
