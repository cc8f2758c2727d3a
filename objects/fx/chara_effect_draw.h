// Drawing a character through its character effect: one routine per effect
// kind, each drawing the character's frame with one of the effect blits at the
// value the effect has reached, then stepping the effect.
#pragma once

#include <cstdint>

#include "graphics/dd_blit.h"
#include "graphics/dd_draw_helpers.h"
#include "graphics/dd_palette.h"
#include "graphics/dd_alpha.h"
#include "graphics/dd_circle.h"
#include "graphics/dd_rotate.h"
#include "graphics/dd_tint.h"

struct DDSURFACEDATA;
class cChara;
struct cGraphicSrc;

inline constexpr int kCharaEffectKinds = 17;

// The routine of a kind: target, character, graphic record, no-step flag (the
// effect keeps its value and never ends) and draw flag (0 steps without
// drawing). 1 when the effect has ended.
using CharaEffectDrawFn = int (*)(DDSURFACEDATA* target, cChara& chara, const cGraphicSrc& src, int noStep,
                                  int draw);
extern const CharaEffectDrawFn CharaEffectDrawTable[kCharaEffectKinds];

// Draws the frame at (0, 0) of the character-effect work surface, at the
// displayed size (W x H) from the cell size, from the normal (alt 0) or
// alternative (alt 1) image, with the record's colour operation; the sprite
// batch is suspended meanwhile. The work surface is cleared first over the
// frame and at least clearW x clearH. The work surface, or null when there is none.
DDSURFACEDATA* DrawCharaToWork(const cChara& c, const cGraphicSrc& src, int alt, int clearW = 0, int clearH = 0);

// The blits the routines draw with. Tests swap in recorders.
struct cFxBlits {
  decltype(&DDBlt) Blt;
  decltype(&DDBltCore) BltCore;
  decltype(&DDQuarterBlt) QuarterBlt;
  decltype(&DDStripeBlt) StripeBlt;
  decltype(&DDWaveBlt) WaveBlt;
  decltype(&DDRotateBlt) RotateBlt;
  decltype(&DDTurnBlt) TurnBlt;
  decltype(&DDCircleBlt) CircleBlt;
  decltype(&DDLens) Lens;
  decltype(&DDBltTint) BltTint;
  decltype(&DDBltHalf) BltHalf;
  decltype(&DDMosaic) Mosaic;
  decltype(&DDBlur) Blur;
  // The kind-0 drawing (DrawCharaPlain).
  void (*Plain)(const cChara&, DDSURFACEDATA*, const cGraphicSrc&);
};
// The blits in use (the real ones unless a test replaced them).
cFxBlits& FxBlits();
// The real blits.
cFxBlits RealFxBlits();

// The player behind g_pCharaEffectPlayer; installed with the object services.
void InstallCharaEffectPlayer();
