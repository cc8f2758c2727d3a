/*
 * Draws CP932 text onto surfaces, either glyph by glyph from a face or from two caches of glyphs
 * already rendered into cells. Create sets a font up, enters it in the shared list and fills the
 * caches. DrawText then passes through DrawString, which takes two-byte characters from the full
 * cache, adding those it lacks, and single bytes from the half cache, and inks directly what no
 * cache can give. Inking ends in InkWith, which resolves the target and clips. A changed setting
 * or lost surface contents has the caches rendered again in place. The remaining functions measure
 * text, draw text boxes and build digit strips.
 */
#include "graphics/font.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/text.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_draw_helpers.h"
#include "graphics/dd_palette.h"
#include "graphics/dd_restore.h"
#include "graphics/dd_sprite.h"
#include "graphics/dd_surface.h"
#include "graphics/glyph_cache.h"
#include "platform/text/cp932.h"
#include "platform/video/pixel_work.h"

namespace {

constexpr int kMaxLineBytes = 511;

// The list does not own its fonts: Create enters a font once and Release takes it out, so no entry
// outlives its font.
std::vector<cFont*>& FontList() {
  static std::vector<cFont*> fonts;
  return fonts;
}

// The colour of a palette entry as 8-bit channels. In 16-bit DirectDraw modes the
// entries hold raw channel values, scaled here to 0..255.
uint32_t PaletteRgb(int index) {
  const PALETTEENTRY& e = BasePalette[index & 255];
  uint32_t r = e.peRed, g = e.peGreen, b = e.peBlue;
  if (!lpDTCon && DDSet.nBpp == 16) {
    const DDPIXELSHIFTS& f = pfSurface;
    // A raw 20 with a maximum of 31 becomes 164; a maximum of 0 gives 0 instead of a division by
    // zero.
    auto scale = [](uint32_t v, int32_t max) {
      return max > 0 ? std::min<uint32_t>(v * 255 / uint32_t(max), 255) : 0u;
    };
    r = scale(r, f.nRMax), g = scale(g, f.nGMax), b = scale(b, f.nBMax);
  }
  return r << 16 | g << 8 | b;
}

// Paints ink spans in one raw pixel value, clipped to the rectangle [x0, x1) x [y0, y1).
struct InkTarget {
  plat::Surface* surface;
  uint32_t pixel;
  int x0, y0, x1, y1;
  static void Span(void* ctx, int x, int y, int length) {
    auto* t = static_cast<InkTarget*>(ctx);
    if (y < t->y0 || y >= t->y1) return;
    // Both ranges exclude their end, so a span that lies wholly outside gives from >= to and
    // paints nothing.
    const int from = std::max(x, t->x0), to = std::min(x + length, t->x1);
    for (int i = from; i < to; ++i) t->surface->SetPixel(i, y, t->pixel);
  }
};

// Splits a text into lines (up to a newline or the end); each at most 511 bytes,
// cut at a character boundary.
template <typename F>
void ForEachLine(const char* text, F&& f) {
  // An empty text still gives one empty line, and a text ending in a newline gives an empty last
  // line. The part of a line past the limit is dropped, not carried over to the next line.
  const char* p = text;
  for (;;) {
    const char* end = std::strchr(p, '\n');
    size_t length = end ? size_t(end - p) : std::strlen(p);
    f(p, int(CutAtCharBoundary(p, length, kMaxLineBytes)));
    if (!end) break;
    p = end + 1;
  }
}

// The right and bottom edges of what text drawn on the target can show (no
// edge when the target gives no size). A glyph that starts there or beyond
// shows nothing, so a line's drawing stops at the right edge and a text's at
// the bottom one: the cost of a text does not grow past what it shows.
struct TextEdges {
  int right = INT_MAX, bottom = INT_MAX;
  explicit TextEdges(DDSURFACEDATA* target) {
    DDSURFACEDATA* sd = DDResolveAlias(target);
    DDResolveVirtual(&sd);
    // An alias and the surface it leads to can state different sizes; the larger one is taken so
    // that drawing does not stop too early.
    const int width = std::max(target->nWidth, sd->nWidth), height = std::max(target->nHeight, sd->nHeight);
    if (width > 0 && height > 0) right = width, bottom = height;
  }
};

// A character of 1 or 2 bytes of CP932 (a glyph cache's) as shown.
plat::ShownChar Cp932Char(const char* text, int count) {
  int used = 1;
  const uint32_t code = plat::Cp932CharToUnicode(text, count, &used);
  // The view points into the caller's text, which must outlive the result.
  return {code, std::string_view(text, size_t(used))};
}

}  // namespace

void SetFontInfo(cFontDesc* lpDesc, const char* lpName, const int32_t* lpValues) {
  // Clearing first also terminates the face name, which is copied up to one byte short of the
  // field, and leaves the width, which is not among the ten values, at 0.
  std::memset(lpDesc, 0, sizeof *lpDesc);
  const char* name = lpName ? lpName : "";
  std::memcpy(lpDesc->face, name, CutAtCharBoundary(name, std::strlen(name), sizeof lpDesc->face - 1));
  int32_t* const fields[10] = {&lpDesc->height,   &lpDesc->advance, &lpDesc->lineHeight, &lpDesc->colour,
                               &lpDesc->shadow,   &lpDesc->boxImage, &lpDesc->frame,     &lpDesc->frameColour,
                               &lpDesc->letterImage, &lpDesc->cache};
  for (int i = 0; i < 10; ++i) *fields[i] = lpValues[i];
}

void InitFontTable(cFontDesc* lpDescs) {
  // Small, normal and large: 241 text and 240 frame colours, a shadow, the window
  // picture as box image and the symbol sheet as letter pictures. The cache value
  // 2 is replaced by the running back end's setting at start-up.
  static const int32_t kValues[kFontCount][10] = {
      {10, 10, 10, 241, 1, 46, 1, 240, 51, 2},
      {16, 16, 16, 241, 1, 46, 1, 240, 51, 2},
      {30, 32, 32, 241, 1, 46, 1, 240, 51, 0},
  };
  for (int i = 0; i < kFontCount; ++i) SetFontInfo(&lpDescs[i], "ＭＳ ゴシック", kValues[i]);
}

const std::vector<cFont*>& LiveFonts() { return FontList(); }

cFont::cFont() = default;

void ResetFont(cFont* lpFont) {
  if (lpFont) lpFont->Release();
}

cFont::~cFont() { Release(); }

// Runs from the destructor and from ResetFont, and may be repeated: a font that is not in the list
// simply is not found there.
void cFont::Release() {
  auto& list = FontList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  m_lpFastFont.reset();
  m_lpFastFont_Half.reset();
  m_lpFace.reset();
  m_strFace.clear();
  m_nWidth = m_nHeight = m_nAdvance = m_nLineHeight = m_nColour = 0;
  m_dwTextColor = m_dwShadowColor = 0;
  m_bShadow = m_bCentring = m_bLetterPictures = false;
  m_lpBoxImage = m_lpLetterImage = nullptr;
  m_nFrame = m_nFrameColour = m_nCache = 0;
  m_bInCell = false;
  m_nCellX = m_nCellY = 0;
}

// The result tells whether a face was found, except after a cache failure, which gives false.
// Calling it again on a live font replaces the face, the settings and the caches.
bool cFont::Create(const char* lpFace, int nWidth, int nHeight, int nAdvance, int nLineHeight, int nColour,
                   int bShadow, DDSURFACEDATA* lpBoxImage, int nFrame, int nFrameColour, DDSURFACEDATA* lpLetterImage,
                   int nCache) {
  m_strFace = lpFace ? std::string(lpFace, CutAtCharBoundary(lpFace, std::strlen(lpFace), 255)) : "";
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_nAdvance = nAdvance;
  m_nLineHeight = nLineHeight;
  m_nColour = nColour;
  // The palette is read here and the colour kept, so a later palette change does not reach it by
  // itself.
  m_dwTextColor = 0xFF000000u | PaletteRgb(nColour);
  // The shadow is the text colour at four tenths: 255 becomes 102.
  const uint32_t r = (m_dwTextColor >> 16 & 255) * 4 / 10, g = (m_dwTextColor >> 8 & 255) * 4 / 10,
                 b = (m_dwTextColor & 255) * 4 / 10;
  m_dwShadowColor = 0xFF000000u | r << 16 | g << 8 | b;
  m_bShadow = lpDTCon && bShadow;
  m_lpBoxImage = lpBoxImage;
  m_nFrame = nFrame;
  m_nFrameColour = nFrameColour;
  SetLetterImage(lpLetterImage);
  m_nCache = nCache;

  m_lpFace = plat::TextFont::Create(m_strFace.c_str(), nHeight > 0 ? nHeight : 1, nWidth);
  if (!m_lpFace) {
    WriteReportF("Font : no face found for %s", m_strFace.c_str());
  } else if (m_lpFace->Match().fallback) {
    WriteReportF("Font : %s is not installed; %s stands in", m_strFace.c_str(), m_lpFace->Match().family.c_str());
  }
  // A font created a second time is already listed and must not be entered twice.
  if (std::find(FontList().begin(), FontList().end(), this) == FontList().end()) FontList().push_back(this);

  // Glyph caches.
  m_lpFastFont_Half.reset();
  m_lpFastFont.reset();
  // The old caches are dropped before this exit, because their cells were laid out for the former
  // sizes.
  if (nCache == 0) return m_lpFace != nullptr;
  // The grid sizes below divide by both values; without them the font works uncached.
  if (nAdvance == 0 || nLineHeight == 0) {
    WriteLogF("※フォントクラスで文字間が未設定！");
    return m_lpFace != nullptr;
  }
  int columns, rows;
  if (lpDTCon) {
    // The cache surface is held to 1024 pixels a side and 32 cells: an advance of 16 would allow
    // 64 columns and gets 32, an advance of 48 gets 21.
    columns = std::min(1024 / nAdvance, 32);
    rows = std::min(1024 / nLineHeight, 32);
  } else {
    columns = std::min(DDSet.nWidth / nAdvance, 32);
    rows = std::min(DDSet.nHeight / nLineHeight, 30);
  }
  // Sixteen by sixteen cells give each single-byte code a fixed place, so this cache needs no
  // lookup.
  m_lpFastFont_Half = std::make_unique<cFastFont>(0, nAdvance, nLineHeight, 16, 16);
  if (!m_lpFastFont_Half->IsValid()) WriteLogF("m_lpFastFont_Half Err");
  m_lpFastFont = std::make_unique<cFastFont>(1, nAdvance, nLineHeight, columns, rows);
  // Drawing uses the caches as a pair, so if either fails both are dropped.
  if (!m_lpFastFont_Half->IsValid() || !m_lpFastFont->IsValid()) {
    m_lpFastFont_Half.reset();
    m_lpFastFont.reset();
    FatalQuit();
    return false;
  }
  RenderHalfCache();
  RenderFullCache(true);
  return m_lpFace != nullptr;
}

void cFont::SetCentring(bool bOn) {
  // Cells hold glyphs already placed and shadowed, so a real change means rendering both caches;
  // an unchanged setting skips that cost.
  if (bOn == m_bCentring) return;
  m_bCentring = bOn;
  RenderCachesAgain();
}

void cFont::SetShadow(bool bOn) {
  // Compared after the Direct3D condition, so asking for a shadow under DirectDraw changes nothing
  // and renders nothing.
  const bool shadow = bOn && lpDTCon;
  if (shadow == m_bShadow) return;
  m_bShadow = shadow;
  RenderCachesAgain();
}

void cFont::RenderCachesAgain() {
  RenderHalfCache();
  // False keeps the characters and the cells they were given, and only their pictures are redrawn.
  RenderFullCache(false);
}

// A line height of 32 gives 2 pixels; 10 would round to 0 and is raised to 1.
int cFont::ShadowOffset() const { return m_bShadow ? std::max(1, m_nLineHeight / 16) : 0; }

// For this face, with centring off, brackets are moved a quarter of the advance to the right
// within their cells.
bool cFont::BracketFace() const { return !m_bCentring && m_strFace == "ＭＳ Ｐゴシック"; }

void cFont::Ink(DDSURFACEDATA* lpTarget, int nX, int nY, const char* lpText, int nCount) {
  if (nCount <= 0) return;
  InkWith(lpTarget, nX, nY, [&](int x, int y, plat::TextFont::SpanSink sink, void* ctx) {
    m_lpFace->Draw(x, y, lpText, nCount, sink, ctx);
  });
}

template <typename Draw>
void cFont::InkWith(DDSURFACEDATA* lpTarget, int nX, int nY, const Draw& draw) {
  // (Nothing reads the pixels while the video layer skips its pixel work.)
  if (!m_lpFace || !lpTarget || plat::PixelWorkSkipped()) return;
  DDSURFACEDATA* sd = DDResolveAlias(lpTarget);
  DDResolveVirtual(&sd);
  plat::Surface* s = sd->Pixels();
  if (!s) return;
  auto pixelOf = [&](uint32_t argb) {
    // A palettised surface stores the colour's index itself, so no RGB conversion is made for it.
    return s->Format() == plat::PixelFormat::I8 ? uint32_t(m_nColour) : plat::FromArgb(s->Format(), argb);
  };
  // The surface, or the cache cell being rendered.
  int x0 = 0, y0 = 0, x1 = s->Width(), y1 = s->Height();
  // Clipping to the cell keeps a wide glyph or its shadow out of the neighbouring cells, where it
  // would show up beside other characters.
  if (m_bInCell) {
    x0 = std::max(x0, m_nCellX), y0 = std::max(y0, m_nCellY);
    x1 = std::min(x1, m_nCellX + m_nAdvance), y1 = std::min(y1, m_nCellY + m_nLineHeight);
  }
  // The shadow goes first so that the text covers it where they overlap.
  if (const int d = ShadowOffset()) {
    InkTarget shadow{s, pixelOf(m_dwShadowColor), x0, y0, x1, y1};
    draw(nX + d, nY + d, InkTarget::Span, &shadow);
  }
  InkTarget ink{s, pixelOf(m_dwTextColor), x0, y0, x1, y1};
  draw(nX, nY, InkTarget::Span, &ink);
}

void cFont::DrawGlyph(DDSURFACEDATA* lpTarget, int nX, int nY, const plat::ShownChar& c) {
  auto ink = [&](int x, int y) {
    InkWith(lpTarget, x, y, [&](int px, int py, plat::TextFont::SpanSink sink, void* ctx) {
      m_lpFace->DrawChar(px, py, c.code, sink, ctx);
    });
  };
  if (m_bCentring && m_lpFace) {
    const plat::TextExtent e = m_lpFace->MeasureChar(c.code);
    // The glyph as drawn, its shadow included, centred by half of what the cell
    // has to spare, rounded once (halving the cell and the glyph apart would set
    // a glyph of odd width a pixel right of the centre).
    const int d = ShadowOffset();
    // With an advance of 16, a glyph 9 wide and a shadow of 1, the glyph starts (16 - 9 - 1) / 2 =
    // 3 pixels in.
    ink(nX + (m_nAdvance - e.cx - d) / 2, nY + (m_nLineHeight - e.cy - d) / 2);
  } else if (c.cp932.size() == 1) {
    // Single-byte glyphs are nudged inside the cell: 16 by 16 gives 2 right and 0 down, 32 by 32
    // gives 4 right and 1 down.
    ink(nX + m_nAdvance / 8, nY + m_nLineHeight / 16 - 1);
  } else {
    ink(nX, nY);
  }
}

void cFont::DrawGlyphInCell(DDSURFACEDATA* lpCacheSD, int nCellX, int nCellY, int nShift, const char* lpText,
                            int nCount) {
  // InkWith reads the cell from these members, so the mark must be cleared afterwards or later
  // direct drawing would be clipped to it. The clip box is the unshifted cell, whatever nShift is.
  m_bInCell = true;
  m_nCellX = nCellX, m_nCellY = nCellY;
  DrawGlyph(lpCacheSD, nCellX + nShift, nCellY, Cp932Char(lpText, nCount));
  m_bInCell = false;
}

// Despite its name, lpCacheSD is the surface that cached glyphs are drawn onto; null asks for
// direct drawing onto lpTarget.
void cFont::DrawString(DDSURFACEDATA* lpTarget, int nX, int nY, DDSURFACEDATA* lpCacheSD, int nCX, int nCY,
                       const char* lpText, bool bLetterPictures) {
  DDSpriteBegin(1);
  // An advance of 0 means the face's own spacing: whole lines are inked at once, without caches or
  // letter pictures.
  if (m_nAdvance == 0) {
    int line = 0;
    ForEachLine(lpText, [&](const char* p, int length) {
      Ink(lpTarget, nX, nY + line, p, length);
      line += m_nLineHeight;
    });
    DDSpriteEnd();
    return;
  }
  const bool cached = m_lpFastFont && m_lpFastFont_Half && lpCacheSD;
  const bool brackets = BracketFace();
  const TextEdges edges(cached ? lpCacheSD : lpTarget);
  const int left = cached ? nCX : nX, top = cached ? nCY : nY;
  int pen = 0, line = 0;
  plat::ShownTextReader reader(lpText);
  for (plat::ShownChar c; reader.Next(&c);) {
    if (c.cp932 == "\n") {
      pen = 0;
      line += m_nLineHeight;
      continue;
    }
    // Lines only go downward, so nothing after the bottom edge can show; past the right edge only
    // the rest of the line is skipped, since the next one starts at the left again.
    if (top + line >= edges.bottom) break;
    if (left + pen >= edges.right) {
      reader.SkipLine();
      continue;
    }
    const int x = left + pen, y = top + line;
    // The pen moves before the character is looked at, so spaces, letters left for pictures and
    // two-byte characters each take one cell.
    pen += m_nAdvance;
    DDSURFACEDATA* const target = cached ? lpCacheSD : lpTarget;
    if (c.cp932.size() == 2) {
      const char* p = c.cp932.data();
      if (!std::memcmp(p, "　", 2)) continue;
      // On a miss the character is given a cell, rendered into it and drawn from there. If any of
      // these steps fails, it is inked directly below and still appears.
      if (cached && (m_lpFastFont->DrawCached(lpCacheSD, x, y, p, 1) ||
                     (m_lpFastFont->AddChar(p) && RenderNewCell(p) && m_lpFastFont->DrawCached(lpCacheSD, x, y, p, 1))))
        continue;
      const bool bracket = brackets && (!std::memcmp(p, "（", 2) || !std::memcmp(p, "）", 2) ||
                                        !std::memcmp(p, "｛", 2) || !std::memcmp(p, "｝", 2));
      DrawGlyph(target, x + (bracket ? m_nAdvance / 4 : 0), y, c);
    } else if (c.cp932.size() == 1) {
      const unsigned char b = static_cast<unsigned char>(c.cp932[0]);
      const bool letter = bLetterPictures && m_lpLetterImage && b >= 'a' && b <= 'z';
      // The place of a lower-case letter stays blank here; DrawLetterImages fills it afterwards.
      if (b == ' ' || letter) continue;
      // The shift matters for direct drawing only, as RenderHalfCache has already put it into the
      // cached cells.
      const int shift = brackets && (b == '(' || b == ')' || b == '{' || b == '}') ? m_nAdvance / 4 : 0;
      if (cached)
        m_lpFastFont_Half->DrawHalf(lpCacheSD, x, y, b, 1);
      else
        DrawGlyph(lpTarget, x + shift, y, c);
    } else {
      // A character of a kept name that has no CP932 form: in no cache.
      DrawGlyph(target, x, y, c);
    }
  }
  DDSpriteEnd();
}

bool cFont::RenderNewCell(const char* lpChar) {
  // AddChar must have given the character its cell before this; the entry found holds the cell's
  // position.
  const cFastFont::Entry* e = m_lpFastFont->Find(lpChar);
  if (!e) return false;
  DrawGlyphInCell(&m_lpFastFont->m_Surface, e->x, e->y, 0, lpChar, 2);
  return true;
}

// Steps through the text with the same pen, line and edge rules as DrawString, so that each
// picture lands in the gap left for it. Change the two together.
void cFont::DrawLetterImages(DDSURFACEDATA* lpDstSD, int nX, int nY, const char* lpText) {
  if (!m_bLetterPictures || !m_lpLetterImage || m_nAdvance == 0) return;
  DDSpriteBegin(0);
  const TextEdges edges(lpDstSD);
  int pen = 0, line = 0;
  plat::ShownTextReader reader(lpText);
  for (plat::ShownChar c; reader.Next(&c);) {
    if (c.cp932 == "\n") {
      pen = 0;
      line += m_nLineHeight;
      continue;
    }
    if (nY + line >= edges.bottom) break;
    if (nX + pen >= edges.right) {
      reader.SkipLine();
      continue;
    }
    // The pictures lie side by side in one row, one advance wide: with an advance of 16, 'c' is
    // taken from x = 32.
    if (c.cp932.size() == 1 && c.cp932[0] >= 'a' && c.cp932[0] <= 'z')
      DDBlt(lpDstSD, nX + pen, nY + line, m_nAdvance, m_nLineHeight, m_lpLetterImage, m_nAdvance * (c.cp932[0] - 'a'),
            0, 1);
    pen += m_nAdvance;
  }
  DDSpriteEnd();
}

void cFont::DrawText(DDSURFACEDATA* lpDstSD, int nX, int nY, const char* lpText, int bPlain) {
  if (!lpDstSD || !lpText || bQuit) return;
  // With bPlain set, lower-case letters are drawn as ordinary glyphs.
  const bool letters = m_bLetterPictures && !bPlain;
  DrawString(lpDstSD, nX, nY, m_lpFastFont ? lpDstSD : nullptr, nX, nY, lpText, letters);
  if (letters) DrawLetterImages(lpDstSD, nX, nY, lpText);
}

void cFont::DrawTextF(DDSURFACEDATA* lpDstSD, int nX, int nY, const char* lpFormat, ...) {
  va_list args;
  va_start(args, lpFormat);
  std::string text = FormatStringV(lpFormat, args);
  va_end(args);
  // The formatted text is held to 255 bytes, cut so that no two-byte character is split.
  text.resize(CutAtCharBoundary(text.c_str(), text.size(), 255));
  DrawText(lpDstSD, nX, nY, text.c_str());
}

// The width is that of the longest line as the face spaces it. Without a face it is 0, but the
// lines still count toward the height.
SIZE cFont::GetTextExtent(const char* lpText) const {
  SIZE size{0, 0};
  int lines = 0;
  ForEachLine(lpText, [&](const char* p, int length) {
    ++lines;
    if (m_lpFace && length > 0) size.cx = std::max(size.cx, m_lpFace->Measure(p, length).cx);
  });
  size.cy = lines * m_nLineHeight;
  return size;
}

SIZE cFont::MeasureTextBmpFont(const char* lpText) const {
  SIZE size{0, 0};
  int lines = 0;
  ForEachLine(lpText, [&](const char* p, int length) {
    ++lines;
    int chars = 0;
    plat::ShownTextReader reader(std::string_view(p, size_t(length)));
    // Characters are counted, not bytes: two single-byte and one two-byte character at an advance
    // of 16 measure 48.
    for (plat::ShownChar c; reader.Next(&c);) ++chars;
    size.cx = std::max(size.cx, chars * m_nAdvance);
  });
  size.cy = lines * m_nLineHeight;
  return size;
}

SIZE cFont::MeasureText(const char* lpText) const {
  // The same test as in DrawString, so the measured size follows the spacing used for drawing.
  return m_nAdvance ? MeasureTextBmpFont(lpText) : GetTextExtent(lpText);
}

void cFont::DrawTextBox(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight) {
  if (!m_lpBoxImage) return;
  // The value 10000 asks for centring over the box image: an image 640 wide and a box of 200 give
  // 220.
  if (nX == 10000) nX = m_lpBoxImage->nWidth / 2 - nWidth / 2;
  if (nY == 10000) nY = m_lpBoxImage->nHeight / 2 - nHeight / 2;
  DDBltFramed(lpDstSD, nX, nY, nWidth, nHeight, m_lpBoxImage, m_nFrame, uint32_t(m_nFrameColour));
}

void cFont::DrawTextInBox(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, const char* lpText,
                          int nMargin) {
  if (!lpText) return;
  // A size of 0 is taken from the text. The margin is added once, for the left side; a given size
  // neither wraps nor clips the text.
  if (nWidth == 0 || nHeight == 0) {
    const SIZE size = MeasureText(lpText);
    if (nWidth == 0) nWidth = nMargin + size.cx;
    if (nHeight == 0) nHeight = size.cy;
  }
  if (m_lpBoxImage) {
    if (nX == 10000) nX = m_lpBoxImage->nWidth / 2 - nWidth / 2;
    if (nY == 10000) nY = m_lpBoxImage->nHeight / 2 - nHeight / 2;
    DDBlt(lpDstSD, nX, nY, nWidth, nHeight, m_lpBoxImage, 0, 0, 1);
  }
  DrawText(lpDstSD, nX + nMargin, nY, lpText);
  const int t = m_nFrame;
  // The frame lies outside the box, so it grows by its thickness on each side: at thickness 1 a
  // box of 100 by 20 gets a frame of 102 by 22.
  DDFrameRect(lpDstSD, nX - t, nY - t, nWidth + 2 * t, nHeight + 2 * t, t, uint32_t(m_nFrameColour));
}

void cFont::DrawTextInBoxF(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, const char* lpFormat,
                           ...) {
  va_list args;
  va_start(args, lpFormat);
  std::string text = FormatStringV(lpFormat, args);
  va_end(args);
  text.resize(CutAtCharBoundary(text.c_str(), text.size(), 511));
  DrawTextInBox(lpDstSD, nX, nY, nWidth, nHeight, text.c_str(), 0);
}

void cFont::RenderHalfCache() {
  if (!m_lpFastFont_Half) return;
  cFastFont& cache = *m_lpFastFont_Half;
  // Clearing first leaves the cells skipped below empty instead of showing their former glyphs.
  DDFillSurface(&cache.m_Surface, 0);
  // Codes 16..255, each drawn alone in its cell as a single glyph (codes 0..15 are
  // never drawn); a lead byte is thus its own glyph, never paired with its neighbour.
  const bool brackets = BracketFace();
  for (int c = 16; c < 256; ++c) {
    const char byte = char(c);
    // A code the face has no glyph for (a lone lead byte, a control code) keeps
    // its cell empty: no missing-glyph box, and no shadow of one in the row below.
    if (c == ' ' || !m_lpFace || !m_lpFace->HasGlyph(&byte, 1)) continue;
    const int shift = brackets && (c == '(' || c == ')' || c == '{' || c == '}') ? m_nAdvance / 4 : 0;
    // The code gives the cell directly: 65 sits in column 1, row 4, which is x = 16, y = 64 for 16
    // by 16 cells.
    DrawGlyphInCell(&cache.m_Surface, (c % 16) * m_nAdvance, (c / 16) * m_nLineHeight, shift, &byte, 1);
  }
}

void cFont::RenderFullCache(bool bPreload) {
  if (!m_lpFastFont) return;
  cFastFont& cache = *m_lpFastFont;
  // Preloading starts the cache over, so cells given out earlier are forgotten.
  if (bPreload) {
    cache.m_vEntries.clear();
    cache.m_nCount = 0;
    // The list is a run of two-byte characters ended by a zero byte; filling stops at the first
    // one the cache refuses.
    for (const char* p = GlyphCachePreload(); p[0] && p[1]; p += 2)
      if (!cache.AddChar(p)) break;
  }
  // This wipes the cells of all characters, so each entry has to be drawn again; the full-width
  // space needs only its empty cell.
  DDFillSurface(&cache.m_Surface, 0);
  for (const cFastFont::Entry& e : cache.m_vEntries)
    if (std::memcmp(e.bytes, "　", 2) != 0) DrawGlyphInCell(&cache.m_Surface, e.x, e.y, 0, e.bytes, 2);
}

void cFont::RebuildCaches() {
  for (cFastFont* cache : {m_lpFastFont_Half.get(), m_lpFastFont.get()}) {
    if (!cache) continue;
    // Under Direct3D a cache whose contents survived is left alone; under DirectDraw both are
    // rendered on each call.
    if (lpDTCon && !DDIsContentsLost(&cache->m_Surface)) continue;
    if (cache == m_lpFastFont_Half.get())
      RenderHalfCache();
    else
      RenderFullCache(false);
    // The mark goes only after the cells are back, so the next call does not render them again.
    DDClearContentsLost(&cache->m_Surface);
  }
}

int CreateFontTable(cFont* lpFonts, const cFontDesc* lpDescs, int nCount) {
  auto surface = [](int index) -> DDSURFACEDATA* {
    // An index outside the surface table, or no table at all, gives a font without that picture.
    if (!DDSet.lpSurfaceTable || index < 0 || index >= DDSet.nTableSize) return nullptr;
    return &DDSet.lpSurfaceTable[index];
  };
  for (int i = 0; i < nCount; ++i) {
    const cFontDesc& d = lpDescs[i];
    lpFonts[i].Create(d.face, d.width, d.height, d.advance, d.lineHeight, d.colour, d.shadow, surface(d.boxImage),
                      d.frame, d.frameColour, surface(d.letterImage), d.cache);
  }
  return 1;
}

// Digit n starts at n times the advance, which is how a number image can be cut up;
// CreateNumberImages makes the surface ten advances wide to match.
void RenderDigitStrip(DDSURFACEDATA* lpSD, cFont* lpFont) {
  DDFillSurface(lpSD, 0);
  lpFont->DrawText(lpSD, 0, 0, "0123456789");
}

// The three arrays and the fonts run in parallel for nCount entries, and the fonts must already be
// created, as each strip is drawn with its own.
bool CreateNumberImages(DDSURFACEDATA* lpSurfaces, const cBmpDesc* lpBmps, int nCount, cFont* lpFonts,
                        const cFontDesc* lpDescs) {
  bool ok = true;
  for (int i = 0; i < nCount; ++i) {
    const cBmpDesc& b = lpBmps[i];
    if (!DDCreateSurface(&lpSurfaces[i], lpDescs[i].advance * 10, lpDescs[i].lineHeight, b.m_bColorKey, b.m_nDDMemory,
                         b.m_nMemoryType, b.m_bShared, 0)) {
      // One failure does not stop the others; it is only remembered for the result.
      ok = false;
      continue;
    }
    RenderDigitStrip(&lpSurfaces[i], &lpFonts[i]);
  }
  return ok;
}
