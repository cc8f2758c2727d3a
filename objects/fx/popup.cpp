/*
 * Sets up, refreshes, places and draws the pop-ups of the stage. Setup stores the settings and
 * measures a text; after that DrawPopupList calls Update on each pop-up, which counts its frames,
 * refreshes a text, asks Place for the position and draws. A text holds one surface in
 * g_PopupSurfaces, and cPopup has no destructor that gives it back, so FreeSurface must run before
 * a pop-up leaves the list.
 */
#include "objects/fx/popup.h"

#include <iterator>

#include "app/program/program_objects.h"
#include "foundation/system_report.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_restore.h"
#include "graphics/dd_surface.h"
#include "graphics/err_box.h"
#include "graphics/surface_table.h"
#include "objects/chara/chara.h"
#include "objects/fx/overlay_surfaces.h"
#include "objects/fx/overlay_place.h"
#include "objects/world/stage_world.h"

namespace {

// The interface image: the rising icon and the choice cursor.
constexpr int kInterfaceSurface = 50;
constexpr int kIconX = 48, kCursorX = 64;
constexpr int kRiseFrames = 30;
constexpr int kTopMargin = 20;

// Finds the surface by its address. The -1 for no match makes AllocSurface append.
int PoolPosition(const DDSURFACEDATA* surface) {
  int n = 0;
  for (auto it = g_PopupSurfaces.begin(); it != g_PopupSurfaces.end(); ++it, ++n)
    if (&*it == surface) return n;
  return -1;
}

// Direct3D surfaces go to system memory while less than a fifth of the video
// memory is free.
bool VideoMemoryShort() {
  int freeMB = 0, totalMB = 0;
  GetVideoMemory(&freeMB, &totalMB);
  // Multiplying avoids a rounded division: of 1000 MB, 199 free is short (995) and 200 is not. A
  // total of 0 counts as not short.
  return totalMB > 0 && freeMB * 5 < totalMB;
}

}  // namespace

DDSURFACEDATA* cPopup::AllocSurface(int width, int height, int position) {
  const int memory = lpDTCon && VideoMemoryShort() ? DTMEMORYTYPE_SYSTEM : DTMEMORYTYPE_VIDEO_RT;
  bool made;
  DDSURFACEDATA* surface;
  if (position >= 0 && position < g_PopupSurfaces.Count()) {
    made = DDListInsertSurface(g_PopupSurfaces, g_PopupDescs, position, width, height, 1, 0, memory, 0);
    surface = &*std::next(g_PopupSurfaces.begin(), position);
  } else {
    made = DDListAddSurface(g_PopupSurfaces, g_PopupDescs, width, height, 1, 0, memory, 0);
    surface = &g_PopupSurfaces.back();
  }
  if (!made) {
    DDListRemoveSurface(g_PopupSurfaces, g_PopupDescs, surface);
    MemoryErrQuit();
    // If MemoryErrQuit comes back, the caller gets null, which DrawTextSurface and Update test
    // for.
    return nullptr;
  }
  return surface;
}

void cPopup::FreeSurface() {
  if (m_pSurface) DDListRemoveSurface(g_PopupSurfaces, g_PopupDescs, m_pSurface);
  m_pSurface = nullptr;
}

void cPopup::DrawTextSurface() {
  if (!m_pSurface) return;
  // The old text has to be wiped, since a refresh that keeps the size draws on the same surface.
  DDFillSurface(m_pSurface, 0);
  // Starting at 1, 1 leaves a one-pixel rim, matching the 2 pixels MeasureText adds each way.
  if (!m_strText.empty()) g_Fonts[1].DrawText(m_pSurface, 1, 1, m_strText.c_str());
  DDClearContentsLost(m_pSurface);
}

void cPopup::Setup(int kind, const std::string& text, int value1, int value2, int value3, int posMode, int unit, int x,
                   int y, int offX, int offY, int keepInside, int fixed, int dispMode, int frames, int count,
                   int charaId, int noZoom, int expandVars, int refresh, int refreshInterval, int outline, int setting1,
                   int setting2, int inlineElems, cVector<cChoiceRec>* choices, int noSurface) {
  m_nKind = kind;
  m_strTemplate = text;
  m_nValue1 = value1;
  m_nValue2 = value2;
  m_nValue3 = value3;
  m_nPosMode = posMode;
  m_nUnit = unit;
  m_nX = x;
  m_nY = y;
  m_nOffX = offX;
  m_nOffY = offY;
  m_bKeepInside = keepInside;
  m_bFixed = fixed;
  m_nDispMode = dispMode;
  m_nFrames = frames;
  m_bCount = count;
  m_nCharaId = charaId;
  m_bExpand = expandVars;
  m_bRefresh = refresh;
  m_nRefreshInterval = refreshInterval;
  m_bOutline = outline;
  m_nSetting1 = setting1;
  m_nSetting2 = setting2;
  // Inline choices and zooming work only in display mode 0; in other modes both settings are
  // ignored.
  m_bInline = dispMode == 0 ? inlineElems : 0;
  m_bZoom = dispMode == 0 && !noZoom ? 1 : 0;
  m_dZoom = 0;
  m_bPlaced = 0;
  m_vChoices.clear();
  if (m_bExpand || m_bInline) {
    m_strText = ExpandPopupText(text, m_bExpand, m_bInline, &m_vChoices, 0);
    // Replaces what the caller's list held; a text that is not expanded leaves that list as it
    // was.
    if (choices) *choices = m_vChoices;
  } else {
    m_strText = text;
  }
  if (m_nKind != POPUP_TEXT) {
    m_nW = m_nKind == POPUP_TIMER ? 0 : 16;
    m_nH = m_nW;
    // Only texts draw from a pool surface, so one left from an earlier Setup goes back.
    FreeSurface();
    return;
  }
  const SIZE size = MeasureText(m_strText.c_str());
  // Must be worked out before the next lines overwrite the old size.
  const bool sameSize = m_pSurface && size.cx == m_nW && size.cy == m_nH;
  m_nW = size.cx;
  m_nH = size.cy;
  // Update takes the surface on the first drawing instead. A surface already held is still brought
  // up to date now.
  if (noSurface && !m_pSurface) return;
  if (m_pSurface && !sameSize) {
    // Made again at the same pool position.
    const int position = PoolPosition(m_pSurface);
    // Freed only after PoolPosition has searched for its address; inserting at that position keeps
    // the order of the pool.
    FreeSurface();
    m_pSurface = AllocSurface(m_nW, m_nH, position);
  } else if (!m_pSurface) {
    m_pSurface = AllocSurface(m_nW, m_nH, -1);
  }
  DrawTextSurface();
}

void cPopup::Refresh() {
  // An interval below 1 becomes 1, so the remainder below cannot divide by zero. With 10 the text
  // is read again when the stage's counter is at 0, 10, 20, not ten frames after the pop-up
  // appeared.
  const int interval = m_nRefreshInterval < 1 ? 1 : m_nRefreshInterval;
  if (g_pStageWorld->m_nFrameCounter % interval != 0) return;
  // ExpandPopupText appends, so a fresh list keeps the choices from piling up.
  cVector<cChoiceRec> scratch;
  std::string text = ExpandPopupText(m_strTemplate, m_bExpand, m_bInline, &scratch, 1);
  if (text == m_strText) return;
  m_strText = text;
  m_vChoices = scratch;
  const SIZE size = MeasureText(m_strText.c_str());
  if (size.cx != m_nW || size.cy != m_nH || !m_pSurface) {
    m_nW = size.cx;
    m_nH = size.cy;
    const int position = m_pSurface ? PoolPosition(m_pSurface) : -1;
    FreeSurface();
    m_pSurface = AllocSurface(m_nW, m_nH, position);
  }
  DrawTextSurface();
}

bool cPopup::Place(int* x, int* y) {
  const cScrollAxis& ax = g_pStageWorld->m_ScrollX;
  const cScrollAxis& ay = g_pStageWorld->m_ScrollY;
  switch (m_nPosMode) {
    case POPPOS_CENTRE:
      *x = m_nOffX - m_nW / 2 + 320;
      *y = m_nOffY - m_nH / 2 + 240;
      break;
    case POPPOS_SCREEN:
    case POPPOS_SCREEN_CTR: {
      const bool centred = m_nPosMode == POPPOS_SCREEN_CTR;
      *x = ScreenCoord(m_nUnit, m_nX, m_nOffX, m_nW, centred);
      *y = ScreenCoord(m_nUnit, m_nY, m_nOffY, m_nH, centred);
      break;
    }
    case POPPOS_STAGE:
    case POPPOS_STAGE_CTR: {
      const bool centred = m_nPosMode == POPPOS_STAGE_CTR;
      *x = StageCoord(ax, m_nUnit, m_nX, m_nOffX, m_nW, centred);
      *y = StageCoord(ay, m_nUnit, m_nY, m_nOffY, m_nH, centred);
      break;
    }
    default: {
      // Beside the character: 1 and 4 above, 2 and 5 below, 3 and 6 on it.
      cChara* c = FindCharaById(m_nCharaId);
      // This comes before the remembered position is used, so even a fixed pop-up ends with its
      // character.
      if (!c) return false;
      const int sx = static_cast<int>(ax.m_dPos), sy = static_cast<int>(ay.m_dPos);
      const int cy = static_cast<int>(c->m_rcPos.m_dTop - sy);
      *x = m_nOffX + static_cast<int>(c->m_rcPos.m_dLeft - sx) + c->m_nGfxW / 2 - m_nW / 2 - c->m_nGfxOffX;
      // Mode 4 gives 3 % 3 = 0 like mode 1; in the same way 5 goes with 2 and 6 with 3.
      switch ((m_nPosMode - 1) % 3) {
        case 0: *y = cy + m_nOffY - c->m_nGfxOffY - m_nH; break;
        case 1: *y = cy + c->m_nGfxH - c->m_nGfxOffY + 1 + m_nOffY; break;
        default: *y = cy + c->m_nGfxH / 2 + m_nOffY - m_nH / 2 - c->m_nGfxOffY; break;
      }
      break;
    }
  }
  // Screen modes move with the stage unless fixed; the others stay where
  // they first appeared when fixed.
  const bool screenMode = m_nPosMode == POPPOS_CENTRE || m_nPosMode == POPPOS_SCREEN || m_nPosMode == POPPOS_SCREEN_CTR;
  if (screenMode && !m_bFixed) {
    // The scroll is added once here and taken off at each drawing, which moves the pop-up with the
    // stage. Setup clears m_bPlaced, so a pop-up set up again takes a new position.
    if (!m_bPlaced) {
      m_nMemX = static_cast<int>(*x + ax.m_dPos + 0.5);
      m_nMemY = static_cast<int>(*y + ay.m_dPos + 0.5);
    }
    *x = static_cast<int>(m_nMemX - ax.m_dPos);
    *y = static_cast<int>(m_nMemY - ay.m_dPos);
  } else if (!screenMode && m_bFixed) {
    if (!m_bPlaced) {
      m_nMemX = *x;
      m_nMemY = *y;
    }
    *x = m_nMemX;
    *y = m_nMemY;
  }
  m_bPlaced = 1;
  // Only the returned position is held inside; the remembered one is left unclamped for later
  // drawings.
  if (m_bKeepInside) {
    if (*x < 0) *x = 0;
    if (*x + m_nW > kViewWidth - 2) *x = kViewWidth - m_nW;
    if (*y < kTopMargin) *y = kTopMargin;
    if (*y + m_nH > kViewHeight - 2) *y = kViewHeight - m_nH;
  }
  return true;
}

int cPopup::Update(DDSURFACEDATA* target, int hold) {
  if (m_nDispMode == kDispTimed && (!hold || m_bCount) && --m_nFrames < 0) {
    FreeSurface();
    return 1;
  }
  // A timer is only counted here, neither placed nor drawn.
  if (m_nKind == POPUP_TIMER) return 0;
  // Done before Place, as a new text can change the size used for centring.
  if (m_nKind == POPUP_TEXT && m_bRefresh && m_bExpand) Refresh();
  int x = 0, y = 0;
  if (!Place(&x, &y)) {
    FreeSurface();
    return 1;
  }
  if (m_nKind == POPUP_GRAPHIC || m_nKind == POPUP_ICON) {
    // m_nFrames was already lowered above, so a count of 30 starts at 29 with a rise of 1 / 4 = 0
    // and ends at 0 with 30 / 4 = 7 pixels.
    y -= (kRiseFrames - m_nFrames) / 4;
    if (!target) return 0;
    if (m_nKind == POPUP_ICON) {
      DDBlt(target, x, y, 16, 16, &g_Surfaces[kInterfaceSurface], kIconX, 0, 1);
    } else if (cChara* owner = FindCharaById(m_nCharaId)) {
      owner->DrawIcon(target, x, y, m_nValue1, m_nValue2, m_nValue3);
    }
    return 0;
  }
  if (m_strText.empty()) return 0;
  if (!m_pSurface) {
    // Set up without a surface: it is taken on the first drawing.
    m_pSurface = AllocSurface(m_nW, m_nH, -1);
    DrawTextSurface();
  } else if (DDIsContentsLost(m_pSurface)) {
    // The surface keeps its size and its position in the pool, so only the text is painted again.
    DrawTextSurface();
  }
  bool zooming = false;
  if (m_bZoom && m_dZoom < kPopupZoomFrames) {
    // Steps 1 to 19 zoom and step 20 shows the full size. The step is taken even while held or
    // without a target.
    m_dZoom += 1;
    zooming = m_dZoom < kPopupZoomFrames;
  }
  if (!target || !m_pSurface) return 0;
  if (zooming) {
    // An outlined text grows from its centre; a plain one waits.
    if (m_bOutline) {
      // 0.05 is one over kPopupZoomFrames, so the two must change together. At step 10 a text 100
      // wide is drawn 50 wide, starting 25 pixels further right.
      const double scale = m_dZoom * 0.05;
      const int w = static_cast<int>(m_nW * scale), h = static_cast<int>(m_nH * scale);
      // Early steps can come to nothing: a height of 18 at step 1 is 0.9, cut to 0.
      if (w > 0 && h > 0)
        DDBltCore(target, x + (m_nW - w) / 2, y + (m_nH - h) / 2, w, h, m_pSurface, 0, 0, m_nW, m_nH, 1);
    }
    return 0;
  }
  DDBlt(target, x, y, m_nW, m_nH, m_pSurface, 0, 0, 1);
  if (m_bInline) {
    const int chosen = g_pStageWorld->m_WaitRequest.m_nChosen;
    if (chosen >= 0 && chosen < m_vChoices.Count()) {
      const cChoiceRec& c = m_vChoices.At(chosen);
      DDBlt(target, x + c.m_nX, y + c.m_nLineY, 16, 16, &g_Surfaces[kInterfaceSurface], kCursorX, 0, 1);
    }
  }
  return 0;
}

void DrawPopupList(DDSURFACEDATA* target, int hold) {
  if (!g_pStageWorld) return;
  cList<cPopup>& list = g_pStageWorld->m_lPopups;
  for (auto it = list.begin(); it != list.end();) {
    // An ended pop-up has already freed its surface, and erase gives the next one to go on with.
    if (it->Update(target, hold))
      it = list.erase(it);
    else
      ++it;
  }
}

void ClearPopupList() {
  if (g_pStageWorld) {
    // Clearing the list alone would leave the surfaces in the pool.
    for (cPopup& p : g_pStageWorld->m_lPopups) p.FreeSurface();
    g_pStageWorld->m_lPopups.clear();
  }
}
