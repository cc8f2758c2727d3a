// The menu cursor every menu and list of the game moves: a stack of states so
// that a sub-menu opens with its own cursor and gives the parent's position
// back when it closes, a grid move with wrap-around and a list move with a
// scroll position and pages.
#pragma once

#include <cstdint>

#include "foundation/containers.h"

struct cCursorState {
  int32_t nColumn = 0;
  int32_t nRow = 0;
  int32_t nX = 0;  // where the cursor picture is drawn
  int32_t nY = 0;
};

class cCursor {
 public:
  cCursor();

  // Exactly one state, zero.
  void Reset();
  // A new top state: mode 1 copies the state below, otherwise zero.
  void Push(int mode);
  // With two states or more: drops the top. The new top is zero with mode 0,
  // keeps its own values with mode 1, takes the dropped state's with mode 2.
  void Pop(int mode);

  // input: the direction word (bits 1 left, 2 right, 4 up, 8 down). Nothing
  // moves with no columns or no rows.
  void MoveGrid(int input, int x0, int y0, int dx, int dy, int columns, int rows);
  // The index is the row when vertical, the column otherwise; up and down move
  // it, left and right page when paging. scroll is the caller's.
  void MoveList(int input, int vertical, int& scroll, int base, int step, int other, int shown, int count,
                int paging, int wrap);

  cCursorState& Current() { return m_vStates.At(m_nCurrent); }
  // The state below the top; only with two states or more.
  cCursorState& Previous() { return m_vStates.At(m_nPrevious); }
  bool HasPrevious() const { return m_nPrevious >= 0; }
  int Depth() const { return m_vStates.Count(); }

  // Indexes into the stack (a pointer would dangle when the vector grows).
  int32_t m_nCurrent = 0;
  int32_t m_nPrevious = -1;
  cVector<cCursorState> m_vStates;

 private:
  void PointAtTop();
};

extern cCursor g_Cursor;
