// Fonts: cFont draws Shift-JIS text on any surface with either back end, through
// the video layer's monochrome FreeType text (glyph ink is written straight into
// the destination's pixels, so a transparent work surface is not needed). Text is
// read as it is shown (plat::ShownTextReader: a name kept in its raw bytes as
// its own characters). Fixed pitch text is laid out character by character on
// the advance grid; proportional text line by line. A font may keep two glyph
// caches (glyph_cache.h) that turn text into blits inside one sprite batch.
// Fonts also draw framed text boxes and the digit strips that DDDrawNumber
// blits from.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/dd_context.h"
#include "platform/text/shown_text.h"
#include "platform/text/text_font.h"

class cFastFont;

// One entry of the project's font table.
struct cFontDesc {
  char face[256];
  int32_t width, height, advance, lineHeight, colour, shadow, boxImage, frame, frameColour, letterImage, cache;
};

inline constexpr int kFontCount = 3;
// Copies a face name (up to 255 bytes, cut at a character boundary) and ten values
// into a descriptor, in the order height, advance, lineHeight, colour, shadow,
// boxImage, frame, frameColour, letterImage, cache; the width becomes 0 (the
// face's own aspect).
void SetFontInfo(cFontDesc* lpDesc, const char* lpName, const int32_t* lpValues);
// Fills the three default descriptors (small, normal, large) through SetFontInfo.
void InitFontTable(cFontDesc* lpDescs);

struct SIZE {
  int32_t cx, cy;
};

class cFont {
 public:
  cFont();
  ~cFont();
  cFont(const cFont&) = delete;
  cFont& operator=(const cFont&) = delete;

  // Gives back the face and the glyph caches and leaves the font as a new one
  // (not among the live fonts); Create may make it again.
  void Release();

  // Surfaces are pointers (box background and letter pictures; either may be null).
  bool Create(const char* lpFace, int nWidth, int nHeight, int nAdvance, int nLineHeight, int nColour, int bShadow,
              DDSURFACEDATA* lpBoxImage, int nFrame, int nFrameColour, DDSURFACEDATA* lpLetterImage, int nCache);

  void DrawText(DDSURFACEDATA* lpDstSD, int nX, int nY, const char* lpText, int bPlain = 0);
  // At most 255 bytes of formatted text (cut at a character boundary).
  void DrawTextF(DDSURFACEDATA* lpDstSD, int nX, int nY, const char* lpFormat, ...)
      __attribute__((format(printf, 5, 6)));
  void DrawTextBox(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight);
  void DrawTextInBox(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, const char* lpText,
                     int nMargin);
  void DrawTextInBoxFontColor(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, const char* lpText,
                              int nMargin) {
    DrawTextInBox(lpDstSD, nX, nY, nWidth, nHeight, lpText, nMargin);
  }
  // At most 511 bytes of formatted text, margin 0.
  void DrawTextInBoxF(DDSURFACEDATA* lpDstSD, int nX, int nY, int nWidth, int nHeight, const char* lpFormat, ...)
      __attribute__((format(printf, 7, 8)));

  // Largest line width and lines x lineHeight, measured with the face (lines of
  // at most 511 bytes).
  SIZE GetTextExtent(const char* lpText) const;
  // The same for fixed pitch: characters per line x advance.
  SIZE MeasureTextBmpFont(const char* lpText) const;
  // Fixed pitch: MeasureTextBmpFont; proportional: GetTextExtent.
  SIZE MeasureText(const char* lpText) const;

  // The centring and the shadow shape every glyph: a change draws the glyphs
  // already in the caches again, so that a cached glyph still looks as the
  // same glyph drawn directly.
  void SetCentring(bool bOn);
  // Shadows are drawn under Direct3D only: under DirectDraw the call leaves them off.
  void SetShadow(bool bOn);
  void SetLetterImage(DDSURFACEDATA* lpSD) {
    m_lpLetterImage = lpSD;
    m_bLetterPictures = lpSD != nullptr;
  }
  // Lower-case letters drawn as pictures of the letter image (when there is one).
  void SetLetterPictures(bool bOn) { m_bLetterPictures = bOn && m_lpLetterImage; }
  bool LetterPictures() const { return m_bLetterPictures; }
  bool Shadow() const { return m_bShadow; }
  // How far right and down the shadow lies from the text (0 without a shadow).
  int ShadowOffset() const;
  bool Centring() const { return m_bCentring; }

  // Glyph caches.
  void RenderHalfCache();
  void RenderFullCache(bool bPreload);
  void RebuildCaches();
  cFastFont* HalfCache() const { return m_lpFastFont_Half.get(); }
  cFastFont* FullCache() const { return m_lpFastFont.get(); }

  // One character's glyph at (x, y), placed as the glyph of its CP932 bytes
  // (with the offsets of single-byte glyphs), or as a double-byte one when it
  // has none (a character of a name kept in its raw bytes).
  void DrawGlyph(DDSURFACEDATA* lpTarget, int nX, int nY, const plat::ShownChar& c);

  int Advance() const { return m_nAdvance; }
  // The fixed character width; 0 lays text out proportionally.
  void SetAdvance(int nAdvance) { m_nAdvance = nAdvance; }
  int LineHeight() const { return m_nLineHeight; }
  // The thickness of the frame drawn around a box of text.
  int Frame() const { return m_nFrame; }
  int Height() const { return m_nHeight; }
  const plat::TextFont* Face() const { return m_lpFace.get(); }

 private:
  void DrawString(DDSURFACEDATA* lpTarget, int nX, int nY, DDSURFACEDATA* lpCacheSD, int nCX, int nCY,
                  const char* lpText, bool bLetterPictures);
  // The glyphs of count bytes on one line, shadow first, with the cell's top-left at (x, y).
  void Ink(DDSURFACEDATA* lpTarget, int nX, int nY, const char* lpText, int nCount);
  // The glyphs draw(x, y, sink, ctx) hands to the sink, shadow first, with the cell's top-left at (x, y).
  template <typename Draw>
  void InkWith(DDSURFACEDATA* lpTarget, int nX, int nY, const Draw& draw);
  void DrawLetterImages(DDSURFACEDATA* lpDstSD, int nX, int nY, const char* lpText);
  bool BracketFace() const;
  // Draws a character just added to the full-width cache into its cell.
  bool RenderNewCell(const char* lpChar);
  // Draws every cached glyph again as the font now draws it (the characters
  // added on first use kept in their cells).
  void RenderCachesAgain();
  // A glyph rendered into the cache cell at (cell x, cell y), shifted right by
  // shift: its ink (and shadow) stays inside the cell, so that no glyph marks
  // the cells beside or below it.
  void DrawGlyphInCell(DDSURFACEDATA* lpCacheSD, int nCellX, int nCellY, int nShift, const char* lpText, int nCount);

  plat::TextFontPtr m_lpFace;
  std::string m_strFace;
  int m_nWidth = 0, m_nHeight = 0, m_nAdvance = 0, m_nLineHeight = 0, m_nColour = 0;
  uint32_t m_dwTextColor = 0, m_dwShadowColor = 0;
  bool m_bShadow = false;
  bool m_bCentring = false;
  DDSURFACEDATA* m_lpBoxImage = nullptr;
  int m_nFrame = 0, m_nFrameColour = 0;
  DDSURFACEDATA* m_lpLetterImage = nullptr;
  bool m_bLetterPictures = false;
  int m_nCache = 0;
  std::unique_ptr<cFastFont> m_lpFastFont_Half;
  std::unique_ptr<cFastFont> m_lpFastFont;
  // While a cache cell is rendered, its top-left corner (ink is clipped to the cell).
  bool m_bInCell = false;
  int m_nCellX = 0, m_nCellY = 0;
};

// The fonts alive (the device restore walks them).
const std::vector<cFont*>& LiveFonts();

// Gives back a font's face and glyph caches and leaves it as a new, empty font
// (off the list of live fonts). Shut-down does this while the graphics layer
// still exists.
void ResetFont(cFont* lpFont);

// Creates font i from descriptor i (surfaces by their index in the surface table
// handed to DDInit); returns 1.
int CreateFontTable(cFont* lpFonts, const cFontDesc* lpDescs, int nCount);
// Surface i (advance x 10 by lineHeight, with bitmap descriptor i's settings)
// holding "0123456789" drawn with font i.
bool CreateNumberImages(DDSURFACEDATA* lpSurfaces, const cBmpDesc* lpBmps, int nCount, cFont* lpFonts,
                        const cFontDesc* lpDescs);
void RenderDigitStrip(DDSURFACEDATA* lpSD, cFont* lpFont);
