// Where a stage object's 32x32 graphic cell comes from: the surfaces of the
// surface table (or of the stage's own bitmaps) and the source position.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers.h"
#include "graphics/dd_surface_data.h"

class cChara;

// Graphic kinds (the sheet of a definition's graphic).
enum eGraphicKind : int {
  GFX_BLOCK = 0,
  GFX_CHARA = 1,
  GFX_ITEM = 2,
  GFX_WIDE = 3,   // the 30-column sheets
  GFX_EXTRA = 4,  // the stage's extra character bitmaps
};
// Use codes of ResolveGraphic.
enum eGraphicUse : int { GFX_USE_TILE = 0, GFX_USE_CHARA = 1, GFX_USE_ITEM = 2 };

struct cGraphicSrc {
  // [0 the object's facing, 1 the opposite facing][0 normal, 1 alternative variant]
  DDSURFACEDATA* m_pSurf[2][2] = {};
  // The turn pair: front (facing) and back (opposite facing).
  DDSURFACEDATA* m_pTurn[2] = {};
  int32_t m_nSrcX = 0, m_nSrcY = 0;
  int32_t m_bSized = 0;      // cells of a sized extra bitmap
  int32_t m_nCellScale = 1;  // the scale the cell is made for
  int32_t m_bColour = 0;     // draw with the colour below (Direct3D)
  uint32_t m_dwColour = 0;
  int32_t m_nColourMode = 0;
};

// The stage's extra character bitmaps: four surfaces per Bmp_CharaExc entry
// (normal, mirrored and their second variants), entry i at 4 x i; the stage
// loads them.
extern cVector<DDSURFACEDATA> g_StageBmpSurfaces;
extern cVector<cBmpDesc> g_StageBmpDescs;

// The surface-table entries stage drawing uses, chosen by SelectStageSurfaces.
struct cStageDrawSurfaces {
  int32_t m_nMark = 43;         // the mark sheet
  int32_t m_nWork = 70;         // the work surface of character effects
  int32_t m_nOtherWork = 68;
  int32_t m_bSecondVariant = 0; // alternative surfaces come from entries + 18
};
extern cStageDrawSurfaces g_StageDraw;

// Direct3D draws with full colour ("stretching" on): Direct3D in use and the
// system data's colour mode 1. The full-colour option of the stage surfaces
// and the stretching setting of the effect drawing are this one predicate.
bool FullColourDrawing();
void SelectStageSurfaces();
int SurfaceVariant(int index, bool mirrored);

// Fills `src` for a graphic; false (and the fallback cell) when it has none.
bool ResolveGraphic(int use, int kind, int number, int row, const cChara* chara, int extraRow, cGraphicSrc& src);
