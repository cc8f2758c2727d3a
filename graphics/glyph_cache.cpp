/*
 * Keeps pre-rendered glyphs on one surface cut into equal cells and blits a cell in place of
 * drawing the glyph. Double-byte characters are looked up through an entry list that AddChar
 * extends, while DrawHalf computes the cell straight from the byte code. AddChar only reserves a
 * cell, so the caller has to draw the glyph there before DrawCached shows it.
 */
#include "graphics/glyph_cache.h"

#include "graphics/dd_blit.h"
#include "graphics/dd_surface.h"

const char* GlyphCachePreload() {
  return "０１２３４５６７８９ー～、。．！？「」（）｛｝・…※→↑↓←＋－＝○●×ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンガギグゲゴザジズゼゾダヂヅデトバビブベボヴパピプペポァィゥェォッャュョ□■☆★％＆＜＞：";
}

cFastFont::cFastFont(int nKind, int nCellWidth, int nCellHeight, int nColumns, int nRows)
    : m_nKind(nKind),
      m_nCellWidth(nCellWidth),
      m_nCellHeight(nCellHeight),
      m_nColumns(nColumns),
      m_nRows(nRows),
      m_nCapacity(nColumns * nRows) {
  // With a zero or negative dimension no surface is created and IsValid stays false.
  if (nColumns > 0 && nRows > 0 && nCellWidth > 0 && nCellHeight > 0)
    m_bValid = DDCreateSurface(&m_Surface, nColumns * nCellWidth, nRows * nCellHeight, 1, 0, DTMEMORYTYPE_VIDEO_RT,
                               0, 0);
}

cFastFont::~cFastFont() { DDReleaseSurface(&m_Surface); }

int cFastFont::AddChar(const char* lpChar) {
  if (m_nCount >= m_nCapacity) return 0;
  const int k = m_nCount;
  // With 16 columns, k = 18 gives column 2, row 1. Duplicates are not checked: a repeated
  // character takes another cell, but Find returns the first.
  m_vEntries.push_back({{lpChar[0], lpChar[1]}, k, (k % m_nColumns) * m_nCellWidth, (k / m_nColumns) * m_nCellHeight});
  ++m_nCount;
  return 1;
}

const cFastFont::Entry* cFastFont::Find(const char* lpChar) const {
  for (const Entry& e : m_vEntries)
    if (e.bytes[0] == lpChar[0] && e.bytes[1] == lpChar[1]) return &e;
  return nullptr;
}

int cFastFont::DrawCached(DDSURFACEDATA* lpDstSD, int nX, int nY, const char* lpChar, int nMode) {
  const Entry* e = Find(lpChar);
  if (!e) return 0;
  DDBlt(lpDstSD, nX, nY, m_nCellWidth, m_nCellHeight, &m_Surface, e->x, e->y, nMode);
  return 1;
}

void cFastFont::DrawHalf(DDSURFACEDATA* lpDstSD, int nX, int nY, unsigned char c, int nMode) {
  // Code 65 lies in column 1, row 4.
  DDBlt(lpDstSD, nX, nY, m_nCellWidth, m_nCellHeight, &m_Surface, (c % 16) * m_nCellWidth, (c / 16) * m_nCellHeight,
        nMode);
}
