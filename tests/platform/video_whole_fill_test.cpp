// A whole-surface fill after an earlier one with the same value rewrites only
// what was written in between: every way of writing pixels must leave the
// surface as a fill of every pixel would.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/text/text_font.h"
#include "platform/video/d3d_raster.h"
#include "platform/video/ddraw_blit.h"
#include "platform/video/surface.h"
#include "platform/video/written_tiles.h"
#include "support/pipeline_states.h"
#include "support/temp_dir.h"
#include "support/test_font.h"

using namespace plat;

namespace {

// Every pixel set to v by a plain loop over the locked pixels.
void PlainFill(Surface& s, uint32_t v) {
  LockedRect lr;
  ASSERT_TRUE(s.Lock(&lr));
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      WritePixel(static_cast<uint8_t*>(lr.pBits) + size_t(y) * lr.Pitch + size_t(x) * s.Bpp(), s.Bpp(), v);
  s.Unlock();
}

bool IsD3DFormat(PixelFormat f) {
  return f == PixelFormat::X8R8G8B8 || f == PixelFormat::A8R8G8B8 || f == PixelFormat::R5G6B5 ||
         f == PixelFormat::A1R5G5B5;
}

D3DVertex V(float x, float y, float u, float v, uint32_t diffuse = 0xFFFFFFFF) {
  return {x, y, 0, 1, diffuse, u, v};
}

// A w x h quad at (x, y) showing the texture's part (sx, sy, sw, sh), in texels.
std::array<D3DVertex, 4> Quad(const Surface* tex, float x, float y, float w, float h, float sx, float sy, float sw,
                              float sh, uint32_t diffuse = 0xFFFFFFFF) {
  const float tw = tex ? float(tex->Width()) : 1, th = tex ? float(tex->Height()) : 1;
  return {V(x - .5f, y - .5f, sx / tw, sy / th, diffuse), V(x - .5f, y + h - .5f, sx / tw, (sy + sh) / th, diffuse),
          V(x + w - .5f, y - .5f, (sx + sw) / tw, sy / th, diffuse),
          V(x + w - .5f, y + h - .5f, (sx + sw) / tw, (sy + sh) / th, diffuse)};
}

PipelineState Textured(bool blend) { return testing_support::FastState(blend); }
// The diffuse colour alone (the fills of the quad batch).
PipelineState Coloured(bool blend) {
  PipelineState s = Textured(blend);
  s.colorOp = D3DTOP_SELECTARG2, s.alphaOp = D3DTOP_SELECTARG2, s.alphaArg2 = D3DTA_DIFFUSE;
  return s;
}
// Texture times a coloured texture factor: the per-pixel pipeline in spans.
PipelineState Factored(bool blend) {
  PipelineState s = testing_support::GeneralState(blend);
  s.textureFactor = 0xC0A0FF80;
  return s;
}

void DrawQuad(const PipelineState& state, Surface& target, const Surface* tex, const std::array<D3DVertex, 4>& q) {
  RasterPrimitives(state, target, tex, D3DPT_TRIANGLESTRIP, q.data(), 2);
}

// A w x h picture: every pixel its own colour, every fifth one the colour
// key (alpha 0 in A8R8G8B8, where every other pixel is opaque).
Surface Picture(int w, int h, PixelFormat f, uint32_t seed) {
  Surface s(w, h, f);
  const uint32_t key = FromArgb(f, 0x00FF00FF);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t argb = 0xFF000000u | ((seed + uint32_t(y) * 131u + uint32_t(x) * 7u) * 2654435761u >> 8);
      s.SetPixel(x, y, (x + y) % 5 == 0 ? key : FromArgb(f, argb));
    }
  s.SetColorKey(key);
  return s;
}

// The fill value of a round as a raw pixel of the surface's format.
uint32_t Raw(const Surface& s, uint32_t argb) { return FromArgb(s.Format(), argb); }

// ---- The ways of writing pixels. Each draws into s (and may use o, a surface
// of the same size and format) in round `round`, whose fill value is `value`.

void RectFills(Surface& s, Surface&, int round, uint32_t) {
  const int w = s.Width(), h = s.Height(), x = round * 13 % (w - 9);
  FillRect(s, Rect{0, 0, 5, 3}, Raw(s, 0xFF102030));
  FillRect(s, Rect{w - 7, h - 4, w, h}, Raw(s, 0xFF405060));
  FillRect(s, Rect{x, 2 + round, x + 9, 6 + round}, Raw(s, 0xFF708090 + uint32_t(round)));
  FillRect(s, Rect{0, h - 9, w, h - 7}, Raw(s, 0xFFA0B0C0));  // whole rows
  if (w > 1060) FillRect(s, Rect{1010, 1, 1050, 9}, Raw(s, 0xFFC0D0E0));  // across a word of tiles
}

void Blits(Surface& s, Surface&, int round, uint32_t) {
  const int w = s.Width(), h = s.Height();
  Surface src = Picture(20, 12, s.Format(), uint32_t(round));
  DDrawBltFast(s, round % 4, 1, src, FullRect(src), false);
  DDrawBltFast(s, w - 20, h - 12, src, FullRect(src), true);
  DDrawBlt(s, Rect{1, h - 9, 31, h - 1}, src, FullRect(src), round % 2 == 1);  // stretched
  DDrawBlt(s, Rect{w - 15, 2, w - 2, 9}, s, Rect{0, 0, 30, 16}, false);         // within itself, shrunk
  DDrawBltFast(s, w / 2, 3, s, Rect{0, 0, 10, 8}, round % 2 == 0 && s.HasColorKey());
  Surface rows = Picture(w, 3, s.Format(), 9);  // whole rows: one run
  DDrawBltFast(s, 0, h / 2 + round % 3, rows, FullRect(rows), false);
  if (w > 1060) DDrawBltFast(s, 1020, 4, src, FullRect(src), true);
}

void Quads(Surface& s, Surface&, int round, uint32_t) {
  const int w = s.Width(), h = s.Height();
  const Surface opaque = Picture(24, 16, PixelFormat::X8R8G8B8, 3);
  const Surface keyed = Picture(24, 16, PixelFormat::A8R8G8B8, 4);
  const float r = float(round);
  DrawQuad(Textured(false), s, &opaque, Quad(&opaque, 3 + r, 2, 21, 9, 0, 0, 21, 9));
  DrawQuad(Textured(true), s, &keyed, Quad(&keyed, float(w) - 15, float(h) - 10, 21, 9, 0, 0, 21, 9));
  DrawQuad(Textured(true), s, &keyed, Quad(&keyed, -5, 20, 20, 6, 2, 3, 20, 6, 0x80FFFFFF));  // translucent
  DrawQuad(Textured(true), s, &opaque, Quad(&opaque, 10, -4, 48, 32, 0, 0, 24, 16));          // stretched
  DrawQuad(Factored(true), s, &keyed, Quad(&keyed, 30 - r, 12, 13, 7, 5, 5, 13, 7));
  DrawQuad(Coloured(false), s, nullptr, Quad(nullptr, 50, 30 + r, 6, 5, 0, 0, 1, 1, 0xFF2040F0));
  DrawQuad(Coloured(true), s, nullptr, Quad(nullptr, float(w) - 4, 25, 9, 9, 0, 0, 1, 1, 0x8020F040));
  DrawQuad(Textured(false), s, &s, Quad(&s, 5, 30, 12, 8, 20, 2, 12, 8));  // its own pixels
}

void Triangles(Surface& s, Surface&, int round, uint32_t) {
  const int w = s.Width(), h = s.Height();
  const Surface tex = Picture(24, 16, PixelFormat::A8R8G8B8, 5);
  const float r = float(round), fw = float(w), fh = float(h);
  const D3DVertex list[3] = {V(-6 + r, 8, 0, 0), V(20, fh + 5, 0.5f, 1), V(35, 15, 1, 0.2f)};
  RasterPrimitives(Textured(true), s, &tex, D3DPT_TRIANGLELIST, list, 1);
  // A turned quad, its corners' colours differing.
  const D3DVertex turned[4] = {V(fw - 20, 4 + r, 0, 0, 0xFF0000FF), V(fw - 30, 20, 0, 1, 0x80FF0000),
                               V(fw + 3, 10, 1, 0, 0xFF00FF00), V(fw - 8, 27, 1, 1, 0xFFFFFFFF)};
  RasterPrimitives(Factored(true), s, &tex, D3DPT_TRIANGLESTRIP, turned, 2);
  // Its last column and row are the first of their tiles.
  const uint32_t c = 0xFF80C040;
  const D3DVertex corner[3] = {V(33.6f, 7.4f, 0, 0, c), V(48.6f, 24.6f, 0, 0, c), V(33.6f, 24.6f, 0, 0, c)};
  RasterPrimitives(Coloured(false), s, nullptr, D3DPT_TRIANGLELIST, corner, 1);
  const D3DVertex own[3] = {V(40, 40, 0, 0), V(44, 60, 0, 0.3f), V(60, 48, 0.2f, 0.1f)};  // its own pixels
  RasterPrimitives(Textured(false), s, &s, D3DPT_TRIANGLELIST, own, 1);
}

// Text ink as the fonts put it: runs of SetPixel, clipped to the surface.
const TextFont* g_font = nullptr;
struct Ink {
  Surface* s;
  uint32_t pixel;
  static void Span(void* ctx, int x, int y, int length) {
    auto* ink = static_cast<Ink*>(ctx);
    if (y < 0 || y >= ink->s->Height()) return;
    for (int i = std::max(x, 0); i < std::min(x + length, ink->s->Width()); ++i) ink->s->SetPixel(i, y, ink->pixel);
  }
};
void Text(Surface& s, Surface&, int round, uint32_t) {
  Ink ink{&s, Raw(s, 0xFFE0E0E0)};
  g_font->Draw(2 + round, s.Height() / 2, "Ab1", 3, Ink::Span, &ink);
  g_font->Draw(s.Width() - 12, -3, "XY", 2, Ink::Span, &ink);  // cut at the corner
  s.SetPixel(s.Width() - 1, s.Height() - 1, Raw(s, 0xFF123456));
}

void LockedWrites(Surface& s, Surface&, int round, uint32_t) {
  LockedRect lr;
  ASSERT_TRUE(s.Lock(&lr));
  auto* bits = static_cast<uint8_t*>(lr.pBits);
  WritePixel(bits + size_t(round) * lr.Pitch + size_t(round) * s.Bpp(), s.Bpp(), Raw(s, 0xFF010203));
  WritePixel(bits + size_t(s.Height() - 1) * lr.Pitch, s.Bpp(), Raw(s, 0xFF040506));
  s.Unlock();
}

void RawRows(Surface& s, Surface&, int round, uint32_t) {  // a picture converted into the rows on loading
  std::vector<uint32_t> argb(size_t(s.Width()), 0xFF336699u + uint32_t(round));
  FromArgbRow(s.Format(), argb.data(), s.Row(round), s.Width());
}

void FillWhileLocked(Surface& s, Surface&, int round, uint32_t value) {
  LockedRect lr;
  ASSERT_TRUE(s.Lock(&lr));
  FillRect(s, FullRect(s), value);
  WritePixel(static_cast<uint8_t*>(lr.pBits) + size_t(s.Height() / 2) * lr.Pitch + size_t(round) * s.Bpp(), s.Bpp(),
             Raw(s, 0xFF0F0F0F));
  s.Unlock();
}

// o filled alike (or not, every third round) and drawn elsewhere, then copied over s.
void Copies(Surface& s, Surface& o, int round, uint32_t value) {
  FillRect(s, Rect{0, 0, 9, 9}, Raw(s, 0xFF777777));
  FillRect(o, FullRect(o), round % 3 == 2 ? value ^ 1 : value);
  FillRect(o, Rect{20 + round, 10, 30 + round, 14}, Raw(o, 0xFF999999));
  ASSERT_TRUE(s.CopyFrom(o));
}

// Two buffers flipped: each fill lands on the pixels drawn two rounds before.
void Flips(Surface& s, Surface& o, int round, uint32_t) {
  const int x = round * 5 % (s.Width() - 8), y = round * 3 % (s.Height() - 6);
  FillRect(s, Rect{x, y, x + 8, y + 6}, Raw(s, 0xFFAA5500 + uint32_t(round)));
  if (round == 3) FillRect(o, Rect{1, 1, 4, 4}, Raw(o, 0xFF00FFAA));  // the hidden buffer drawn too
  ASSERT_TRUE(s.SwapPixels(o));
}

using Draw = void (*)(Surface& s, Surface& o, int round, uint32_t value);

// How a round fills the whole surface (as the devices' callers do).
void WholeFill(Surface& s, int round, uint32_t value) {
  switch (IsD3DFormat(s.Format()) ? round % 3 : round % 2) {
    case 0: FillRect(s, FullRect(s), value); break;
    case 1: ASSERT_TRUE(DDrawColorFill(s, FullRect(s), value)); break;
    default: {  // a quad over the whole target in one colour
      const uint32_t argb = ToArgb(s.Format(), value);
      DrawQuad(Coloured(false), s, nullptr,
               Quad(nullptr, 0, 0, float(s.Width()), float(s.Height()), 0, 0, 1, 1, argb));
    }
  }
}

void ExpectSame(const Surface& got, const Surface& want, const char* what) {
  int wrong = 0;
  for (int y = 0; y < got.Height(); ++y)
    for (int x = 0; x < got.Width(); ++x)
      if (got.GetPixel(x, y) != want.GetPixel(x, y) && ++wrong <= 3)
        ADD_FAILURE() << what << ": pixel (" << x << "," << y << ") is " << std::hex << got.GetPixel(x, y)
                      << ", should be " << want.GetPixel(x, y);
  EXPECT_EQ(wrong, 0) << what;
}

}  // namespace

TEST(WholeFill, EveryWayOfWritingIsRewrittenByTheNextFill) {
  testing_support::TempDir dir;
  testing_support::InstallTestFont(dir.path());
  const auto font = TextFont::Create(testing_support::kTestFontFamily, 10, 0);
  ASSERT_TRUE(font);
  g_font = font.get();

  struct Case {
    const char* name;
    Draw draw;
    PixelFormat format;
    int w, h;
  };
  const Case cases[] = {
      {"rect fills", RectFills, PixelFormat::X8R8G8B8, 100, 70},
      {"rect fills, 8-bit rows padded", RectFills, PixelFormat::I8, 37, 23},
      {"rect fills, 24-bit", RectFills, PixelFormat::R8G8B8, 37, 23},
      {"rect fills, wider than a word of tiles", RectFills, PixelFormat::R5G6B5, 1100, 20},
      {"blits", Blits, PixelFormat::X8R8G8B8, 100, 70},
      {"blits, 8-bit", Blits, PixelFormat::I8, 37, 23},
      {"blits, 24-bit", Blits, PixelFormat::R8G8B8, 41, 23},
      {"blits, wider than a word of tiles", Blits, PixelFormat::R5G6B5, 1100, 20},
      {"quads", Quads, PixelFormat::X8R8G8B8, 100, 70},
      {"quads, alpha target", Quads, PixelFormat::A8R8G8B8, 64, 40},
      {"quads, 16-bit", Quads, PixelFormat::R5G6B5, 100, 70},
      {"triangles", Triangles, PixelFormat::X8R8G8B8, 100, 70},
      {"triangles, 16-bit", Triangles, PixelFormat::A1R5G5B5, 70, 66},
      {"text", Text, PixelFormat::X8R8G8B8, 100, 70},
      {"text, 8-bit", Text, PixelFormat::I8, 37, 23},
      {"locked writes", LockedWrites, PixelFormat::X8R8G8B8, 100, 70},
      {"raw rows", RawRows, PixelFormat::R5G6B5, 100, 70},
      {"a fill while locked", FillWhileLocked, PixelFormat::X8R8G8B8, 100, 70},
      {"copies", Copies, PixelFormat::X8R8G8B8, 100, 70},
      {"flips", Flips, PixelFormat::X8R8G8B8, 100, 70},
      {"flips, 8-bit", Flips, PixelFormat::I8, 37, 23},
  };
  // The same value round after round, then another, then the first again.
  const uint32_t fills[] = {0xFF203040, 0xFF203040, 0xFF203040, 0xFF506070, 0xFF506070, 0xFF203040, 0xFF203040};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // fast fills through the devices' paths; plain is filled by the loop.
    Surface fast(c.w, c.h, c.format), fastOther(c.w, c.h, c.format);
    Surface plain(c.w, c.h, c.format), plainOther(c.w, c.h, c.format);
    for (int round = 0; round < int(std::size(fills)); ++round) {
      SCOPED_TRACE(testing::Message() << "round " << round);
      const uint32_t value = Raw(fast, fills[round]);
      WholeFill(fast, round, value);
      PlainFill(plain, value);
      ExpectSame(fast, plain, "after the fill");
      c.draw(fast, fastOther, round, value);
      c.draw(plain, plainOther, round, value);
      ExpectSame(fast, plain, "after the drawing");
      ExpectSame(fastOther, plainOther, "the other surface");
    }
  }
  g_font = nullptr;
}

// The fill leaves alone what nobody wrote: a pixel changed behind the
// surface's back (through the read-only rows) stays, unless a write that
// cannot say where it went came in between.
TEST(WholeFill, RewritesOnlyWhatWasWrittenSinceTheLastFill) {
  struct Path {
    const char* name;
    void (*write)(Surface& s);
    bool saysWhere;
  };
  const Path paths[] = {
      {"rect fill", [](Surface& s) { FillRect(s, Rect{2, 2, 6, 6}, 1); }, true},
      {"blit",
       [](Surface& s) {
         Surface src(4, 4, s.Format());
         DDrawBltFast(s, 2, 2, src, FullRect(src), false);
       },
       true},
      {"quad",
       [](Surface& s) { DrawQuad(Coloured(false), s, nullptr, Quad(nullptr, 2, 2, 4, 4, 0, 0, 1, 1, 0xFF0000FF)); },
       true},
      {"pixel", [](Surface& s) { s.SetPixel(3, 3, 1); }, true},
      {"lock",
       [](Surface& s) {
         LockedRect lr;
         s.Lock(&lr);
         s.Unlock();
       },
       false},
      {"raw row", [](Surface& s) { s.Row(3)[0] = 1; }, false},
  };
  const uint32_t v = 0xFF203040, planted = 0xFFFFFFFF;
  auto plant = [&](Surface& s) {  // far from (2..5, 2..5)
    WritePixel(const_cast<uint8_t*>(std::as_const(s).Row(69)) + 99 * 4, 4, planted);
  };
  for (const Path& p : paths) {
    SCOPED_TRACE(p.name);
    Surface s(100, 70, PixelFormat::X8R8G8B8);
    FillRect(s, FullRect(s), v);
    p.write(s);
    plant(s);
    FillRect(s, FullRect(s), v);
    EXPECT_EQ(s.GetPixel(99, 69), p.saysWhere ? planted : v);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(s.GetPixel(x, y), v) << x << "," << y;
    FillRect(s, FullRect(s), v ^ 1);  // another value: every pixel
    EXPECT_EQ(s.GetPixel(99, 69), v ^ 1);
  }
  // What is known goes with the pixels when they are exchanged.
  Surface a(100, 70, PixelFormat::X8R8G8B8), b(100, 70, PixelFormat::X8R8G8B8);
  FillRect(a, FullRect(a), v);
  FillRect(a, Rect{2, 2, 6, 6}, 1);
  ASSERT_TRUE(a.SwapPixels(b));
  plant(b);
  FillRect(b, FullRect(b), v);
  EXPECT_EQ(b.GetPixel(99, 69), planted);
  EXPECT_EQ(b.GetPixel(3, 3), v);
  plant(a);  // a holds b's pixels, never filled
  FillRect(a, FullRect(a), v);
  EXPECT_EQ(a.GetPixel(99, 69), v);
}

TEST(WrittenTiles, RunsOfMarkedTilesAlongEachRow) {
  using T = WrittenTiles;
  struct Mark {
    int l, t, r, b;
  };
  struct Case {
    const char* name;
    int w, h;
    std::vector<Mark> marks;
    std::vector<Mark> runs;  // in pixels, row of tiles by row of tiles
  };
  static_assert(T::kTileW == 16 && T::kTileH == 8, "the cases below count in these tiles");
  const int W = T::kTileW, H = T::kTileH;
  const Case cases[] = {
      {"nothing", 100, 40, {}, {}},
      {"one pixel", 100, 40, {{W + 1, H, W + 2, H + 1}}, {{W, H, 2 * W, 2 * H}}},
      {"two runs in a row", 200, 10, {{0, 0, 1, 1}, {3 * W, 2, 5 * W - 1, 3}}, {{0, 0, W, H}, {3 * W, 0, 5 * W, H}}},
      {"cut at the edges", 100, 13, {{90, 9, 100, 13}}, {{5 * W, H, 100, 13}}},
      {"across words", 70 * W, 1, {{63 * W, 0, 65 * W, 1}}, {{63 * W, 0, 65 * W, 1}}},
      {"to the end of a full word", 64 * W, 1, {{60 * W, 0, 64 * W, 1}}, {{60 * W, 0, 64 * W, 1}}},
      {"a word's last tile, then the next word's first",
       130 * W,
       1,
       {{63 * W, 0, 63 * W + 1, 1}, {64 * W, 0, 64 * W + 1, 1}, {66 * W, 0, 67 * W, 1}},
       {{63 * W, 0, 65 * W, 1}, {66 * W, 0, 67 * W, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    T tiles;
    tiles.Filled(c.w, c.h, 7);
    for (const Mark& m : c.marks) tiles.Mark(m.l, m.t, m.r, m.b);
    std::vector<Mark> got;
    tiles.TakeRuns([&](int l, int t, int r, int b) { got.push_back({l, t, r, b}); });
    ASSERT_EQ(got.size(), c.runs.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].l, c.runs[i].l) << i;
      EXPECT_EQ(got[i].t, c.runs[i].t) << i;
      EXPECT_EQ(got[i].r, c.runs[i].r) << i;
      EXPECT_EQ(got[i].b, c.runs[i].b) << i;
    }
    int again = 0;  // taken: nothing is left
    tiles.TakeRuns([&](int, int, int, int) { ++again; });
    EXPECT_EQ(again, 0);
    EXPECT_TRUE(tiles.Holds(7));
    EXPECT_FALSE(tiles.Holds(8));
  }
}
