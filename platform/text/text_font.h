// Fonts of the video layer: FreeType faces found through fontconfig, drawing
// Shift-JIS text (with the names kept in their raw bytes) monochrome (every
// pixel is either ink or untouched, so the colour keys of the surfaces drawn
// on stay exact).
//
// Face names are the game's (CP932). The fixed and the proportional Japanese
// Gothic faces map to IPAGothic and IPAPGothic; fonts registered with
// RegisterFontFile (test fonts) are found by their family name first; any other
// name goes to fontconfig, and a name fontconfig does not know falls back to
// IPAGothic (the match says so, for a report line).
//
// Metrics: the height asked for is the cell height and the em size of scalable
// faces (a full-width glyph of a 16-pixel font is 16 pixels wide); the ascent is
// the face's ascender share of the cell, rounded. A bitmap face (BDF, PCF) keeps
// the strike nearest to the height; its cell is the strike's ascent + descent.
// TextOut-style drawing puts the top-left of the cell at (x, y) and the baseline
// at y + Ascent(); the pen advances by each glyph's hinted advance.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

struct FaceMatch {
  std::string file;       // font file (UTF-8 path)
  int index = 0;          // face inside the file
  std::string family;     // family of the face found
  bool fallback = false;  // the face asked for is missing; the Gothic face stands in
};

// The font file that stands for a face name; file is empty when no face at all is found.
FaceMatch MatchFontFace(const char* faceCp932);

// Whether an installed face (found by MatchFontFace) holds a glyph for the
// code point, by the character set fontconfig keeps for it. A face fontconfig
// does not list (a registered test font) counts as holding every character.
bool FaceHasCodePoint(const FaceMatch& face, uint32_t code);
// An installed face that holds the code point, for a character that the face
// asked for lacks; file is empty when no installed face has it.
FaceMatch MatchFaceWithCodePoint(uint32_t code);

// Starts reading fontconfig's configuration and cache on a thread of its own,
// so that start-up work meanwhile (the display) hides it; the first match
// waits for it. Does nothing after the first call.
void PrepareFontMatching();
// Waits for that reading to end (a run that ends before its first match, such
// as a failed start, leaves no thread of it behind).
void FinishFontMatchingPreparation();

// Makes a font file (UTF-8 path) known under its family name, before fontconfig
// is asked. False when FreeType cannot read it.
bool RegisterFontFile(const char* path);

struct TextExtent {
  int cx = 0, cy = 0;
};

class TextFont {
 public:
  // height: cell height in pixels; width: average width of a half-width
  // character, 0 for the face's own proportions. Null when no face can be opened.
  static std::shared_ptr<TextFont> Create(const char* faceCp932, int height, int width);
  ~TextFont();
  TextFont(const TextFont&) = delete;
  TextFont& operator=(const TextFont&) = delete;

  const FaceMatch& Match() const { return m_match; }
  int Height() const { return m_height; }
  int Ascent() const { return m_ascent; }

  // Texts are game texts, read as they are shown (ShownTextReader: a name
  // kept in its raw bytes as its own characters, the rest as CP932).

  // Width of `count` bytes of text drawn on one line (the sum of the advances)
  // and the cell height, as GetTextExtentPoint32 answers.
  TextExtent Measure(const char* text, int count) const;

  // Whether the face holds a glyph for the first character of the text (a byte
  // with no Unicode form, or a code point the face lacks, has none: drawing it
  // would show the face's missing-glyph box).
  bool HasGlyph(const char* text, int count) const;

  // Calls sink for every run of ink pixels, row by row, with the cell's top-left
  // at (x, y). Returns the pen's end position (x + the width measured).
  using SpanSink = void (*)(void* ctx, int x, int y, int length);
  int Draw(int x, int y, const char* text, int count, SpanSink sink, void* ctx) const;

  // One character by its code point (0: the face's missing glyph), measured
  // and drawn as it is in a text.
  TextExtent MeasureChar(uint32_t code) const;
  int DrawChar(int x, int y, uint32_t code, SpanSink sink, void* ctx) const;

 private:
  struct Impl;
  explicit TextFont(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
  FaceMatch m_match;
  int m_height = 0;
  int m_ascent = 0;
};
using TextFontPtr = std::shared_ptr<TextFont>;

}  // namespace plat
