#include "graphics/dd_dialog.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/log.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_sprite.h"
#include "graphics/dd_window.h"
#include "platform/video/message_box.h"

namespace {

// The cursor is counted as ShowCursor counts it: shown once on, hidden while the
// count is not negative.
int g_cursorCount = -1;

void ShowCursor(bool show) {
  g_cursorCount += show ? 1 : -1;
  if (GetDDWindowHooks().ShowCursor) GetDDWindowHooks().ShowCursor(g_cursorCount >= 0);
}

}  // namespace

int DDSetDialogMode(int bOn) {
  if (DDSet.nWindowMode != 0) return 1;
  if (bOn) {
    // The software display shows boxes in its own window: closing the scene is all
    // Direct3D needs, and DirectDraw has no GDI surface to flip to.
    if (lpDTCon) DDEndScene();
    ShowCursor(true);
  } else {
    while (g_cursorCount >= 0) ShowCursor(false);
  }
  return 1;
}

int DDMesBox(const char* lpText, const char* lpCaption, unsigned uType) {
  if (!DDSetDialogMode(1)) {
    WriteLogF("DDMesBox 失敗! %s, %s", lpText, lpCaption);
    return 0;
  }
  plat::ShowMessageBox(lpText, lpCaption, int(uType));
  DDSetDialogMode(0);
  return 1;
}

void DDDrawBmpText(DDSURFACEDATA* lpDstSD, int nX, int nY, int nCellWidth, int nCellHeight, DDSURFACEDATA* lpFontSD,
                   const char* lpText) {
  if (!lpText) return;
  DDSpriteBegin(0);
  int offset = 0, y = nY;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(lpText); *p; ++p) {
    const unsigned c = *p;
    if (c == '\n') {
      offset = 0;
      y += nCellHeight;
      continue;
    }
    int row = int(c >> 4);
    if (c >= 0xA6 && c <= 0xBF) row -= 10;
    else if (c >= 0xC0 && c <= 0xDD) row -= 4;
    DDBlt(lpDstSD, nX + offset, y, nCellWidth, nCellHeight, lpFontSD, int(c & 15) * nCellWidth, row * nCellHeight, 1);
    offset += nCellWidth;
    if (offset >= DDSet.nWidth) {
      offset = 0;
      y += nCellHeight;
    }
  }
  DDSpriteEnd();
}

void DDDrawBmpTextF(DDSURFACEDATA* lpDstSD, int nX, int nY, int nCellWidth, int nCellHeight,
                    DDSURFACEDATA* lpFontSD, const char* lpFormat, ...) {
  char buffer[256];
  va_list args;
  va_start(args, lpFormat);
  std::vsnprintf(buffer, sizeof buffer, lpFormat, args);
  va_end(args);
  DDDrawBmpText(lpDstSD, nX, nY, nCellWidth, nCellHeight, lpFontSD, buffer);
}
