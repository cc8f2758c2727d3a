// Glyph caches of a font: surfaces of pre-rendered glyphs, blitted in place of
// drawing each glyph. The half-width cache holds every byte code in a 16 x 16 grid;
// the full-width cache holds double-byte characters in insertion order, entry k in
// cell (k mod columns, k div columns), filled from a preload list and on first use.
#pragma once

#include <vector>

#include "graphics/dd_context.h"

class cFastFont {
 public:
  struct Entry {
    char bytes[2];
    int index;
    int x, y;
  };

  cFastFont(int nKind, int nCellWidth, int nCellHeight, int nColumns, int nRows);
  ~cFastFont();
  cFastFont(const cFastFont&) = delete;
  cFastFont& operator=(const cFastFont&) = delete;

  bool IsValid() const { return m_bValid; }
  // 0 when full; otherwise appends the character in the next cell and returns 1.
  int AddChar(const char* lpChar);
  // The entry of a character, or null.
  const Entry* Find(const char* lpChar) const;
  // 1 when the character is cached and was blitted to (x, y).
  int DrawCached(DDSURFACEDATA* lpDstSD, int nX, int nY, const char* lpChar, int nMode);
  void DrawHalf(DDSURFACEDATA* lpDstSD, int nX, int nY, unsigned char c, int nMode);

  int m_nKind;
  int m_nCellWidth, m_nCellHeight;
  int m_nColumns, m_nRows, m_nCapacity;
  DDSURFACEDATA m_Surface;
  std::vector<Entry> m_vEntries;
  int m_nCount = 0;

 private:
  bool m_bValid = false;
};

// The double-byte characters put in a full-width cache at creation, in order.
const char* GlyphCachePreload();
