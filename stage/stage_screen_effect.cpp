/*
 * Draws the stage's running screen effect over the finished frame in BackBuffer. DrawScreenEffect
 * supplies the hero's position and a background callback, and DrawScreenEffectKind picks the
 * function for the kind. Apart from blinking, each kind copies the frame to a work surface and
 * blits it back changed. The picture is made from the effect's current values, which then move on
 * unless hold is set. A non-zero result of that step travels back up and ends the effect.
 */
#include <algorithm>
#include <cmath>

#include "graphics/dd_blit.h"
#include "graphics/dd_circle.h"
#include "graphics/dd_context.h"
#include "graphics/dd_draw_helpers.h"
#include "graphics/dd_present.h"
#include "graphics/dd_rotate.h"
#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "objects/chara/chara.h"
#include "objects/fx/screen_effect.h"
#include "stage/screen_effect_draw.h"
#include "stage/stage.h"

namespace {

constexpr int kW = 640, kH = 480;
constexpr uint32_t kTransformAlphaOp = 1;

// These are the values m_nKind holds, so their order is fixed: kMove is 1 and kMosaic is 13.
enum : int {
  kNone, kMove, kShakeX, kShakeY, kSplitX, kSplitY, kWaveX, kWaveY, kBlink, kRotate, kCircle, kZoom, kLens, kMosaic
};

DDSURFACEDATA* Work(int entry) { return &g_Surfaces[entry]; }

// The finished frame onto a work surface, the screen left in colour 16.
DDSURFACEDATA* TakeFrame(int entry, bool fill = true) {
  DDSURFACEDATA* w = Work(entry);
  // The copy has to come before the fill, which would wipe the frame. Callers pass fill as false
  // where the blit back covers the whole screen or where they fill the bared strip themselves.
  DDBlt(w, 0, 0, kW, kH, &BackBuffer, 0, 0, 0);
  if (fill) DDFillSurface(&BackBuffer, kScreenFxFill);
  return w;
}

// The transformed blit between the alpha operation and its reset.
template <typename F>
void Transformed(F&& blit) {
  DDSetAlphaOp(kTransformAlphaOp);
  blit();
  DDResetAlphaOp();
}

// t / D of the kinds that run on the time; a D of 0 stands at the end.
double TimeShare(const cScreenEffect& fx) {
  const int d = fx.m_nParam[0];
  return d > 0 ? fx.m_dValue / d : 1.0;
}

// Kinds that run on the time step from 0 to D, the others from P1 to P2.
int Advance(cScreenEffect& fx, int hold) {
  // A held effect keeps its value and reports 0, so it cannot end while it is held.
  if (hold) return 0;
  if (cScreenEffect::KindCountsTime(fx.m_nKind)) return fx.Step(0, fx.m_nParam[0], fx.m_dStep);
  return fx.Step(fx.m_nStart, fx.m_nEnd, fx.m_dStep);
}

// The top-left corner runs from (P1, P2) to (P3, P4). With P1 = 0, P3 = 640, D = 60 and a value of
// 15, the share is 0.25 and x is 160.
int Move(cScreenEffect& fx, int hold) {
  const int* p = fx.m_nParam;
  const double share = TimeShare(fx);
  const int x = static_cast<int>(p[1] + (p[3] - p[1]) * share);
  const int y = static_cast<int>(p[2] + (p[4] - p[2]) * share);
  DDSURFACEDATA* w = TakeFrame(kScreenFxWork1);
  Transformed([&] { DDBlt(&BackBuffer, x, y, kW, kH, w, 0, 0, 0); });
  return Advance(fx, hold);
}

// The offset swings between +P1 and -P1, P2 times over the duration.
void Swing(cScreenEffect& fx) {
  const int amplitude = fx.m_nParam[1], d = fx.m_nParam[0];
  // One full swing covers 4 * P1 pixels, and P2 swings are spread over 6 * D calls. With P1 = 10,
  // P2 = 3 and D = 20 the step is 120 / 120 = 1 pixel a call.
  const double step = d > 0 ? 4.0 * fx.m_nParam[2] * amplitude / (6.0 * d) : 0.0;
  if (fx.m_nPhase == 0) {
    fx.m_dShake += step;
    if (fx.m_dShake >= amplitude) fx.m_dShake = amplitude, fx.m_nPhase = 1;
  } else {
    fx.m_dShake -= step;
    if (fx.m_dShake <= -amplitude) fx.m_dShake = -amplitude, fx.m_nPhase = 0;
  }
}

int Shake(cScreenEffect& fx, int hold, bool vertical) {
  const int offset = static_cast<int>(fx.m_dShake);
  DDSURFACEDATA* w = TakeFrame(kScreenFxWork1, vertical);
  if (!vertical) {
    // An offset of 5 bares columns 0 to 4; the box also takes column 5, where the shifted picture
    // begins. An offset of -5 fills columns 635 to 639.
    if (offset > 0) DDBoxFill(&BackBuffer, 0, 0, offset + 1, kH, kScreenFxFill);
    if (offset < 0) DDBoxFill(&BackBuffer, kW + offset, 0, -offset, kH, kScreenFxFill);
  }
  Transformed([&] { DDBlt(&BackBuffer, vertical ? 0 : offset, vertical ? offset : 0, kW, kH, w, 0, 0, 0); });
  if (!hold) Swing(fx);
  return Advance(fx, hold);
}

int Split(cScreenEffect& fx, int hold, bool vertical) {
  const int bands = std::max(2, fx.m_nParam[3]);
  const int length = vertical ? kW : kH;
  // Rounded up so that the bands reach the far edge: 640 in 3 bands gives 214 each, while 213
  // would leave one column over. The minimum of 2 bands also keeps the divisor above zero.
  const int band = (length + bands - 1) / bands;
  DDSURFACEDATA* w = TakeFrame(kScreenFxWork1);
  const int offset = static_cast<int>(fx.m_dValue);
  Transformed([&] { DDStripeBlt(&BackBuffer, 0, 0, kW, kH, band, offset, w, 0, 0, 0, vertical ? 1 : 0); });
  return Advance(fx, hold);
}

int Wave(cScreenEffect& fx, int hold, bool vertical) {
  DDSURFACEDATA* w = TakeFrame(kScreenFxWork1);
  Transformed([&] {
    DDWaveBlt(&BackBuffer, 0, 0, kW, kH, fx.m_nParam[3], fx.m_dValue, fx.m_nPosX, fx.m_nParam[4], w, 0, 0, 0,
              vertical ? 1 : 0);
  });
  // Runs from 0 to 359 and wraps, one step for each call that is not held, independently of the
  // effect's own value.
  if (!hold && ++fx.m_nPosX >= 360) fx.m_nPosX = 0;
  return Advance(fx, hold);
}

// Works on BackBuffer directly: in phase 0 the callback draws over the finished frame, in phase 1
// the frame stays as it is. With P1 = 5 the phase flips on every fifth call that is not held.
int Blink(cScreenEffect& fx, int hold, const cScreenFxFrame& frame) {
  if (fx.m_nPhase == 0 && frame.drawBackgrounds) frame.drawBackgrounds();
  if (!hold && ++fx.m_nCounter >= fx.m_nParam[1]) {
    fx.m_nCounter = 0;
    fx.m_nPhase ^= 1;
  }
  return Advance(fx, hold);
}

int Rotate(cScreenEffect& fx, int hold) {
  DDSURFACEDATA* w = TakeFrame(kScreenFxWork2);
  Transformed([&] {
    DDRotateBlt(&BackBuffer, kW / 2, kH / 2, kW, kH, kW / 2, kH / 2, static_cast<int>(fx.m_dValue), w, 0, 0, 0);
  });
  return Advance(fx, hold);
}

int Circle(cScreenEffect& fx, int hold, const cScreenFxFrame& f) {
  // Each half size reaches from the centre to the farther edge, so the area covers the whole
  // screen: a centre x of 100 gives 540.
  const int halfW = std::max(f.centreX, kW - f.centreX), halfH = std::max(f.centreY, kH - f.centreY);
  DDSURFACEDATA* w = TakeFrame(kScreenFxWork1);
  Transformed([&] {
    DDCircleBlt(&BackBuffer, f.centreX, f.centreY, halfW, halfH, static_cast<int>(fx.m_dValue), fx.m_nParam[3], w,
                f.centreX, f.centreY, 0);
  });
  return Advance(fx, hold);
}

int Zoom(cScreenEffect& fx, int hold, const cScreenFxFrame& f) {
  // The factor is 1 / 640, so a value of 640 shows the frame at its own size and 1280 doubles it.
  const double scale = 0.0015625 * fx.m_dValue;
  DDSURFACEDATA* w = TakeFrame(kScreenFxZoomWork, scale < 1.0);
  if (scale >= 1.0) {
    const int sw = static_cast<int>(kW / scale), sh = static_cast<int>(kH / scale);
    // The cut-out follows the centre but stays inside the frame. At scale 2 it is 320 wide, so a
    // centre x of 100 gives -60, clamped to 0. A scale of at least 1 keeps the upper bounds from
    // going negative.
    const int sx = std::clamp(f.centreX - sw / 2, 0, kW - sw), sy = std::clamp(f.centreY - sh / 2, 0, kH - sh);
    Transformed([&] { DDBltCore(&BackBuffer, 0, 0, kW, kH, w, sx, sy, sw, sh, 0); });
  } else if (scale > 0.0) {
    const int dw = static_cast<int>(kW * scale), dh = static_cast<int>(kH * scale);
    // A very small scale truncates a side to 0; nothing is blitted then and the screen keeps the
    // fill colour.
    if (dw > 0 && dh > 0)
      Transformed([&] { DDBltCore(&BackBuffer, (kW - dw) / 2, (kH - dh) / 2, dw, dh, w, 0, 0, kW, kH, 0); });
  }
  return Advance(fx, hold);
}

int Lens(cScreenEffect& fx, int hold, const cScreenFxFrame& f) {
  const int cx = f.centreX + fx.m_nParam[3], cy = f.centreY + fx.m_nParam[4];
  const int far = std::max({std::abs(cx), std::abs(kW - cx), std::abs(cy), std::abs(kH - cy)});
  const int r = static_cast<int>(kLensRadiusFactor * far);
  const int side = (DDSet.nBpp == 16 ? 4 : 2) * r;
  // Cleared before TakeFrame, since the box overlaps the area the frame is copied to and would
  // wipe it afterwards.
  DDBoxFill(Work(kScreenFxWork2), cx - side / 2, cy - side / 2, side, side, 0);
  DDSURFACEDATA* w = TakeFrame(kScreenFxWork2);
  Transformed([&] { DDLens(&BackBuffer, cx, cy, r, static_cast<int>(fx.m_dValue), w, cx, cy, 0, 0, nullptr); });
  return Advance(fx, hold);
}

int Mosaic(cScreenEffect& fx, int hold) {
  DDSURFACEDATA* w = TakeFrame(kScreenFxWork2);
  // A value below 1 would truncate to a cell of 0.
  const int cell = std::max(1, static_cast<int>(fx.m_dValue));
  Transformed([&] { DDMosaic(&BackBuffer, 0, 0, kW, kH, cell, w, 0, 0, 0, nullptr); });
  return Advance(fx, hold);
}

}  // namespace

int DrawScreenEffectKind(cScreenEffect& fx, int hold, const cScreenFxFrame& frame) {
  switch (fx.m_nKind) {
    case kMove: return Move(fx, hold);
    case kShakeX: return Shake(fx, hold, false);
    case kShakeY: return Shake(fx, hold, true);
    case kSplitX: return Split(fx, hold, false);
    case kSplitY: return Split(fx, hold, true);
    case kWaveX: return Wave(fx, hold, false);
    case kWaveY: return Wave(fx, hold, true);
    case kBlink: return Blink(fx, hold, frame);
    case kRotate: return Rotate(fx, hold);
    case kCircle: return Circle(fx, hold, frame);
    case kZoom: return Zoom(fx, hold, frame);
    case kLens: return Lens(fx, hold, frame);
    case kMosaic: return Mosaic(fx, hold);
    default:
      if (lpDTCon && lpDTCon->bVirBackBuffer) DDSetVirtualBackBuffer(0);
      return 0;
  }
}

void cStage::DrawScreenEffect(int hold) {
  if (m_ScreenEffect.m_nIndex == 0) return;
  cScreenFxFrame frame;
  if (cChara* hero = Hero()) {
    frame.centreX = hero->ScreenCentreX();
    frame.centreY = hero->ScreenCentreY();
  }
  frame.drawBackgrounds = [this] {
    DrawBackgrounds(0);
    DrawBackgrounds(1);
  };
  // Zero means the effect goes on. Otherwise the index goes to 0, which makes later calls return
  // at once.
  if (!DrawScreenEffectKind(m_ScreenEffect, hold, frame)) return;
  m_ScreenEffect.m_nIndex = 0;
  DDSetVirtualBackBuffer(0);
}
