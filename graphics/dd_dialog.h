// Message boxes over the running display (dialog mode) and the small bitmap-font
// text writer of the frame-rate overlay.
#pragma once

#include "graphics/dd_context.h"

// 1 on success or when nothing needs doing (a window), 0 on failure.
int DDSetDialogMode(int bOn);
// 1 when the box was shown, 0 when dialog mode cannot be entered.
int DDMesBox(const char* lpText, const char* lpCaption, unsigned uType);

// Single-byte text from a glyph sheet of 16 columns of nCellWidth x nCellHeight:
// half-width katakana 0xA6-0xBF in rows 0-1, ASCII 0x20-0x7F in rows 2-7,
// half-width katakana 0xC0-0xDD in rows 8-9. Wraps at the screen width.
void DDDrawBmpText(DDSURFACEDATA* lpDstSD, int nX, int nY, int nCellWidth, int nCellHeight, DDSURFACEDATA* lpFontSD,
                   const char* lpText);
// printf-style, at most 255 characters.
void DDDrawBmpTextF(DDSURFACEDATA* lpDstSD, int nX, int nY, int nCellWidth, int nCellHeight,
                    DDSURFACEDATA* lpFontSD, const char* lpFormat, ...) __attribute__((format(printf, 7, 8)));
