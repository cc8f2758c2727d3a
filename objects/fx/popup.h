// Pop-ups above the stage: a timer, a text (with variable escapes, refreshed
// while shown, zooming in when outlined, with the cursor of its choices), a
// small rising graphic or a rising icon, at a screen or stage position or
// beside a character. Text pop-ups draw from a surface of g_PopupSurfaces.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/containers.h"
#include "objects/cmd/wait_request.h"

struct DDSURFACEDATA;
struct SIZE;

enum ePopupKind : int32_t { POPUP_TIMER = 0, POPUP_TEXT = 1, POPUP_GRAPHIC = 2, POPUP_ICON = 3 };

// Position modes of pop-ups.
enum ePopupPos : int32_t {
  POPPOS_CENTRE = 0,
  POPPOS_ABOVE = 1,  // 1..3 and 4..6: above, below, centred on the character
  POPPOS_BELOW = 2,
  POPPOS_ON = 3,
  POPPOS_SCREEN = 7,
  POPPOS_SCREEN_CTR = 8,
  POPPOS_STAGE = 9,
  POPPOS_STAGE_CTR = 10,
};

// Frames an outlined text zooms in over.
inline constexpr int kPopupZoomFrames = 20;

class cPopup {
 public:
  // Stores the settings; the text is kept as the template and, with
  // expand-variables or inline elements (choices appended to `choices`),
  // expanded into the shown text. A text is measured and drawn into a new
  // surface of the pool (none yet with noSurface); kinds 2 and 3 are 16 x 16.
  void Setup(int kind, const std::string& text, int value1, int value2, int value3, int posMode, int unit, int x, int y,
             int offX, int offY, int keepInside, int fixed, int dispMode, int frames, int count, int charaId,
             int noZoom, int expandVars, int refresh, int refreshInterval, int outline, int setting1, int setting2,
             int inlineElems, cVector<cChoiceRec>* choices, int noSurface);
  // Counts, refreshes, places and draws the pop-up; 1 when it has ended (a
  // text has then given its surface back to the pool).
  int Update(DDSURFACEDATA* target, int hold);
  // A surface of the text's size for the pool: appended, or inserted at a
  // pool position (>= 0). Made in system memory when video memory is short;
  // a surface that cannot be made takes the fatal path. The surface.
  static DDSURFACEDATA* AllocSurface(int width, int height, int position);
  // Gives the text's surface back to the pool.
  void FreeSurface();
  // The screen position of the top-left for this drawing; false when the
  // character it sits beside is gone.
  bool Place(int* x, int* y);

  DDSURFACEDATA* m_pSurface = nullptr;
  int32_t m_nKind = 0;
  std::string m_strText;
  std::string m_strTemplate;
  int32_t m_nValue1 = 0, m_nValue2 = 0, m_nValue3 = 0;
  int32_t m_bExpand = 0;
  int32_t m_bRefresh = 0, m_nRefreshInterval = 0;
  int32_t m_bOutline = 0;
  int32_t m_nPosMode = 0;
  int32_t m_nUnit = 0;
  int32_t m_nX = 0, m_nY = 0;
  int32_t m_nOffX = 0, m_nOffY = 0;
  int32_t m_nW = 0, m_nH = 0;
  int32_t m_bKeepInside = 0;
  int32_t m_nDispMode = 0;
  int32_t m_bFixed = 0;
  int32_t m_bPlaced = 0;
  int32_t m_nMemX = 0, m_nMemY = 0;
  int32_t m_nSetting1 = 0, m_nSetting2 = 0;
  int32_t m_bInline = 0;
  int32_t m_nCharaId = 0;
  int32_t m_nFrames = 0;
  int32_t m_bCount = 0;
  int32_t m_bZoom = 0;
  double m_dZoom = 0;
  // The choices of an inline-element text (cursor positions).
  cVector<cChoiceRec> m_vChoices;

 private:
  void DrawTextSurface();
  void Refresh();
};

// Replaces the escapes of a pop-up text: "#C", "#S", "#V", "#F" variables
// (with expandVars), "#R" choices (with inlineElems, appended to choices). In
// a refresh, character and flow variables show "?".
std::string ExpandPopupText(const std::string& text, int expandVars, int inlineElems, cVector<cChoiceRec>* choices,
                            int refresh);
// The size of a multi-line text in the pop-up font plus 2 pixels each way.
SIZE MeasureText(const char* text);

// The stage drawing's pass over the pop-ups: each is updated and drawn in
// list order, and those that ended are removed.
void DrawPopupList(DDSURFACEDATA* target, int hold);
// Every pop-up removed, its surface given back (the stage's end).
void ClearPopupList();
