// Blits, fills, clipping, scenes and render targets, pixels and circles.
#pragma once

#include "graphics/dd_context.h"

// Draw-parameter record of DDBltEx.
struct DDBLTPARAM {
  // DDLens reads this as 0xRRGGBB and adds it per channel, capped at the channel's maximum; for
  // 16-bit pixels each part is first scaled, so 255 becomes the channel's maximum.
  uint32_t dwColor;
  // DDLens applies dwColor only when this equals D3DTOP_ADD.
  uint32_t nColorOp;
};

void DDBlt(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
           int nSrcY, int nMode);
bool DDBltCore(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
               int nSrcY, int nSrcWidth, int nSrcHeight, int nMode);
void DDBltEx(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
             int nSrcY, int nMode, const DDBLTPARAM* lpParam);
bool DDBltCoreEx(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD,
                 int nSrcX, int nSrcY, int nSrcWidth, int nSrcHeight, int nMode, const DDBLTPARAM* lpParam);

void DDSetDrawColor(uint32_t dwColor);
void DDResetDrawColor();
void DDSetColorOp(uint32_t nOp);
void DDResetColorOp();
void DDSetAlphaOp(uint32_t nOp);
void DDResetAlphaOp();

bool DDBeginScene();
void DDEndScene();
bool DDSetRenderTarget(void* lpUnused, DDSURFACEDATA* lpSD);
// Makes the default render target current again.
void DDSetDefaultRenderTarget();

// Rewrites both rectangles in place, even when it returns false because nothing is left to draw.
// Stretched cuts are proportional: source x -10, width 40 onto width 80 moves the destination
// right by 20 and leaves widths 30 and 60. With lpDTCon set, a stretched blit is not cut to the
// destination's bounds.
bool DDClipBlt(DDSURFACEDATA* lpDstSD, int* lpX, int* lpY, int* lpWidth, int* lpHeight, DDSURFACEDATA* lpSrcSD,
               int* lpSrcX, int* lpSrcY, int* lpSrcWidth, int* lpSrcHeight);
// Flips the rectangle within its mirror cell, leaving a negative size that runs back from the
// position: cell 32, x 40, width 8 gives x 56, width -8.
void DDMirrorSourceRect(DDSURFACEDATA* lpSrcSD, int* lpSrcX, int* lpSrcY, int* lpSrcWidth, int* lpSrcHeight);

void DDBoxFill(DDSURFACEDATA* lpSD, int nX, int nY, int nWidth, int nHeight, uint32_t dwPalNum);
void DDFillSurface(DDSURFACEDATA* lpSD, uint32_t dwPalNum);
void DDBoxFillRGB(DDSURFACEDATA* lpSD, int nX, int nY, int nWidth, int nHeight, uint32_t dwARGB);
void DDFillSurfaceRGB(DDSURFACEDATA* lpSD, uint32_t dwARGB);
void DDQuadBatchRelease();
void DDQuadBatchDraw();
void DDPutPixel(DDSURFACEDATA* lpSD, int nX, int nY, uint32_t dwPalNum);
void DDCircle(DDSURFACEDATA* lpSD, int nCenterX, int nCenterY, int nRadius, uint32_t dwPalNum);
