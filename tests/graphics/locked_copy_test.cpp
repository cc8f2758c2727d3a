// The row-by-row copy between locked surfaces against its per-pixel form.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/dd_locked_copy.h"

namespace {

// Pixel storage filled from a seed, so two Buffers of equal size and seed start out byte for byte
// the same.
struct Buffer {
  int width, height, bytes, pitch;
  std::vector<uint8_t> bytesOf;
  // The five extra bytes make the pitch differ from the row width, so code that steps by width
  // instead of pitch lands in the wrong place. 13 pixels of 4 bytes give a pitch of 57.
  Buffer(int w, int h, int b, uint32_t seed) : width(w), height(h), bytes(b), pitch(w * b + 5) {
    // Rows padded past the width: a copy that writes beyond its row shows there.
    bytesOf.resize(size_t(pitch) * size_t(h));
    // The unsigned arithmetic wraps, so the sequence is the same on each run.
    for (uint8_t& v : bytesOf) {
      seed = seed * 1103515245u + 12345u;
      v = uint8_t(seed >> 16);
      // Many clear alphas and clear 16-bit key bits, so the key is exercised.
      if ((seed >> 8 & 3) == 0) v = 0;
    }
  }
  // The view points into bytesOf and owns nothing, so the Buffer has to outlive it.
  LockedPixels View() { return LockedPixels{bytesOf.data(), pitch, bytes, width, height}; }
};

// The args read as destination x, y, width, height, then source x, y, width, height, then keyed
// and repack. A negative source size mirrors that axis, starting from the far edge.
struct Case {
  const char* name;
  int srcBytes, dstBytes;
  LockedCopyArgs args;
};

// Destination 13 x 9, source 11 x 7.
const Case kCases[] = {
    {"plain 32", 4, 4, {1, 1, 5, 4, 2, 1, 5, 4, false, false}},
    {"keyed 32", 4, 4, {1, 1, 5, 4, 2, 1, 5, 4, true, false}},
    {"plain 16", 2, 2, {0, 0, 11, 7, 0, 0, 11, 7, false, false}},
    {"keyed 16 repacked", 2, 2, {2, 1, 8, 6, 1, 0, 8, 6, true, true}},
    {"16 into 32", 2, 4, {0, 2, 6, 3, 3, 3, 6, 3, true, false}},
    {"32 into 16", 4, 2, {3, 0, 6, 5, 0, 1, 6, 5, false, false}},
    {"8 bits", 1, 1, {0, 0, 9, 5, 1, 1, 9, 5, false, false}},
    {"8 bits keyed draws nothing", 1, 1, {0, 0, 9, 5, 1, 1, 9, 5, true, false}},
    {"24 into 32", 3, 4, {1, 1, 7, 5, 0, 0, 7, 5, false, false}},
    {"clipped left and top", 4, 4, {-3, -2, 8, 6, 0, 0, 8, 6, true, false}},
    {"clipped right and bottom", 4, 4, {9, 6, 8, 6, 0, 0, 8, 6, false, false}},
    {"source clipped at each edge", 4, 4, {0, 0, 13, 9, -2, -1, 13, 9, false, false}},
    {"wholly outside", 4, 4, {20, 0, 5, 5, 0, 0, 5, 5, false, false}},
    {"stretched up", 4, 4, {0, 0, 13, 9, 1, 1, 5, 3, true, false}},
    {"shrunk", 2, 2, {0, 0, 4, 3, 0, 0, 11, 7, false, false}},
    {"shrunk and clipped", 4, 4, {-2, 5, 9, 6, 0, 0, 11, 7, true, false}},
    {"stretched one axis only", 4, 4, {0, 0, 6, 8, 0, 0, 6, 3, false, false}},
    {"mirrored across", 4, 4, {0, 0, 10, 7, 10, 0, -10, 7, false, false}},
    {"mirrored down, keyed 16", 2, 2, {1, 0, 11, 7, 0, 7, 11, -7, true, false}},
    {"mirrored and clipped", 4, 4, {-4, -1, 12, 9, 11, 7, -11, -7, false, false}},
    {"empty", 4, 4, {0, 0, 0, 5, 0, 0, 0, 5, false, false}},
};

TEST(LockedCopyTest, RowsMatchThePerPixelCopy) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Buffer src(11, 7, c.srcBytes, 7);
    // Both destinations get seed 99, so bytes that neither copy touches still compare equal.
    Buffer rows(13, 9, c.dstBytes, 99), pixels(13, 9, c.dstBytes, 99);
    LockedCopy(rows.View(), src.View(), c.args);
    LockedCopyPerPixel(pixels.View(), src.View(), c.args);
    // The comparison takes in the padding too, so a stray write past a row by one of the copies
    // fails here.
    EXPECT_EQ(rows.bytesOf, pixels.bytesOf);
  }
}

TEST(LockedCopyTest, KeyedPixelsKeepTheDestinationAndRepackDoublesGreen) {
  // Two 16-bit pixels: the first clear (no 0xA000 bit), the second 0x8000 | r 1, g 3, b 5.
  uint16_t src[2] = {0x4C63, uint16_t(0x8000 | 1 << 10 | 3 << 5 | 5)};
  uint16_t dst[2] = {0x1111, 0x2222};
  LockedCopy(LockedPixels{reinterpret_cast<uint8_t*>(dst), 4, 2, 2, 1},
             LockedPixels{reinterpret_cast<uint8_t*>(src), 4, 2, 2, 1}, LockedCopyArgs{0, 0, 2, 1, 0, 0, 2, 1, true, true});
  EXPECT_EQ(dst[0], 0x1111);
  // Red moves up one bit and green 3 becomes 6 in its wider field, which gives 0x0800 + 0x00C0 + 5
  // = 0x08C5.
  EXPECT_EQ(dst[1], 1 << 11 | 6 << 5 | 5);
}

}  // namespace
