// The menu cursor: its stack and its grid and list moves.
#include <gtest/gtest.h>

#include "app/input/key_state.h"
#include "app/scene/cursor.h"

namespace {

// Drives a cCursor through its public calls and compares the resulting state with numbers worked
// out by hand. The table tests give each case a fresh cursor, write a starting state through
// Current(), make one move and read Current() again, so no case leans on the one before. Grid and
// list moves change the cell and the pixel position together, while the stack tests check which
// state survives a Push or Pop.
struct GridCase {
  const char* name;
  int column, row, input, columns, rows;
  int wantColumn, wantRow, wantX, wantY;
};

// Every call uses origin (100, 50) and cell size 40 by 16, so the wanted pixels are 100 + column *
// 40 and 50 + row * 16: column 1, row 1 gives (140, 66).
TEST(CursorTest, GridMovesWrapAndPlace) {
  const GridCase cases[] = {
      {"right from the last column wraps", 1, 0, kDirRight, 2, 3, 0, 0, 100, 50},
      {"left from column 0 wraps", 0, 1, kDirLeft, 2, 3, 1, 1, 140, 66},
      {"up from row 0 goes to the last row", 0, 0, kDirUp, 2, 3, 0, 2, 100, 82},
      {"down from the last row goes to row 0", 1, 2, kDirDown, 2, 3, 1, 0, 140, 50},
      {"left wins over right, up over down", 1, 1, kDirLeft | kDirRight | kDirUp | kDirDown, 2, 3, 0, 0, 100, 50},
      {"a row out of range comes back to 0", 0, 6, 0, 1, 3, 0, 0, 100, 50},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    cCursor cursor;
    cursor.Current() = {c.column, c.row, 0, 0};
    cursor.MoveGrid(c.input, 100, 50, 40, 16, c.columns, c.rows);
    const cCursorState& s = cursor.Current();
    EXPECT_EQ(s.nColumn, c.wantColumn);
    EXPECT_EQ(s.nRow, c.wantRow);
    EXPECT_EQ(s.nX, c.wantX);
    EXPECT_EQ(s.nY, c.wantY);
  }
}

// A count of zero or less offers no cell to stand on, so the whole state must stay. The start (7,
// 9) is not where the grid would put cell (1, 1), which is (140, 66), so a mere re-placing would
// show too.
TEST(CursorTest, GridWithoutColumnsOrRowsMovesNothing) {
  for (auto [columns, rows] : {std::pair{0, 3}, std::pair{2, 0}, std::pair{-1, 3}, std::pair{2, -1}}) {
    cCursor cursor;
    cursor.Current() = {1, 1, 7, 9};
    cursor.MoveGrid(kDirDown | kDirRight, 100, 50, 40, 16, columns, rows);
    EXPECT_EQ(cursor.Current().nRow, 1);
    EXPECT_EQ(cursor.Current().nColumn, 1);
    EXPECT_EQ(cursor.Current().nX, 7);
    EXPECT_EQ(cursor.Current().nY, 9);
  }
}

// index counts from the start of the list, not from the first row shown; scroll is the index of
// that first row, and paging and wrap are 0 or 1 switches.
struct ListCase {
  const char* name;
  int index, scroll, input, shown, count, paging, wrap;
  int wantIndex, wantScroll;
};

// The largest scroll is count - shown, or 0 when the items fit: 25 - 20 = 5. A page moves the
// index by shown - 1, so 4 goes to 23 and 23 back to 4; once scroll is at its limit, paging jumps
// to the first or last item instead.
TEST(CursorTest, ListMovesScrollPageAndWrap) {
  const ListCase cases[] = {
      {"up from index 0 wraps to the end", 0, 0, kDirUp, 20, 25, 1, 1, 24, 5},
      {"down from the end wraps to the start", 24, 5, kDirDown, 20, 25, 1, 1, 0, 0},
      {"paging right", 4, 3, kDirRight, 20, 25, 1, 1, 23, 5},
      {"paging left", 23, 5, kDirLeft, 20, 25, 1, 0, 4, 0},
      {"paging right at the top goes to the last", 12, 5, kDirRight, 20, 25, 1, 0, 24, 5},
      {"paging left at scroll 0 goes to the first", 12, 0, kDirLeft, 20, 25, 1, 0, 0, 0},
      {"down past the last shown row scrolls", 9, 0, kDirDown, 10, 20, 1, 0, 10, 1},
      {"paging right from the top of 20", 12, 10, kDirRight, 10, 20, 1, 0, 19, 10},
      {"no wrap stops at the end", 19, 10, kDirDown, 10, 20, 1, 0, 19, 10},
      {"fewer items than rows keeps scroll 0", 2, 0, kDirDown, 10, 4, 1, 0, 3, 0},
      {"fewer items than rows, paging right", 0, 0, kDirRight, 10, 4, 1, 0, 3, 0},
      {"an empty list keeps index 0", 0, 0, kDirDown, 10, 0, 1, 1, 0, 0},
      {"left and right do nothing without paging", 5, 0, kDirRight, 10, 20, 0, 0, 5, 0},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    cCursor cursor;
    cursor.Current().nRow = c.index;
    // A copy, since MoveList changes the caller's scroll and the case table is const.
    int scroll = c.scroll;
    cursor.MoveList(c.input, 1, scroll, 160, 16, 152, c.shown, c.count, c.paging, c.wrap);
    EXPECT_EQ(cursor.Current().nRow, c.wantIndex);
    EXPECT_EQ(scroll, c.wantScroll);
    // The pixel row follows the place on screen: index 24 with scroll 5 is row 19, at 160 + 19 *
    // 16 = 464.
    EXPECT_EQ(cursor.Current().nY, 160 + (c.wantIndex - c.wantScroll) * 16);
    EXPECT_EQ(cursor.Current().nX, 152);
  }
}

TEST(CursorTest, HorizontalListMovesTheColumn) {
  cCursor cursor;
  int scroll = 0;
  // With the second argument 0 the same down key steps nColumn, and the origin 10 and step 20
  // apply to X: 10 + 1 * 20 = 30, with 99 as the fixed Y.
  cursor.MoveList(kDirDown, 0, scroll, 10, 20, 99, 5, 8, 0, 0);
  EXPECT_EQ(cursor.Current().nColumn, 1);
  EXPECT_EQ(cursor.Current().nRow, 0);
  EXPECT_EQ(cursor.Current().nX, 30);
  EXPECT_EQ(cursor.Current().nY, 99);
}

// Push 0 starts the child at zero and 1 copies the parent. Pop 0 zeroes the parent, 1 leaves it as
// it was, and 2 overwrites it with the child's state.
TEST(CursorTest, PushAndPopInEveryMode) {
  const cCursorState menu{0, 3, 192, 336};
  const cCursorState list{0, 5, 160, 240};
  struct Case {
    int pushMode, popMode;
    cCursorState wantPushed, wantAfterPop;
  } cases[] = {
      {0, 0, {}, {}},
      {1, 1, menu, menu},
      {0, 2, {}, list},
      {1, 2, menu, list},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "push " << c.pushMode << " pop " << c.popMode);
    cCursor cursor;
    cursor.Current() = menu;
    cursor.Push(c.pushMode);
    EXPECT_EQ(cursor.Depth(), 2);
    EXPECT_EQ(cursor.m_nCurrent, 1);
    EXPECT_EQ(cursor.m_nPrevious, 0);
    EXPECT_EQ(cursor.Current().nRow, c.wantPushed.nRow);
    EXPECT_EQ(cursor.Current().nX, c.wantPushed.nX);
    // Growing the stack keeps the parent reachable (indexes, not pointers).
    cursor.Push(0);
    // Drops only the third state, so the list state written next lands in the child that the last
    // Pop closes.
    cursor.Pop(1);
    cursor.Current() = list;
    cursor.Pop(c.popMode);
    EXPECT_EQ(cursor.Depth(), 1);
    EXPECT_EQ(cursor.m_nCurrent, 0);
    EXPECT_FALSE(cursor.HasPrevious());
    EXPECT_EQ(cursor.Current().nRow, c.wantAfterPop.nRow);
    EXPECT_EQ(cursor.Current().nY, c.wantAfterPop.nY);
  }
}

TEST(CursorTest, PopOnOneStateAndResetLeaveOneZeroState) {
  cCursor cursor;
  cursor.Current() = {1, 2, 3, 4};
  // With no parent to return to, even the copying mode leaves the single state alone.
  cursor.Pop(2);
  EXPECT_EQ(cursor.Depth(), 1);
  EXPECT_EQ(cursor.Current().nRow, 2);
  cursor.Push(1);
  cursor.Push(1);
  cursor.Reset();
  EXPECT_EQ(cursor.Depth(), 1);
  EXPECT_EQ(cursor.Current().nX, 0);
  EXPECT_EQ(cursor.Current().nRow, 0);
  EXPECT_FALSE(cursor.HasPrevious());
  // Reset must rebuild the first state from an empty vector, not just clear an existing one.
  cursor.m_vStates.clear();
  cursor.Reset();
  EXPECT_EQ(cursor.Depth(), 1);
}

}  // namespace
