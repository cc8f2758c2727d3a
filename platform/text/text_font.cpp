/*
 * Finds font files for face names or code points and turns glyphs into horizontal runs of ink for
 * a caller's sink. A name is looked up among the registered files, then in fontconfig, then
 * replaced by a Gothic face; TextFont::Create opens the file with FreeType and fixes the cell and
 * ascent. Measuring and drawing share one glyph cache per font, so widths and pen moves agree. One
 * lock guards both libraries, the registered files and the caches. The early loading thread takes
 * it too, so that thread must be joined before the lock is taken, never under it.
 */
#include "platform/text/text_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/text/shown_text.h"

namespace plat {
namespace {

// FreeType's library and fontconfig are shared by every font: one lock for both.
std::mutex& Lock() {
  // Not recursive: MatchLocked and GetGlyph run with it held and must not take it again.
  static std::mutex mutex;
  return mutex;
}

// The early reading of fontconfig's configuration: started once, joined by the
// first match or at exit.
struct FontPreparation {
  std::mutex mutex;
  std::thread thread;
  bool started = false;
};

// Never destroyed: exit handlers may still join it.
FontPreparation& Preparation() {
  static auto* preparation = new FontPreparation;
  return *preparation;
}

// Passes straight through when no thread was started or it was joined already. Callers arriving
// together wait on the preparation's mutex until the first has joined.
void JoinPreparation() {
  FontPreparation& p = Preparation();
  std::lock_guard<std::mutex> guard(p.mutex);
  if (p.thread.joinable()) p.thread.join();
}

FT_Library Library() {
  // Set up once, at the first use; a failure stays null, which callers check before opening a
  // face.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

// Family (lower case) -> file, filled by RegisterFontFile.
std::map<std::string, FaceMatch>& Registered() {
  static std::map<std::string, FaceMatch> fonts;
  return fonts;
}

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters stay whole.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
// u8 literals are char8_t in C++20; the names compared here are plain UTF-8 bytes.
std::string_view U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// A face fontconfig holds under exactly this family name.
bool FindFamily(const std::string& family, FaceMatch* out) {
  if (!FcInit()) return false;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // Fontconfig answers with its nearest face even for an unknown family, so the names of the face
  // found must be compared with the one asked for.
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!found) return false;
  bool exact = false;
  FcChar8* name = nullptr;
  // A face can carry several family names, for example one per language; a match with one of them
  // is enough.
  for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (Lower(reinterpret_cast<const char*>(name)) == Lower(family)) exact = true;
  }
  FcChar8* file = nullptr;
  int index = 0;
  if (exact && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    // The strings belong to the pattern found and must be copied before it is destroyed.
    out->file = reinterpret_cast<const char*>(file);
    out->index = index;
    out->family = family;
  } else {
    exact = false;
  }
  FcPatternDestroy(found);
  return exact;
}

// The face fontconfig matches best for a pattern (which this destroys); with a
// code point given, the face must hold it.
bool BestFace(FcPattern* pattern, FaceMatch* out, uint32_t code = 0) {
  // The pattern must be completed by these two calls before FcFontMatch, which expects a
  // substituted pattern. On failure out stays untouched.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!found) return false;
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  FcCharSet* set = nullptr;
  int index = 0;
  bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
  // The best match may still lack the wanted character, so its character set decides. Code 0 skips
  // the test.
  if (ok && code)
    ok = FcPatternGetCharSet(found, FC_CHARSET, 0, &set) == FcResultMatch && FcCharSetHasChar(set, code);
  if (ok) {
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    out->file = reinterpret_cast<const char*>(file);
    out->index = index;
    if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch)
      out->family = reinterpret_cast<const char*>(family);
  }
  FcPatternDestroy(found);
  return ok;
}

// Any face fontconfig offers for Japanese text (when even the Gothic face is missing).
bool AnyJapaneseFace(FaceMatch* out) {
  return FcInit() && BestFace(FcNameParse(reinterpret_cast<const FcChar8*>(u8"sans-serif:lang=ja")), out);
}

// The installed family that stands for a face of the Windows font set, or the
// name itself.
std::string NearestFamily(const std::string& utf8) {
  const std::string lower = Lower(utf8);
  // Tested first because the proportional names contain the plain ones: "MS PGothic" holds both
  // "pgothic" and "gothic" and gives IPAPGothic, while "MS Gothic" gives IPAGothic.
  const bool proportional = Contains(utf8, U8(u8"Ｐ")) || Contains(lower, "pgothic") ||
                            Contains(lower, "pmincho") || Contains(utf8, U8(u8"ＵＩ")) ||
                            Contains(lower, " ui ") || Contains(utf8, U8(u8"メイリオ")) ||
                            Contains(lower, "meiryo");
  if (Contains(utf8, U8(u8"ゴシック")) || Contains(lower, "gothic") || Contains(utf8, U8(u8"メイリオ")) ||
      Contains(lower, "meiryo"))
    return proportional ? "IPAPGothic" : "IPAGothic";
  if (Contains(utf8, U8(u8"明朝")) || Contains(lower, "mincho"))
    return proportional ? "IPAPMincho" : "IPAMincho";
  return utf8;
}

FaceMatch MatchLocked(const char* faceCp932) {
  const std::string utf8 = Cp932TextToUtf8(faceCp932, int(std::strlen(faceCp932)));
  FaceMatch match;
  auto it = Registered().find(Lower(utf8));
  if (it != Registered().end()) return it->second;
  const std::string family = NearestFamily(utf8);
  if (FindFamily(family, &match)) return match;
  match.fallback = true;
  auto gothic = Registered().find("ipagothic");
  if (gothic != Registered().end()) {
    match = gothic->second;
    // Set again, as the copy of the registered entry has overwritten the flag.
    match.fallback = true;
    return match;
  }
  if (FindFamily("IPAGothic", &match) || AnyJapaneseFace(&match)) match.fallback = true;
  return match;
}

struct Glyph {
  int advance = 0;
  int left = 0, top = 0;  // bitmap origin relative to the pen on the baseline
  int width = 0, rows = 0;
  std::vector<uint8_t> ink;  // width x rows, 1 = ink
};

}  // namespace

void PrepareFontMatching() {
  FontPreparation& p = Preparation();
  std::lock_guard<std::mutex> guard(p.mutex);
  if (p.started) return;
  // Set before the attempt, so a failed start is not tried again.
  p.started = true;
  // Registered before the thread exists, so that a thread once started is also joined at exit.
  static const bool joinAtExit = std::atexit(JoinPreparation) == 0;
  if (!joinAtExit) return;  // the first match reads it then
  // A thread that cannot be started is no error: the matching functions call FcInit themselves.
  try {
    p.thread = std::thread([] {
      // Takes only the font lock, not the preparation's mutex, which JoinPreparation holds while
      // it waits for this thread.
      std::lock_guard<std::mutex> fontGuard(Lock());
      FcInit();
    });
  } catch (const std::system_error&) {
  }
}

void FinishFontMatchingPreparation() { JoinPreparation(); }

FaceMatch MatchFontFace(const char* faceCp932) {
  // Must come before the lock: the thread needs that same lock to finish, so joining under it
  // would wait forever.
  JoinPreparation();
  std::lock_guard<std::mutex> guard(Lock());
  return MatchLocked(faceCp932);
}

bool FaceHasCodePoint(const FaceMatch& face, uint32_t code) {
  JoinPreparation();
  std::lock_guard<std::mutex> guard(Lock());
  // Character sets by file and face index, read once from fontconfig's cache.
  static std::map<std::pair<std::string, int>, FcCharSet*> sets;
  auto key = std::make_pair(face.file, face.index);
  auto it = sets.find(key);
  // A face without a character set is stored as null, so fontconfig is asked once per file and
  // index whatever the answer.
  if (it == sets.end()) {
    FcCharSet* set = nullptr;
    if (FcInit()) {
      FcPattern* pattern = FcPatternCreate();
      FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(face.file.c_str()));
      FcPatternAddInteger(pattern, FC_INDEX, face.index);
      // Only the character set is asked for; the list is narrowed by file and face index.
      FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
      FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
      FcCharSet* found = nullptr;
      if (fonts && fonts->nfont > 0 && FcPatternGetCharSet(fonts->fonts[0], FC_CHARSET, 0, &found) == FcResultMatch)
        set = FcCharSetCopy(found);
      if (fonts) FcFontSetDestroy(fonts);
      FcObjectSetDestroy(objects);
      FcPatternDestroy(pattern);
    }
    it = sets.emplace(key, set).first;
  }
  // Null means fontconfig does not know the face, which counts as holding the character.
  return !it->second || FcCharSetHasChar(it->second, code);
}

FaceMatch MatchFaceWithCodePoint(uint32_t code) {
  JoinPreparation();
  std::lock_guard<std::mutex> guard(Lock());
  FaceMatch match;
  if (!FcInit()) return match;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(u8"sans-serif"));
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, code);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  // The pattern keeps its own reference to the set.
  FcCharSetDestroy(wanted);
  // When no face holds the character, match keeps its empty file.
  BestFace(pattern, &match, code);
  return match;
}

// Opens the file only to learn the family name of its first face, then closes it; Create opens it
// again when a font is made. A file without a family name is refused, and a later file of the same
// family, whatever its letter case, replaces the earlier one.
bool RegisterFontFile(const char* path) {
  std::lock_guard<std::mutex> guard(Lock());
  if (!Library()) return false;
  FT_Face face = nullptr;
  if (FT_New_Face(Library(), path, 0, &face) != 0) return false;
  FaceMatch match;
  match.file = path;
  match.family = face->family_name ? face->family_name : "";
  FT_Done_Face(face);
  if (match.family.empty()) return false;
  Registered()[Lower(match.family)] = match;
  return true;
}

struct TextFont::Impl {
  FT_Face face = nullptr;
  // Filled during measuring and drawing, which are const; the font lock guards it.
  mutable std::unordered_map<uint32_t, Glyph> glyphs;  // by code point

  ~Impl() {
    std::lock_guard<std::mutex> guard(Lock());
    if (face) FT_Done_Face(face);
  }

  // Called with the lock held.
  const Glyph& GetGlyph(uint32_t code) const {
    auto it = glyphs.find(code);
    // References to entries stay valid when later glyphs are added, since an unordered_map does
    // not move its elements.
    if (it != glyphs.end()) return it->second;
    Glyph glyph;
    // Code 0 and characters the face lacks both give index 0, the missing glyph.
    FT_UInt index = code ? FT_Get_Char_Index(face, code) : 0;
    // A glyph that fails to load is still cached, blank and with no advance.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
      FT_GlyphSlot slot = face->glyph;
      // The advance is in 1/64 pixel and is rounded to the nearest: 544 (8.5 pixels) gives 576 >>
      // 6 = 9, while 543 gives 8.
      glyph.advance = int((slot->advance.x + 32) >> 6);
      glyph.left = slot->bitmap_left;
      glyph.top = slot->bitmap_top;
      const FT_Bitmap& bitmap = slot->bitmap;
      glyph.width = int(bitmap.width);
      glyph.rows = int(bitmap.rows);
      glyph.ink.assign(size_t(glyph.width) * glyph.rows, 0);
      for (int y = 0; y < glyph.rows; ++y) {
        // The pitch is the step in bytes from one row to the next, which may be wider than the ink
        // itself.
        const unsigned char* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
          // Monochrome rows hold eight pixels a byte, leftmost in the highest bit: x = 10 is in
          // byte 1, shifted right by 5. Other bitmaps count as ink from 128 up.
          bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                                            : row[x] >= 128;
          glyph.ink[size_t(y) * glyph.width + x] = on;
        }
      }
    }
    return glyphs.emplace(code, std::move(glyph)).first->second;
  }

  // Hands the glyph's ink to sink with the pen at (pen, baseline); returns
  // the pen moved past the glyph.
  static int Ink(const Glyph& glyph, int pen, int baseline, SpanSink sink, void* ctx) {
    for (int row = 0; row < glyph.rows; ++row) {
      const uint8_t* ink = glyph.ink.data() + size_t(row) * glyph.width;
      // Joins neighbouring ink into one call: a row 0 1 1 0 1 gives a run of 2 at column 1 and a
      // run of 1 at column 4.
      for (int col = 0; col < glyph.width;) {
        if (!ink[col]) {
          ++col;
          continue;
        }
        int start = col;
        while (col < glyph.width && ink[col]) ++col;
        // top counts upwards from the baseline to the first row, so it is subtracted while row is
        // added.
        sink(ctx, pen + glyph.left + start, baseline - glyph.top + row, col - start);
      }
    }
    return pen + glyph.advance;
  }
};

TextFont::TextFont(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
TextFont::~TextFont() = default;

std::shared_ptr<TextFont> TextFont::Create(const char* faceCp932, int height, int width) {
  std::lock_guard<std::mutex> guard(Lock());
  if (!Library() || height <= 0) return nullptr;
  FaceMatch match = MatchLocked(faceCp932);
  if (match.file.empty()) return nullptr;
  auto impl = std::make_unique<Impl>();
  if (FT_New_Face(Library(), match.file.c_str(), match.index, &impl->face) != 0) {
    impl->face = nullptr;
    return nullptr;
  }
  FT_Face face = impl->face;
  // Lets the glyph lookups take Unicode code points.
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  int cell = height, ascent = 0;
  if (FT_IS_SCALABLE(face)) {
    // FreeType wants the width of the em, which is a full-width character, hence twice the
    // half-width one. A width of 0 makes it follow the height.
    FT_Set_Pixel_Sizes(face, width > 0 ? FT_UInt(width) * 2 : 0, FT_UInt(height));
    // FreeType gives the descender as negative below the baseline, so it is negated to add up with
    // the ascender.
    const int asc = face->ascender, desc = -face->descender;
    // Integer rounding to the nearest: height 20 with ascender 880 and descender 120 is 17.6,
    // computed as 36200 / 2000 = 18. A face without a usable sum puts the baseline at the cell's
    // bottom.
    ascent = asc + desc > 0 ? (height * asc * 2 + (asc + desc)) / ((asc + desc) * 2) : height;
  } else if (face->num_fixed_sizes > 0) {
    // Of two strikes equally near, the earlier one stays.
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
      if (std::abs(face->available_sizes[i].height - height) <
          std::abs(face->available_sizes[best].height - height))
        best = i;
    }
    FT_Select_Size(face, best);
    // The strike's metrics are in 1/64 pixel; ascent 14 and descender -2 make a cell of 16.
    ascent = int(face->size->metrics.ascender >> 6);
    cell = ascent - int(face->size->metrics.descender >> 6);
    if (cell <= 0) cell = face->available_sizes[best].height;
  }
  // Keeps the baseline inside the cell, whatever the face's metrics say.
  if (ascent < 0) ascent = 0;
  if (ascent > cell) ascent = cell;
  // The constructor is private, so make_shared cannot reach it.
  std::shared_ptr<TextFont> font(new TextFont(std::move(impl)));
  font->m_match = std::move(match);
  font->m_height = cell;
  font->m_ascent = ascent;
  return font;
}

TextExtent TextFont::Measure(const char* text, int count) const {
  std::lock_guard<std::mutex> guard(Lock());
  TextExtent extent{0, m_height};
  // A negative count is read as an empty text, which has width 0 and the full cell height.
  ShownTextReader reader(std::string_view(text, size_t(std::max(count, 0))));
  for (ShownChar c; reader.Next(&c);) extent.cx += m_impl->GetGlyph(c.code).advance;
  return extent;
}

TextExtent TextFont::MeasureChar(uint32_t code) const {
  std::lock_guard<std::mutex> guard(Lock());
  return TextExtent{m_impl->GetGlyph(code).advance, m_height};
}

bool TextFont::HasGlyph(const char* text, int count) const {
  if (!text || count <= 0) return false;
  ShownChar c;
  std::lock_guard<std::mutex> guard(Lock());
  ShownTextReader reader(std::string_view(text, size_t(count)));
  // Asks the face's character map only, so nothing is rendered or cached.
  return reader.Next(&c) && c.code != 0 && FT_Get_Char_Index(m_impl->face, c.code) != 0;
}

int TextFont::Draw(int x, int y, const char* text, int count, SpanSink sink, void* ctx) const {
  // The lock is held while sink runs, so sink must not call back into functions that take it, such
  // as Measure or MatchFontFace.
  std::lock_guard<std::mutex> guard(Lock());
  const int baseline = y + m_ascent;
  int pen = x;
  ShownTextReader reader(std::string_view(text, size_t(std::max(count, 0))));
  // The pen moves by the same cached advances Measure adds up, so the result is x plus the
  // measured width.
  for (ShownChar c; reader.Next(&c);) pen = m_impl->Ink(m_impl->GetGlyph(c.code), pen, baseline, sink, ctx);
  return pen;
}

int TextFont::DrawChar(int x, int y, uint32_t code, SpanSink sink, void* ctx) const {
  std::lock_guard<std::mutex> guard(Lock());
  // Sink runs under the lock here too.
  return m_impl->Ink(m_impl->GetGlyph(code), x, y + m_ascent, sink, ctx);
}

}  // namespace plat
