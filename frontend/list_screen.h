// What the full-screen list scenes (free play, options) share: one 640 x 480
// work surface framed with the large font's text box and headed by a title
// entry's caption, the scroll bar beside the rows, the screen copied to the
// back buffer, and the small cursor.
#pragma once

#include <functional>
#include <string>

#include "graphics/dd_context.h"

// The row a file list opens on: the remembered row when it still names the
// remembered file; otherwise 0, and the remembered choice is forgotten (a
// negative row from a damaged file counts as none). List has Count() and
// At(i).m_strName.
template <class List>
int OpenOnRememberedRow(const List& list, int& lastRow, std::string& lastFile);

// Font 1's fixed character width, given back after proportional rows.
inline constexpr int kListFontAdvance = 16;

// Releases the work surfaces and adds the screen; false (quit flag set, close
// asked) when it cannot be made.
bool AddListScreenSurface();
// The screen surface; null when there is none.
DDSURFACEDATA* ListScreenSurface();
// The text box over the whole screen and the caption centred at y 32.
void DrawListFrame(DDSURFACEDATA* screen, const char* caption);
// The bar at x 620 from y 160 for rows of 16 pixels; nothing for an empty list.
void DrawListScrollBar(DDSURFACEDATA* screen, int scroll, int shownRows, int count);
// Renders again when the surface lost its contents, copies it to the back
// buffer and steps the palette animation.
void DrawListScreen(const std::function<void()>& render);
// Accessory.bmp's 16 x 16 cell at (srcX, srcY) on the back buffer at (x, y).
void DrawAccessory(int x, int y, int srcX, int srcY);
// The small cursor (Accessory.bmp's cell at (0, 64)) at the cursor's position.
void DrawListCursor();

#include "foundation/text.h"

template <class List>
int OpenOnRememberedRow(const List& list, int& lastRow, std::string& lastFile) {
  const int row = lastRow;
  if (row >= 0 && row < list.Count() && CompareNames(list.At(row).m_strName.c_str(), lastFile.c_str()) == 0)
    return row;
  lastRow = 0;
  lastFile.clear();
  return 0;
}
