#include "graphics/font.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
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

namespace {

constexpr int kMaxLineBytes = 511;

std::vector<cFont*>& FontList() {
  static std::vector<cFont*> fonts;
  return fonts;
}

uint32_t PaletteRgb(int index) {
  const PALETTEENTRY& e = BasePalette[index & 255];
  return uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
}

// Paints ink spans in one raw pixel value, clipped to the surface.
struct InkTarget {
  plat::Surface* surface;
  uint32_t pixel;
  static void Span(void* ctx, int x, int y, int length) {
    auto* t = static_cast<InkTarget*>(ctx);
    plat::Surface* s = t->surface;
    if (y < 0 || y >= s->Height()) return;
    int x0 = std::max(x, 0), x1 = std::min(x + length, s->Width());
    for (int i = x0; i < x1; ++i) s->SetPixel(i, y, t->pixel);
  }
};

// Splits a text into lines (up to a newline or the end); each at most 511 bytes,
// cut at a character boundary.
template <typename F>
void ForEachLine(const char* text, F&& f) {
  const char* p = text;
  for (;;) {
    const char* end = std::strchr(p, '\n');
    size_t length = end ? size_t(end - p) : std::strlen(p);
    f(p, int(CutAtCharBoundary(p, length, kMaxLineBytes)));
    if (!end) break;
    p = end + 1;
  }
}

bool IsPair(const char* p) { return IsDoubleByte(p) != 0; }

}  // namespace

void InitFontTable(cFontDesc* lpDescs) {
  const int32_t heights[kFontCount] = {10, 16, 30}, advances[kFontCount] = {10, 16, 32};
  const int32_t caches[kFontCount] = {2, 2, 0};
  for (int i = 0; i < kFontCount; ++i) {
    cFontDesc& d = lpDescs[i];
    std::memset(&d, 0, sizeof d);
    std::strncpy(d.face, "ＭＳ ゴシック", sizeof d.face - 1);
    d.width = 0;
    d.height = heights[i];
    d.advance = advances[i];
    d.lineHeight = advances[i];
    d.colour = 241;
    d.shadow = 1;
    d.boxImage = 46;
    d.frame = 1;
    d.frameColour = 240;
    d.letterImage = 51;
    d.cache = caches[i];
  }
}

const std::vector<cFont*>& LiveFonts() { return FontList(); }

cFont::cFont() = default;

cFont::~cFont() { Release(); }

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
}

bool cFont::Create(const char* lpFace, int nWidth, int nHeight, int nAdvance, int nLineHeight, int nColour,
                   int bShadow, DDSURFACEDATA* lpBoxImage, int nFrame, int nFrameColour, DDSURFACEDATA* lpLetterImage,
                   int nCache) {
  m_strFace = lpFace ? std::string(lpFace, CutAtCharBoundary(lpFace, std::strlen(lpFace), 255)) : "";
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_nAdvance = nAdvance;
  m_nLineHeight = nLineHeight;
  m_nColour = nColour;
  m_dwTextColor = 0xFF000000u | PaletteRgb(nColour);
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
  if (std::find(FontList().begin(), FontList().end(), this) == FontList().end()) FontList().push_back(this);

  // Glyph caches.
  m_lpFastFont_Half.reset();
  m_lpFastFont.reset();
  if (nCache == 0) return m_lpFace != nullptr;
  if (nAdvance == 0 || nLineHeight == 0) {
    WriteLogF("※フォントクラスで文字間が未設定！");
    return m_lpFace != nullptr;
  }
  int columns, rows;
  if (lpDTCon) {
    columns = std::min(1024 / nAdvance, 32);
    rows = std::min(1024 / nLineHeight, 32);
  } else {
    columns = std::min(DDSet.nWidth / nAdvance, 32);
    rows = std::min(DDSet.nHeight / nLineHeight, 30);
  }
  m_lpFastFont_Half = std::make_unique<cFastFont>(0, nAdvance, nLineHeight, 16, 16);
  if (!m_lpFastFont_Half->IsValid()) WriteLogF("m_lpFastFont_Half Err");
  m_lpFastFont = std::make_unique<cFastFont>(1, nAdvance, nLineHeight, columns, rows);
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

bool cFont::BracketFace() const { return !m_bCentring && m_strFace == "ＭＳ Ｐゴシック"; }

void cFont::Ink(DDSURFACEDATA* lpTarget, int nX, int nY, const char* lpText, int nCount) {
  if (!m_lpFace || !lpTarget || nCount <= 0) return;
  DDSURFACEDATA* sd = DDResolveAlias(lpTarget);
  DDResolveVirtual(&sd);
  plat::Surface* s = sd->Pixels();
  if (!s) return;
  auto pixelOf = [&](uint32_t argb) {
    return s->Format() == plat::PixelFormat::I8 ? uint32_t(m_nColour) : plat::FromArgb(s->Format(), argb);
  };
  if (m_bShadow) {
    const int d = std::max(1, m_nLineHeight / 16);
    InkTarget shadow{s, pixelOf(m_dwShadowColor)};
    m_lpFace->Draw(nX + d, nY + d, lpText, nCount, InkTarget::Span, &shadow);
  }
  InkTarget ink{s, pixelOf(m_dwTextColor)};
  m_lpFace->Draw(nX, nY, lpText, nCount, InkTarget::Span, &ink);
}

void cFont::DrawGlyph(DDSURFACEDATA* lpTarget, int nX, int nY, const char* lpText, int nCount) {
  if (m_bCentring && m_lpFace) {
    const plat::TextExtent e = m_lpFace->Measure(lpText, nCount);
    Ink(lpTarget, nX + m_nAdvance / 2 - e.cx / 2, nY + m_nLineHeight / 2 - e.cy / 2, lpText, nCount);
  } else if (nCount == 1) {
    Ink(lpTarget, nX + m_nAdvance / 8, nY + m_nLineHeight / 16 - 1, lpText, 1);
  } else {
    Ink(lpTarget, nX, nY, lpText, nCount);
  }
}

void cFont::DrawString(DDSURFACEDATA* lpTarget, int nX, int nY, DDSURFACEDATA* lpCacheSD, int nCX, int nCY,
                       const char* lpText, bool bLetterPictures) {
  DDSpriteBegin(1);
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
  int pen = 0, line = 0;
  for (const char* p = lpText; *p;) {
    if (*p == '\n') {
      pen = 0;
      line += m_nLineHeight;
      ++p;
      continue;
    }
    if (IsPair(p)) {
      if (std::memcmp(p, "　", 2) != 0) {
        if (cached && (m_lpFastFont->DrawCached(lpCacheSD, nCX + pen, nCY + line, p, 1) ||
                       (m_lpFastFont->AddChar(p) && RenderNewCell(p) &&
                        m_lpFastFont->DrawCached(lpCacheSD, nCX + pen, nCY + line, p, 1)))) {
        } else {
          int shift = 0;
          if (brackets && (!std::memcmp(p, "（", 2) || !std::memcmp(p, "）", 2) || !std::memcmp(p, "｛", 2) ||
                           !std::memcmp(p, "｝", 2)))
            shift = m_nAdvance / 4;
          if (cached)
            DrawGlyph(lpCacheSD, nCX + pen + shift, nCY + line, p, 2);
          else
            DrawGlyph(lpTarget, nX + pen + shift, nY + line, p, 2);
        }
      }
      pen += m_nAdvance;
      p += 2;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(*p);
    const bool letter = bLetterPictures && m_lpLetterImage && c >= 'a' && c <= 'z';
    if (c != ' ' && !letter) {
      const int shift = brackets && (c == '(' || c == ')' || c == '{' || c == '}') ? m_nAdvance / 4 : 0;
      if (cached)
        m_lpFastFont_Half->DrawHalf(lpCacheSD, nCX + pen, nCY + line, c, 1);
      else
        DrawGlyph(lpTarget, nX + pen + shift, nY + line, p, 1);
    }
    pen += m_nAdvance;
    ++p;
  }
  DDSpriteEnd();
}

bool cFont::RenderNewCell(const char* lpChar) {
  const cFastFont::Entry* e = m_lpFastFont->Find(lpChar);
  if (!e) return false;
  DrawGlyph(&m_lpFastFont->m_Surface, e->x, e->y, lpChar, 2);
  return true;
}

void cFont::DrawLetterImages(DDSURFACEDATA* lpDstSD, int nX, int nY, const char* lpText) {
  if (!m_bLetterPictures || !m_lpLetterImage || m_nAdvance == 0) return;
  DDSpriteBegin(0);
  int pen = 0, line = 0;
  for (const char* p = lpText; *p;) {
    if (*p == '\n') {
      pen = 0;
      line += m_nLineHeight;
      ++p;
      continue;
    }
    const int step = IsPair(p) ? 2 : 1;
    if (step == 1 && *p >= 'a' && *p <= 'z')
      DDBlt(lpDstSD, nX + pen, nY + line, m_nAdvance, m_nLineHeight, m_lpLetterImage, m_nAdvance * (*p - 'a'), 0, 1);
    pen += m_nAdvance;
    p += step;
  }
  DDSpriteEnd();
}

void cFont::DrawText(DDSURFACEDATA* lpDstSD, int nX, int nY, const char* lpText, int bPlain) {
  if (!lpDstSD || !lpText || bQuit) return;
  const bool letters = m_bLetterPictures && !bPlain;
  DrawString(lpDstSD, nX, nY, m_lpFastFont ? lpDstSD : nullptr, nX, nY, lpText, letters);
  if (letters) DrawLetterImages(lpDstSD, nX, nY, lpText);
}

void cFont::DrawTextF(DDSURFACEDATA* lpDstSD, int nX, int nY, const char* lpFormat, ...) {
  va_list args;
  va_start(args, lpFormat);
  std::string text = FormatStringV(lpFormat, args);
  va_end(args);
  text.resize(CutAtCharBoundary(text.c_str(), text.size(), 255));
  DrawText(lpDstSD, nX, nY, text.c_str());
}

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
    for (int i = 0; i < length; ++chars) i += (i + 1 < length && IsPair(p + i)) ? 2 : 1;
    size.cx = std::max(size.cx, chars * m_nAdvance);
  });
  size.cy = lines * m_nLineHeight;
  return size;
}

SIZE cFont::MeasureText(const char* lpText) const {
  return m_nAdvance ? MeasureTextBmpFont(lpText) : GetTextExtent(lpText);
}

void cFont::DrawTextBox(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight) {
  if (!m_lpBoxImage) return;
  if (nX == 10000) nX = m_lpBoxImage->nWidth / 2 - nWidth / 2;
  if (nY == 10000) nY = m_lpBoxImage->nHeight / 2 - nHeight / 2;
  DDBltFramed(lpDstSD, nX, nY, nWidth, nHeight, m_lpBoxImage, m_nFrame, uint32_t(m_nFrameColour));
}

void cFont::DrawTextInBox(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, const char* lpText,
                          int nMargin) {
  if (!lpText) return;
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
  DDFillSurface(&cache.m_Surface, 0);
  // Codes 16..255, each drawn alone in its cell as a single glyph (codes 0..15 are
  // never drawn); a lead byte is thus its own glyph, never paired with its neighbour.
  const bool brackets = BracketFace();
  for (int c = 16; c < 256; ++c) {
    if (c == ' ') continue;
    const char byte = char(c);
    const int shift = brackets && (c == '(' || c == ')' || c == '{' || c == '}') ? m_nAdvance / 4 : 0;
    DrawGlyph(&cache.m_Surface, (c % 16) * m_nAdvance + shift, (c / 16) * m_nLineHeight, &byte, 1);
  }
}

void cFont::RenderFullCache(bool bPreload) {
  if (!m_lpFastFont) return;
  cFastFont& cache = *m_lpFastFont;
  if (bPreload) {
    cache.m_vEntries.clear();
    cache.m_nCount = 0;
    for (const char* p = GlyphCachePreload(); p[0] && p[1]; p += 2)
      if (!cache.AddChar(p)) break;
  }
  DDFillSurface(&cache.m_Surface, 0);
  for (const cFastFont::Entry& e : cache.m_vEntries)
    if (std::memcmp(e.bytes, "　", 2) != 0) DrawGlyph(&cache.m_Surface, e.x, e.y, e.bytes, 2);
}

void cFont::RebuildCaches() {
  for (cFastFont* cache : {m_lpFastFont_Half.get(), m_lpFastFont.get()}) {
    if (!cache) continue;
    if (lpDTCon && !DDIsContentsLost(&cache->m_Surface)) continue;
    if (cache == m_lpFastFont_Half.get())
      RenderHalfCache();
    else
      RenderFullCache(false);
    DDClearContentsLost(&cache->m_Surface);
  }
}

int CreateFontTable(cFont* lpFonts, const cFontDesc* lpDescs, int nCount) {
  auto surface = [](int index) -> DDSURFACEDATA* {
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

void RenderDigitStrip(DDSURFACEDATA* lpSD, cFont* lpFont) {
  DDFillSurface(lpSD, 0);
  lpFont->DrawText(lpSD, 0, 0, "0123456789");
}

bool CreateNumberImages(DDSURFACEDATA* lpSurfaces, const cBmpDesc* lpBmps, int nCount, cFont* lpFonts,
                        const cFontDesc* lpDescs) {
  bool ok = true;
  for (int i = 0; i < nCount; ++i) {
    const cBmpDesc& b = lpBmps[i];
    if (!DDCreateSurface(&lpSurfaces[i], lpDescs[i].advance * 10, lpDescs[i].lineHeight, b.m_bColorKey, b.m_nDDMemory,
                         b.m_nMemoryType, b.m_bShared, 0)) {
      ok = false;
      continue;
    }
    RenderDigitStrip(&lpSurfaces[i], &lpFonts[i]);
  }
  return ok;
}
