// What the scrolled file lists (free play's stage files, the replays) share:
// the list opened on a row, at most 20 rows shown from the scroll position,
// the cursor moved over them and the screen rendered again when it moves.
#pragma once

#include <cstdint>

#include "frontend/front_scene.h"

class cFont;
struct DDSURFACEDATA;

class cFileListScene : public cFrontScene {
 public:
  cFileListScene(int kind, StateFunc listState);

  void BuildScreen();
  virtual void RenderScreen() = 0;
  // The entry count and the rows shown (at most 20 from the scroll position).
  void CountRows();

  int32_t m_nScroll = 0;
  int32_t m_nCount = 0;
  int32_t m_nShownRows = 0;

 protected:
  // The number of entries of the list and the name an entry shows.
  virtual int EntryCount() const = 0;
  virtual const char* EntryName(int index) const = 0;
  // The cursor on the row, scrolled into view, and the screen built.
  void OpenAt(int row);
  // The cursor moved by the player's directions (the screen rendered again
  // when one was pressed); returns the player's buttons.
  uint16_t MoveCursor();
  // The scroll bar and the shown rows' names in the font from y down (a dashed
  // line for an empty list), in proportional spacing; the font's fixed
  // character width `advance` comes back after.
  void DrawRows(DDSURFACEDATA* screen, cFont& font, int y, int advance) const;

  void RenderPanels() override { RenderScreen(); }
  void DrawScreen() override;
};
