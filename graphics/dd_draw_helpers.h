// Composite drawing routines on the blit and fill primitives: framed rectangles,
// numbers from a digit strip, sine-wave distortion, stripes, the card turn, the
// four-quadrant split, and the per-pixel blur and mosaic of the effects.
// Colours are palette indexes; blit mode 1 is transparent, 0 a plain copy.
#pragma once

#include "graphics/dd_context.h"

// Optional colour effect of blur and mosaic: only kind 7 changes the result (the
// colour 0x00RRGGBB is added to every written pixel, clamped per channel).
struct DDCOLOREFFECT {
  uint32_t dwColor;
  int32_t nKind;
};

void DDFrameRect(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, int nThickness, uint32_t dwPalNum);
void DDBltFramed(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD,
                 int nFrame, uint32_t dwPalNum);
// A value below 0 is drawn as 0.
void DDDrawNumber(DDSURFACEDATA* lpDstSD, int nX, int nY, int nDigitWidth, int nDigitHeight, DDSURFACEDATA* lpStripSD,
                  int nStripX, int nStripY, int nMode, int nValue, int nMinDigits, int bCentre);
// Band k (1, 2, ...) moves by trunc(A sin((d + k 360 e / L) c degrees) + 0.5), where
// k 360 e / L is a floating-point division and L the length cut into bands.
void DDWaveBlt(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, int nWaves, double dAmplitude,
               int nPhase, int nBand, DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nMode, int nDirection);
void DDStripeBlt(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, int nBand, int nOffset,
                 DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nMode, int nDirection);
void DDTurnBlt(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpFrontSD, int nFrontX,
               int nFrontY, DDSURFACEDATA* lpBackSD, int nBackX, int nBackY, int nSrcWidth, int nSrcHeight, int nMode,
               int nProgress, int nDirection);
void DDQuarterBlt(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
                  int nSrcY, int nDistance, int nMode);
bool DDBlur(DDSURFACEDATA* lpDstSD, int nDstX, int nDstY, int nWidth, int nHeight, int nRadiusX, int nRadiusY,
            DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nMode, const DDCOLOREFFECT* lpEffect);
bool DDMosaic(DDSURFACEDATA* lpDstSD, int nDstX, int nDstY, int nWidth, int nHeight, int nBlock,
              DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nMode, const DDCOLOREFFECT* lpEffect);
