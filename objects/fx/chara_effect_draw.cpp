/*
 * Draws a character through the effect it carries, then moves that effect on by a frame. A routine
 * is picked from CharaEffectDrawTable by the effect's kind; it works out the target rectangle,
 * takes the frame from its cell or, when enlarged, from the shared work surface, and hands both to
 * a blit in g_Blits. The draw flag governs only the drawing, so an undrawn frame still steps the
 * effect. Finish comes last in each routine, because its step may restart the effect and overwrite
 * the state that the drawing reads.
 */
#include "objects/fx/chara_effect_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/scene/hbt_palette.h"
#include "database/fx_params.h"
#include "graphics/dd_sprite.h"
#include "graphics/surface_table.h"
#include "objects/chara/chara.h"
#include "objects/chara/chara_plain.h"
#include "objects/chara/graphic_src.h"
#include "objects/fx/effect_obj.h"
#include "objects/world/stage_world.h"

namespace {

const double g_dSqrt2 = std::sqrt(2.0);

bool Usable(const DDSURFACEDATA* s) { return s && s->nWidth > 0 && s->nHeight > 0; }

// The routines call through this copy, so a replaced entry catches their drawing. The box fill and
// the DDBltCoreEx call in DrawCharaToWork go direct and are not caught.
cFxBlits g_Blits = RealFxBlits();

// Where the character is drawn and how much its pixel amounts grow.
struct FxGeom {
  int L, T, W, H;
  bool enlarged;
  int k;  // the display scale when enlarged, else 1
  int CentreX() const { return L + W / 2; }
  int CentreY() const { return T + H / 2; }
};

FxGeom GeomOf(const cChara& c, const cGraphicSrc& src) {
  // A sized source counts as enlarged whenever its cell scale differs from the display scale:
  // cells of scale 2 shown at scale 1 take the work-surface path with k = 1.
  const bool enlarged = c.Scale() > 1 || (src.m_bSized && c.Scale() != src.m_nCellScale);
  return {c.m_rcScreen.m_nLeft, c.m_rcScreen.m_nTop, c.m_nGfxW, c.m_nGfxH, enlarged, enlarged ? c.Scale() : 1};
}

DDSURFACEDATA* Image(const cGraphicSrc& src, int alt) {
  // A source without an alternative image falls back to the normal one.
  return src.m_pSurf[0][alt] ? src.m_pSurf[0][alt] : src.m_pSurf[0][0];
}

// The frame as the source of an effect blit: the cell itself, or the enlarged
// frame in the work surface.
struct FxSource {
  DDSURFACEDATA* surf;
  int x, y;
};

FxSource SourceOf(const cChara& c, const cGraphicSrc& src, int alt, const FxGeom& g) {
  // The work surface holds just this frame, hence the origin (0, 0). The next DrawCharaToWork call
  // overwrites it, so draw from one source before fetching another.
  if (g.enlarged) return {DrawCharaToWork(c, src, alt), 0, 0};
  return {Image(src, alt), src.m_nSrcX, src.m_nSrcY};
}

// Parameter i (0-based: 3 is parameter 4) raised to the kind's minimum.
int Param(const cCharaEffect& e, int i) { return ClampCharaFxParam(e.m_nKind, i, e.m_nParam[i]); }

// The effect's value as whole pixels (degrees...), grown with the scale.
int Value(const cCharaEffect& e, const FxGeom& g) { return static_cast<int>(e.m_dValue) * g.k; }

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// Steps the effect unless told not to: 1 when it has ended.
int Finish(cChara& c, int noStep) { return noStep ? 0 : c.m_Effect.Step(); }

// The blink of 点滅 and 半透明: the visible flag turns each interval frames.
void StepBlink(cCharaEffect& e, int noStep) {
  // Runs after the drawing, so a flip shows from the next frame. With an interval of 10 and both
  // fields at 0, the flag turns at the end of the 11th frame and then every 10 frames, because the
  // frame that flips also counts as the first of the new interval.
  if (e.m_nFrame >= Param(e, 1)) {
    e.m_nFrame = 0;
    e.m_bVisible = e.m_bVisible ? 0 : 1;
  }
  if (!noStep) ++e.m_nFrame;
}

int DrawNone(DDSURFACEDATA* t, cChara& c, const cGraphicSrc& src, int noStep, int draw) {
  if (draw) g_Blits.Plain(c, t, src);
  return Finish(c, noStep);
}

int DrawBurst(DDSURFACEDATA* t, cChara& c, const cGraphicSrc& src, int noStep, int draw) {
  if (draw) {
    const FxGeom g = GeomOf(c, src);
    const FxSource s = SourceOf(c, src, 0, g);
    // Value drops the fraction before multiplying by the scale, so amounts move in whole cell
    // pixels: 2.7 at scale 3 gives 6, not 8.
    g_Blits.QuarterBlt(t, g.L, g.T, g.W, g.H, s.surf, s.x, s.y, Value(c.m_Effect, g), 1);
  }
  return Finish(c, noStep);
}

template <int Direction>
int DrawSplit(DDSURFACEDATA* t, cChara& c, const cGraphicSrc& src, int noStep, int draw) {
  if (draw) {
    const FxGeom g = GeomOf(c, src);
    const FxSource s = SourceOf(c, src, 0, g);
    // Rounding up lets the requested number of bands cover the whole height: 50 rows in 8 bands
    // gives 7 each, where 6 would leave 2 rows over. The minimum of 1 below covers a frame of
    // height 0.
    const int band = CeilDiv(g.H, Param(c.m_Effect, 3));
    g_Blits.StripeBlt(t, g.L, g.T, g.W, g.H, std::max(band, 1), Value(c.m_Effect, g), s.surf, s.x, s.y, 1, Direction);
  }
  return Finish(c, noStep);
}

template <int Direction>
int DrawWave(DDSURFACEDATA* t, cChara& c, const cGraphicSrc& src, int noStep, int draw) {
  cCharaEffect& e = c.m_Effect;
  if (draw) {
    const FxGeom g = GeomOf(c, src);
    const FxSource s = SourceOf(c, src, 0, g);
    g_Blits.WaveBlt(t, g.L, g.T, g.W, g.H, Param(e, 3), Value(e, g), e.m_nFrame, Param(e, 4) * g.k, s.surf, s.x, s.y,
                    1, Direction);
  }
  // The phase runs apart from the effect's value and wraps from 359 to 0. It advances before
  // Finish, so that a restart begins at the table entry's phase and not one past it.
  if (!noStep) e.m_nFrame = (e.m_nFrame + 1) % 360;
  return Finish(c, noStep);
}

int DrawBlink(DDSURFACEDATA* t, cChara& c, const cGraphicSrc& src, int noStep, int draw) {
  if (draw && c.m_Effect.m_bVisible) g_Blits.Plain(c, t, src);
  StepBlink(c.m_Effect, noStep);
  return Finish(c, noStep);
}

void RotateAboutCentre(DDSURFACEDATA* t, cChara& c, const cGraphicSrc& src) {
  const FxGeom g = GeomOf(c, src);
  const FxSource s = SourceOf(c, src, 1, g);
  // The value is an angle here, so it is passed without the scale factor that Value applies.
  g_Blits.RotateBlt(t, g.CentreX(), g.CentreY(), g.W, g.H, g.W / 2, g.H / 2, static_cast<int>(c.m_Effect.m_dValue),
                    s.surf, s.x, s.y, 1);
}

int DrawRotateB(DDSURFACEDATA* t, cChara& c, const cGraphicSrc& src, int noStep, int draw) {
  if (draw) RotateAboutCentre(t, c, src);
  return Finish(c, noStep);
}

// Enlarged without Direct3D, the frame is turned at its cell size inside a
// square large enough for any angle, and that square is stretched.
int DrawRotateA(DDSURFACEDATA* t, cChara& c, const cGraphicSrc& src, int noStep, int draw) {
  if (!draw) return Finish(c, noStep);
  const FxGeom g = GeomOf(c, src);
  // With Direct3D, or at cell size, the frame can be turned straight onto the target; only the
  // remaining case needs the detour through the work surface.
  if (DDSet.bD3D || !g.enlarged) {
    RotateAboutCentre(t, c, src);
    return Finish(c, noStep);
  }
  const int cw = src.m_nCellScale * c.m_nBaseGfxW, ch = src.m_nCellScale * c.m_nBaseGfxH;
  const int h = static_cast<int>(src.m_nCellScale * c.m_nBaseGfxW * g_dSqrt2);
  DDSURFACEDATA* work = &g_Surfaces[g_StageDraw.m_nWork];
  // Leaves before the sprite batch is suspended, so suspend and resume stay paired. The effect
  // still steps although nothing is drawn.
  if (!Usable(work)) return Finish(c, noStep);
  DDSpriteSuspend();
  DDBoxFill(work, 0, 0, h, h, 0);
  g_Blits.RotateBlt(work, h / 2, h / 2, cw, ch, cw / 2, ch / 2, static_cast<int>(c.m_Effect.m_dValue), Image(src, 1),
                    src.m_nSrcX, src.m_nSrcY, 1);
  DDSpriteResume();
  // The same factor as for h, applied to the displayed width, keeps the stretch equal to the
  // enlargement: a 32 pixel cell shown at 64 gives a square of 45 stretched to 90.
  const int side = static_cast<int>(g_dSqrt2 * g.W);
  g_Blits.BltCore(t, g.CentreX() - side / 2, g.CentreY() - side / 2, side, side, work, 0, 0, h, h, 1);
  return Finish(c, noStep);
}

int DrawTurn(DDSURFACEDATA* t, cChara& c, const cGraphicSrc& src, int noStep, int draw) {
  if (draw) {
    const FxGeom g = GeomOf(c, src);
    const int cw = src.m_nCellScale * c.m_nBaseGfxW, ch = src.m_nCellScale * c.m_nBaseGfxH;
    // Both turn images are read at the same cell position. The blit gets the cell size and the
    // displayed size, so an enlarged frame needs no work surface.
    g_Blits.TurnBlt(t, g.L, g.T, g.W, g.H, src.m_pTurn[0], src.m_nSrcX, src.m_nSrcY, src.m_pTurn[1], src.m_nSrcX,
                    src.m_nSrcY, cw, ch, 1, static_cast<int>(c.m_Effect.m_dValue), 0);
  }
  return Finish(c, noStep);
}

int DrawCircle(DDSURFACEDATA* t, cChara& c, const cGraphicSrc& src, int noStep, int draw) {
  if (draw) {
    const FxGeom g = GeomOf(c, src);
    const FxSource s = SourceOf(c, src, 0, g);
    // Target and source are both given by their centres with half sizes, so the source point is
    // moved by half a frame from its corner.
    g_Blits.CircleBlt(t, g.CentreX(), g.CentreY(), g.W / 2, g.H / 2, Value(c.m_Effect, g), Param(c.m_Effect, 3) * g.k,
                      s.surf, s.x + g.W / 2, s.y + g.H / 2, 1);
  }
  return Finish(c, noStep);
}

int DrawZoom(DDSURFACEDATA* t, cChara& c, const cGraphicSrc& src, int noStep, int draw) {
  if (draw) {
    const FxGeom g = GeomOf(c, src);
    const double grow = c.m_Effect.m_dValue - 32;
    // A value of 32 leaves the size alone; 48 adds 16 pixels to each dimension at cell size. When
    // enlarged, the scaled growth is halved: at scale 4 the same value gives 16 * 4 / 2 = 32.
    // Smaller values make e negative and shrink the frame.
    const int e = g.enlarged ? static_cast<int>(grow * g.k) >> 1 : static_cast<int>(grow);
    const FxSource s = SourceOf(c, src, 1, g);
    // Moving the corner back by half the growth keeps the frame centred.
    g_Blits.BltCore(t, g.L - e / 2, g.T - e / 2, g.W + e, g.H + e, s.surf, s.x, s.y, g.W, g.H, 1);
  }
  return Finish(c, noStep);
}

// The frame goes into the work surface (clear around it), whose point
// (dx + W / 2, dy + H / 2) is seen through the lens.
int DrawLens(DDSURFACEDATA* t, cChara& c, const cGraphicSrc& src, int noStep, int draw) {
  if (draw) {
    const FxGeom g = GeomOf(c, src);
    const cCharaEffect& e = c.m_Effect;
    const int dx = Param(e, 3) * c.Scale(), dy = Param(e, 4) * c.Scale();
    // Wide enough for the circle around the shifted centre to cover a square frame: with dx 10, dy
    // 0 and W 32 it is 1.414 * 26, cut to 36.
    const int radius = static_cast<int>(g_dSqrt2 * (std::max(std::abs(dx), std::abs(dy)) + g.W / 2));
    // The lens reads the work surface up to its radius around the source centre.
    const int reachX = std::abs(dx) + g.W / 2 + radius + 1, reachY = std::abs(dy) + g.H / 2 + radius + 1;
    // Clearing out to the reach keeps earlier contents of the work surface out of the lens. In the
    // example above the lens reads to 26 + 36 = 62, and 63 columns are cleared.
    if (DDSURFACEDATA* work = DrawCharaToWork(c, src, 0, reachX, reachY)) {
      g_Blits.Lens(t, g.CentreX() + dx, g.CentreY() + dy, radius, Value(e, g), work, dx + g.W / 2, dy + g.H / 2, 1, 0,
                   nullptr);
    }
  }
  return Finish(c, noStep);
}

int DrawTint(DDSURFACEDATA* t, cChara& c, const cGraphicSrc& src, int noStep, int draw) {
  if (draw) {
    const FxGeom g = GeomOf(c, src);
    const FxSource s = SourceOf(c, src, 1, g);
    const cCharaEffect& e = c.m_Effect;
    DDBLTPARAM param{src.m_dwColour, static_cast<uint32_t>(src.m_nColourMode)};
    // The value is held at 1 or more, so a run that starts or ends at 0 shows 1 there.
    g_Blits.BltTint(t, g.L, g.T, g.W, g.H, s.surf, s.x, s.y, 1, BasePalette, g_HbtTable, Param(e, 3),
                    std::max(static_cast<int>(e.m_dValue), 1), src.m_bColour ? &param : nullptr);
  }
  return Finish(c, noStep);
}

int DrawHalf(DDSURFACEDATA* t, cChara& c, const cGraphicSrc& src, int noStep, int draw) {
  // Draws while the flag is 0, the opposite of DrawBlink, so a fresh effect begins with the frame
  // showing.
  if (draw && !c.m_Effect.m_bVisible) {
    const FxGeom g = GeomOf(c, src);
    const FxSource s = SourceOf(c, src, 1, g);
    g_Blits.BltHalf(t, g.L, g.T, g.W, g.H, s.surf, s.x, s.y, 1, g_HbtTable);
  }
  StepBlink(c.m_Effect, noStep);
  return Finish(c, noStep);
}

int DrawMosaic(DDSURFACEDATA* t, cChara& c, const cGraphicSrc& src, int noStep, int draw) {
  if (draw) {
    const FxGeom g = GeomOf(c, src);
    const FxSource s = SourceOf(c, src, 1, g);
    // The minimum applies before scaling, so the smallest block is one cell pixel, which is 3
    // screen pixels at scale 3.
    const int cell = std::max(static_cast<int>(c.m_Effect.m_dValue), 1) * g.k;
    g_Blits.Mosaic(t, g.L, g.T, g.W, g.H, cell, s.surf, s.x, s.y, 1, nullptr);
  }
  return Finish(c, noStep);
}

int DrawBlur(DDSURFACEDATA* t, cChara& c, const cGraphicSrc& src, int noStep, int draw) {
  if (draw) {
    const FxGeom g = GeomOf(c, src);
    const FxSource s = SourceOf(c, src, 1, g);
    // Scaled like the mosaic block, and used for both strength arguments.
    const int strength = std::max(static_cast<int>(c.m_Effect.m_dValue), 1) * g.k;
    g_Blits.Blur(t, g.L, g.T, g.W, g.H, strength, strength, s.surf, s.x, s.y, 1, nullptr);
  }
  return Finish(c, noStep);
}

}  // namespace

// The position is the kind number stored in the definitions, so entries can't be reordered. Kinds
// 6 and 14 here must stay the two that KindCountsTime names in chara_effect.cpp.
const CharaEffectDrawFn CharaEffectDrawTable[kCharaEffectKinds] = {
    DrawNone,     DrawBurst,   DrawSplit<0>, DrawSplit<1>, DrawWave<0>, DrawWave<1>, DrawBlink,
    DrawRotateA,  DrawRotateB, DrawTurn,     DrawCircle,   DrawZoom,    DrawLens,    DrawTint,
    DrawHalf,     DrawMosaic,  DrawBlur,
};

cFxBlits RealFxBlits() {
  // The members have no initial values, so a blit added to cFxBlits must be assigned here too or
  // its pointer is indeterminate.
  cFxBlits b;
  b.Blt = DDBlt;
  b.BltCore = DDBltCore;
  b.QuarterBlt = DDQuarterBlt;
  b.StripeBlt = DDStripeBlt;
  b.WaveBlt = DDWaveBlt;
  b.RotateBlt = DDRotateBlt;
  b.TurnBlt = DDTurnBlt;
  b.CircleBlt = DDCircleBlt;
  b.Lens = DDLens;
  b.BltTint = DDBltTint;
  b.BltHalf = DDBltHalf;
  b.Mosaic = DDMosaic;
  b.Blur = DDBlur;
  b.Plain = DrawCharaPlain;
  return b;
}

cFxBlits& FxBlits() { return g_Blits; }

DDSURFACEDATA* DrawCharaToWork(const cChara& c, const cGraphicSrc& src, int alt, int clearW, int clearH) {
  DDSURFACEDATA* work = &g_Surfaces[g_StageDraw.m_nWork];
  DDSURFACEDATA* surf = Image(src, alt);
  if (!Usable(work) || !Usable(surf)) return nullptr;
  const int W = c.m_nGfxW, H = c.m_nGfxH;
  const int srcW = c.m_nBaseGfxW * src.m_nCellScale, srcH = c.m_nBaseGfxH * src.m_nCellScale;
  DDSpriteSuspend();
  // Covers the frame even when the caller asks for less, so nothing of a previous frame remains
  // around or behind it.
  DDBoxFill(work, 0, 0, std::max(W, clearW), std::max(H, clearH), 0);
  if (src.m_bColour) {
    DDBLTPARAM param{src.m_dwColour, static_cast<uint32_t>(src.m_nColourMode)};
    // The colour operation travels in the extra parameter, which BltCore has no place for.
    DDBltCoreEx(work, 0, 0, W, H, surf, src.m_nSrcX, src.m_nSrcY, srcW, srcH, 1, &param);
  } else {
    g_Blits.BltCore(work, 0, 0, W, H, surf, src.m_nSrcX, src.m_nSrcY, srcW, srcH, 1);
  }
  DDSpriteResume();
  return work;
}
