// The screen colour: a colour laid over the whole frame (Direct3D) or the
// palette faded toward it (8 bits), growing, returning or blinking over its
// duration.
#include <algorithm>

#include "database/flow_cmd.h"
#include "graphics/dd_alpha.h"
#include "graphics/dd_fade.h"
#include "graphics/dd_palette.h"
#include "stage/stage.h"

namespace {
constexpr int kFramesPerTenth = 6;
int Param(const cFlowCmd& cmd, int i) { return cmd.m_vParam.At(i); }
bool PaletteMode() { return !DDSet.bD3D && DDSet.nBpp == 8; }
}  // namespace

void cStage::SetScreenColor(const cFlowCmd& cmd) {
  cScreenColor& s = m_ScreenColor;
  const int ret = Param(cmd, 4);
  // A return needs a colour to return from.
  if (ret && (DDSet.bD3D ? !s.m_bActive : !s.m_bSet)) return;
  std::copy(std::begin(s.m_acColour), std::end(s.m_acColour), s.m_acPrevColour);
  s.m_nPrevLevel = s.m_nLevel;
  s.m_nPrevOverlay = s.m_nOverlay;
  for (int i = 0; i < 3; ++i) s.m_acColour[i] = static_cast<uint8_t>(Param(cmd, i));
  s.m_nLevel = Param(cmd, 3);
  s.m_bReturn = ret;
  s.m_nDuration = Param(cmd, 5) * kFramesPerTenth;
  s.m_bBlink = Param(cmd, 6);
  s.m_nRepeats = Param(cmd, 7);
  s.m_bActive = 1;
  s.m_nFrame = 0;
  s.m_nRepeatsDone = 0;
  if (!ret) {
    s.m_nOverlay = 0;
    s.m_bSet = 1;
  } else {
    std::copy(std::begin(s.m_acPrevColour), std::end(s.m_acPrevColour), s.m_acColour);
    s.m_nLevel = s.m_nPrevLevel;
    s.m_nOverlay = s.m_nPrevOverlay;
  }
}

int StepScreenColor(cStage::cScreenColor& s, int hold) {
  if (!s.m_bActive) return -1;
  const int d = s.m_nDuration;
  const double e = d > 0 ? static_cast<double>(s.m_nFrame) / d * s.m_nLevel * 2.55 : s.m_nLevel * 2.55;
  int value;
  bool count = !hold;
  if (s.m_bBlink) {
    value = static_cast<int>(255 - e);
    if (s.m_nFrame >= d) {
      // The blink's last frame shows 255, which the restarted count's first
      // frame would repeat: the count goes on from there, so that each blink
      // takes its duration.
      value = 255;
      s.m_nFrame = 0;
      if (++s.m_nRepeatsDone >= s.m_nRepeats) s.m_bActive = 0;
    }
  } else if (s.m_bReturn) {
    value = d > 0 ? static_cast<int>(static_cast<double>(s.m_nFrame) / d * (255 - s.m_nPrevOverlay) + s.m_nPrevOverlay)
                  : 255;
    if (s.m_nFrame >= d) s.m_bActive = 0;
  } else {
    value = static_cast<int>(255 - e);
    if (s.m_nFrame >= d) {
      count = false;
      if (s.m_nLevel == 0) s.m_bActive = 0;
    }
  }
  value = std::clamp(value, 0, 255);
  s.m_nOverlay = value;
  if (count) ++s.m_nFrame;
  return value;
}

void cStage::DrawScreenColor(int hold) {
  cScreenColor& s = m_ScreenColor;
  if (!s.m_bActive) return;
  // A return runs in the colour it returns from (taken back when it started).
  const uint8_t* c = s.m_acColour;
  const int value = StepScreenColor(s, hold);
  if (value < 0) return;
  if (DDSet.bD3D) {
    if (value < 255) DDChangeColor(&BackBuffer, 0, 0, kViewWidth, kViewHeight, value, c[0], c[1], c[2]);
  } else if (PaletteMode()) {
    DDTintPalette(DisplayPalette, 0, 255, value, c[0], c[1], c[2], BasePalette);
    if (lpDDPalette)
      for (int i = 0; i < 256; ++i) lpDDPalette->entries[i] = DisplayPalette[i];
  }
}
