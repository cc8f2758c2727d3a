// What the scrolled file lists (free play's stage files, the replays) share:
// the list opened on a row, at most 20 rows shown from the scroll position,
// the cursor moved over them and the screen rendered again when it moves,
// decide and cancel (back to the title), the frame with the title menu's
// caption of the list.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/front_scene.h"
#include "frontend/list_screen.h"

class cFont;
struct DDSURFACEDATA;

class cFileListScene : public cFrontScene {
 public:
  // titleEntry: the title menu's entry whose caption heads the list.
  cFileListScene(int kind, int titleEntry);

  void BuildScreen();
  // The list's frame with its caption, then the scene's own part.
  void RenderScreen();
  // The list's state: the cursor moved, decide or cancel, the scene's other
  // buttons, then the screen and the cursor drawn.
  void StateList();
  // The entry count and the rows shown (at most 20 from the scroll position).
  void CountRows();

  int32_t m_nScroll = 0;
  int32_t m_nCount = 0;
  int32_t m_nShownRows = 0;

 protected:
  // The number of entries of the list and the name an entry shows.
  virtual int EntryCount() const = 0;
  virtual const char* EntryName(int index) const = 0;
  // The scene's part of the screen under the list's frame.
  virtual void RenderList(DDSURFACEDATA* screen) = 0;
  // Decide on the row under the cursor.
  virtual void Decide() = 0;
  // What the scene remembers before cancel goes back to the title.
  virtual void BeforeLeaving() {}
  // The buttons other than decide and cancel pressed this frame.
  virtual void OtherButtons(uint16_t /*buttons*/) {}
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

 private:
  int m_nTitleEntry;
};

// A file list over a list of named entries (each with its m_strName), opened
// on the row remembered by name in the player's records.
template <class List>
class cFileListOf : public cFileListScene {
 public:
  cFileListOf(int kind, int titleEntry, const List& list) : cFileListScene(kind, titleEntry), m_List(list) {}

 protected:
  int EntryCount() const override { return m_List.Count(); }
  const char* EntryName(int index) const override { return m_List.At(index).m_strName.c_str(); }
  // Opens on the remembered row while it still names the same file, else on
  // the first row (forgetting the remembered one).
  void OpenOnRemembered(int& lastRow, std::string& lastFile) {
    OpenAt(OpenOnRememberedRow(m_List, lastRow, lastFile));
  }

  const List& m_List;
};
