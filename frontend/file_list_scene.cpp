/*
 * Runs a scrolled list whose entries, extra drawing and action on decide come from the derived
 * scene. Each frame counts the rows, moves the cursor, handles the buttons and then draws screen
 * and cursor. The list is rendered when it is opened and after a direction press, and also through
 * the RenderPanels and DrawScreen hooks.
 */
#include "frontend/file_list_scene.h"

#include <algorithm>

#include "app/scene/cursor.h"
#include "app/scene/frame_requests.h"
#include "project/global_records.h"
#include "graphics/font.h"
#include "frontend/list_screen.h"

namespace {

constexpr int kRowsShown = 20;
constexpr int kListY = 160, kRowHeight = 16, kCursorX = 16, kNameX = 32;

}  // namespace

cFileListScene::cFileListScene(int kind, int titleEntry)
    : cFrontScene(kind, {static_cast<StateFunc>(&cFileListScene::StateList)}), m_nTitleEntry(titleEntry) {}

void cFileListScene::OpenAt(int row) {
  m_nCount = EntryCount();
  g_Cursor.Reset();
  g_Cursor.Current().nRow = row;
  // The remembered row becomes the top row unless that would leave space at the end: row 45 of 50
  // gives a scroll of 30, so rows 30 to 49 show. With 12 entries the minimum is negative and the
  // scroll becomes 0.
  m_nScroll = std::max(0, std::min(row, m_nCount - kRowsShown));
  CountRows();
  BuildScreen();
  m_nPhase = 0;
}

void cFileListScene::CountRows() {
  m_nCount = EntryCount();
  // Short lists and the last part of a long one show what is left: 12 entries at scroll 0 give 12
  // rows.
  m_nShownRows = m_nCount >= m_nScroll + kRowsShown ? kRowsShown : m_nCount - m_nScroll;
}

void cFileListScene::BuildScreen() {
  if (!AddListScreenSurface()) return;
  RenderScreen();
}

void cFileListScene::RenderScreen() {
  DDSURFACEDATA* screen = ListScreenSurface();
  if (!screen) return;
  DrawListFrame(screen, g_SystemData.m_vTitleMenu.At(m_nTitleEntry).m_strCaption.c_str());
  RenderList(screen);
}

void cFileListScene::StateList() {
  const uint16_t buttons = MoveCursor();
  if (buttons & kButtonDecide) {
    // The frame ends here without drawing, also when the derived scene has refused the choice.
    Decide();
    return;
  }
  if (buttons & kButtonCancel) {
    PlaySysSound(kSoundCancel);
    BeforeLeaving();
    RequestScene(kSceneTitle);
    return;
  }
  OtherButtons(buttons);
  DrawScreen();
  DrawListCursor();
}

void cFileListScene::DrawScreen() { DrawListScreen([this] { RenderScreen(); }); }

void cFileListScene::DrawRows(DDSURFACEDATA* screen, cFont& font, int y, int advance) const {
  DrawListScrollBar(screen, m_nScroll, m_nShownRows, m_nCount);
  if (m_nCount == 0) {
    font.DrawText(screen, kNameX, y, "----------------");
    return;
  }
  font.SetAdvance(0);
  for (int i = 0; i < m_nShownRows; ++i) font.DrawText(screen, kNameX, y + i * kRowHeight, EntryName(m_nScroll + i), 1);
  // The font is the caller's object, so its fixed advance must be put back for later texts.
  font.SetAdvance(advance);
}

uint16_t cFileListScene::MoveCursor() {
  CountRows();
  const uint16_t dir = PlayerDir();
  g_Cursor.MoveList(dir, 1, m_nScroll, kListY, kRowHeight, kCursorX, m_nShownRows, m_nCount, 1, 1);
  PlayMoveSound(kMoveBoth);
  if (dir & 15) {
    CountRows();
    RenderScreen();
  }
  return PlayerButtons();
}
