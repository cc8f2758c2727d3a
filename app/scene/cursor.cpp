/*
 * Keeps a stack of cursor states and moves the top one from the direction bits. Reset, Push and
 * Pop change the stack and then call PointAtTop, so the two stored indexes match its size. The
 * moves change row or column first and derive the drawing position from the result.
 */
#include "app/scene/cursor.h"

#include <algorithm>

#include "app/input/key_state.h"

cCursor g_Cursor;

cCursor::cCursor() { Reset(); }

void cCursor::PointAtTop() {
  m_nCurrent = m_vStates.Count() - 1;
  m_nPrevious = m_nCurrent >= 1 ? m_nCurrent - 1 : -1;
}

void cCursor::Reset() {
  if (m_vStates.empty()) m_vStates.push_back(cCursorState{});
  while (m_vStates.Count() > 1) m_vStates.pop_back();
  m_vStates.At(0) = cCursorState{};
  PointAtTop();
}

void cCursor::Push(int mode) {
  cCursorState state;
  // The copy is taken before push_back, while the parent is still the last element.
  if (mode == 1 && !m_vStates.empty()) state = m_vStates.At(m_vStates.Count() - 1);
  m_vStates.push_back(state);
  PointAtTop();
}

void cCursor::Pop(int mode) {
  if (m_vStates.Count() < 2) return;
  // Saved before the pop because mode 2 writes it over the parent's state.
  const cCursorState removed = m_vStates.At(m_vStates.Count() - 1);
  m_vStates.pop_back();
  PointAtTop();
  if (mode == 0) Current() = cCursorState{};
  else if (mode == 2) Current() = removed;
}

namespace {

// Below 0 becomes the last, at the count or above becomes 0.
int Wrap(int value, int count) {
  if (value < 0) return count - 1;
  if (value >= count) return 0;
  return value;
}

}  // namespace

void cCursor::MoveGrid(int input, int x0, int y0, int dx, int dy, int columns, int rows) {
  if (columns <= 0 || rows <= 0) return;
  cCursorState& s = Current();
  if (input & kDirLeft) --s.nColumn;
  else if (input & kDirRight) ++s.nColumn;
  if (input & kDirUp) --s.nRow;
  else if (input & kDirDown) ++s.nRow;
  s.nRow = Wrap(s.nRow, rows);
  s.nColumn = Wrap(s.nColumn, columns);
  s.nX = x0 + dx * s.nColumn;
  s.nY = y0 + dy * s.nRow;
}

void cCursor::MoveList(int input, int vertical, int& scroll, int base, int step, int other, int shown, int count,
                       int paging, int wrap) {
  cCursorState& s = Current();
  int& index = vertical ? s.nRow : s.nColumn;
  if (input & kDirUp) {
    // The window scrolls only when the index is already on its first shown item: with scroll 3,
    // index 3 goes to 2 and scroll follows to 2.
    if (index - scroll < 1) --scroll;
    --index;
  } else if (input & kDirDown) {
    if (index - scroll >= shown - 1) ++scroll;
    ++index;
  }
  const int last = count - 1;
  const int top = count - shown;
  if (paging) {
    if (input & kDirRight) {
      if (scroll == top) {
        index = last;
      } else {
        // A page is one less than the window, so one item stays in view: with 5 shown, scroll 0
        // and index 2 become 4 and 6.
        scroll += shown - 1;
        index += shown - 1;
      }
    } else if (input & kDirLeft) {
      if (scroll == 0) {
        index = 0;
      } else {
        scroll -= shown - 1;
        index -= shown - 1;
      }
    }
  }
  if (wrap) {
    if (index > last) {
      index = 0;
      scroll = 0;
    } else if (index < 0) {
      index = last;
      scroll = top;
    }
  }
  // With count 0, last is -1 and the outer max leaves index 0. A list shorter than its window has
  // a negative top (3 items, 5 shown: -2), so scroll ends at 0.
  index = std::max(std::min(index, last), 0);
  scroll = std::max(std::min(scroll, std::max(top, 0)), 0);
  const int along = base + (index - scroll) * step;
  if (vertical) {
    s.nY = along;
    s.nX = other;
  } else {
    s.nX = along;
    s.nY = other;
  }
}
