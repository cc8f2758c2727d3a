/*
 * Composes larger drawings from plain blits and box fills: the routines compute rectangles and
 * leave the pixels to the primitives. The wave, stripe and quarter routines put their blits
 * between DDSpriteBegin and DDSpriteEnd, and their early returns come before the begin, so the
 * pair stays balanced. Nothing is kept between calls; movement comes from the phase, offset,
 * progress or distance that the caller changes.
 */
#include "graphics/dd_draw_helpers.h"

#include <cmath>

#include "graphics/dd_blit.h"
#include "graphics/dd_sprite.h"

void DDFrameRect(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, int nThickness, uint32_t dwPalNum) {
  // Starts an empty batch, so under Direct3D the four bars on a render target are queued and drawn
  // together by DDQuadBatchDraw. Starting it drops whatever was queued before.
  if (lpDTCon) DDQuadBatchRelease();
  const int t = nThickness;
  DDBoxFill(lpDstSD, nX, nY, nWidth, t, dwPalNum);
  DDBoxFill(lpDstSD, nX, nY + nHeight - t, nWidth, t, dwPalNum);
  DDBoxFill(lpDstSD, nX, nY, t, nHeight, dwPalNum);
  DDBoxFill(lpDstSD, nX + nWidth - t, nY, t, nHeight, dwPalNum);
  if (lpDTCon) DDQuadBatchDraw();
}

void DDBltFramed(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD,
                 int nFrame, uint32_t dwPalNum) {
  DDBlt(lpDstSD, nX, nY, nWidth, nHeight, lpSrcSD, 0, 0, 1);
  // The frame grows outward, so it covers none of the picture: a picture at x 100, 50 wide, with
  // nFrame 3 gets a frame from 97 to 153 whose inner edges are 100 and 150.
  DDFrameRect(lpDstSD, nX - nFrame, nY - nFrame, nWidth + 2 * nFrame, nHeight + 2 * nFrame, nFrame, dwPalNum);
}

void DDDrawNumber(DDSURFACEDATA* lpDstSD, int nX, int nY, int nDigitWidth, int nDigitHeight, DDSURFACEDATA* lpStripSD,
                  int nStripX, int nStripY, int nMode, int nValue, int nMinDigits, int bCentre) {
  if (nValue < 0) nValue = 0;
  char digits[16];
  int k = 0;
  // Digits come out lowest first. The body runs once even for 0, which therefore draws one digit,
  // and an int's ten digits fit the array.
  do {
    digits[k++] = char(nValue % 10);
    nValue /= 10;
  } while (nValue > 0);
  // Missing digits become blank space, not zeros: 42 with nMinDigits 5 and digits 8 wide starts 24
  // pixels to the right, or 12 when centred.
  int pad = 0;
  if (k < nMinDigits) {
    pad = nDigitWidth * (nMinDigits - k);
    if (bCentre) pad /= 2;
  }
  for (int i = 0; i < k; ++i) {
    const int digit = digits[k - 1 - i];
    DDBlt(lpDstSD, nX + pad + i * nDigitWidth, nY, nDigitWidth, nDigitHeight, lpStripSD,
          nStripX + nDigitWidth * digit, nStripY, nMode);
  }
}

void DDWaveBlt(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, int nWaves, double dAmplitude,
               int nPhase, int nBand, DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nMode, int nDirection) {
  if (nBand <= 0 || nWidth <= 0 || nHeight <= 0) return;
  const int length = nDirection ? nWidth : nHeight;
  constexpr double kRadian = 3.14159265358979323846 / 180.0;
  DDSpriteBegin(0);
  for (int offset = 0, k = 1; offset < length; offset += nBand, ++k) {
    // The last band takes what is left: a length of 100 in bands of 30 gives 30, 30, 30 and 10.
    const int size = nBand < length - offset ? nBand : length - offset;
    // With length 120, bands of 30, one wave, phase 0 and amplitude 10, the angles are 90, 180,
    // 270 and 360 and the shifts 10, 0, -9 and 0. The cast truncates toward zero, hence -9. The
    // phase is multiplied by nWaves too, so more waves also travel faster.
    const double angle = (double(nPhase) + double(k) * 360.0 * double(nBand) / double(length)) * double(nWaves);
    const int shift = int(dAmplitude * std::sin(angle * kRadian) + 0.5);
    if (nDirection)
      DDBlt(lpDstSD, nX + offset, nY + shift, size, nHeight, lpSrcSD, nSrcX + offset, nSrcY, nMode);
    else
      DDBlt(lpDstSD, nX + shift, nY + offset, nWidth, size, lpSrcSD, nSrcX, nSrcY + offset, nMode);
  }
  DDSpriteEnd();
}

void DDStripeBlt(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, int nBand, int nOffset,
                 DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nMode, int nDirection) {
  if (nBand == 0) {
    DDBlt(lpDstSD, nX, nY, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, nMode);
    return;
  }
  if (nBand < 0) return;
  DDSpriteBegin(0);
  // Counts whole bands only: a height of 100 in bands of 30 gives 3 bands covering 90 rows.
  const int bands = (nDirection ? nWidth : nHeight) / nBand;
  for (int j = 0; j < bands; ++j) {
    const int shift = (j & 1) ? -nOffset : nOffset;
    const int at = j * nBand;
    if (nDirection)
      DDBlt(lpDstSD, nX + at, nY + shift, nBand, nHeight, lpSrcSD, nSrcX + at, nSrcY, nMode);
    else
      DDBlt(lpDstSD, nX + shift, nY + at, nWidth, nBand, lpSrcSD, nSrcX, nSrcY + at, nMode);
  }
  DDSpriteEnd();
}

void DDTurnBlt(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpFrontSD, int nFrontX,
               int nFrontY, DDSURFACEDATA* lpBackSD, int nBackX, int nBackY, int nSrcWidth, int nSrcHeight, int nMode,
               int nProgress, int nDirection) {
  if (nDirection != 0 && nDirection != 1) return;
  const int side = nDirection == 0 ? nWidth : nHeight;
  const int u = side / 2;
  // A side below 2 pixels has no half to turn on.
  if (u < 1 || nProgress < 0) return;
  const int r = nProgress;
  // v is the inset on both edges; it rises to u - 1, then falls back to 0. With side 40, progress
  // 0 to 19 narrows the front from 40 to 2 pixels, 20 to 39 widens the back again, and 80 steps
  // make a full turn. The inset never reaches u, so the drawn side stays at least 2.
  const int v = (r / u) % 2 == 0 ? r % u : u - (r % u) - 1;
  // The picture changes where the card is thinnest: with side 40 the back shows from progress 20
  // to 59.
  const bool back = ((r + u) / side) % 2 == 1;
  DDSURFACEDATA* src = back ? lpBackSD : lpFrontSD;
  const int sx = back ? nBackX : nFrontX, sy = back ? nBackY : nFrontY;
  if (nDirection == 0)
    DDBltCore(lpDstSD, nX + v, nY, nWidth - 2 * v, nHeight, src, sx, sy, nSrcWidth, nSrcHeight, nMode);
  else
    DDBltCore(lpDstSD, nX, nY + v, nWidth, nHeight - 2 * v, src, sx, sy, nSrcWidth, nSrcHeight, nMode);
}

void DDQuarterBlt(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
                  int nSrcY, int nDistance, int nMode) {
  const int hw = nWidth / 2, hh = nHeight / 2, g = nDistance;
  // The right and bottom quadrants take what is left of an odd size.
  const int rw = nWidth - hw, bh = nHeight - hh;
  DDSpriteBegin(0);
  // Each quadrant moves g outward on both axes, leaving a gap of 2g between them; at distance 0
  // they join into the whole picture.
  DDBlt(lpDstSD, nX - g, nY - g, hw, hh, lpSrcSD, nSrcX, nSrcY, nMode);
  DDBlt(lpDstSD, nX + hw + g, nY - g, rw, hh, lpSrcSD, nSrcX + hw, nSrcY, nMode);
  DDBlt(lpDstSD, nX - g, nY + hh + g, hw, bh, lpSrcSD, nSrcX, nSrcY + hh, nMode);
  DDBlt(lpDstSD, nX + hw + g, nY + hh + g, rw, bh, lpSrcSD, nSrcX + hw, nSrcY + hh, nMode);
  DDSpriteEnd();
}
