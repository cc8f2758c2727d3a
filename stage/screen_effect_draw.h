// The screen effect drawn over the finished frame: the frame is copied to a
// work surface and drawn back onto the back buffer moved, shaken, split,
// waved, blinked, turned, cut to a circle, zoomed, lensed or mosaicked.
#pragma once

#include <functional>

class cScreenEffect;

// Work surfaces of the table: W1 (move, shakes, splits, waves, circle), W2
// (rotation, lens, mosaic) and the zoom's.
inline constexpr int kScreenFxWork1 = 66;
inline constexpr int kScreenFxWork2 = 67;
inline constexpr int kScreenFxZoomWork = 70;
// Uncovered parts of the screen.
inline constexpr int kScreenFxFill = 16;

// The lens radius is this factor times the largest distance from its centre
// to a screen edge.
inline constexpr double kLensRadiusFactor = 1.4142135623730951;

// What a kind needs from the stage.
struct cScreenFxFrame {
  int centreX = 320, centreY = 240;     // hero 0's centre on the screen
  std::function<void()> drawBackgrounds;  // both layers (the blink)
};

// Draws the effect's kind with its current values and, unless hold, advances
// it; 1 when it has finished. Kind 0 never finishes.
int DrawScreenEffectKind(cScreenEffect& fx, int hold, const cScreenFxFrame& frame);
