/*
 * Runs each row kernel in up to three stages, every stage taking over at pixel j where the one
 * before stopped: AVX2 in steps of eight pixels for the blends and alpha-keyed copies, SSE2 on
 * 16-byte vectors, then the plain loop for the rest. A blended row of 15 pixels thus splits into
 * 8, 4 and 3. The stages must agree bit for bit, because the hand-over points depend on n and on
 * the processor. The forward scalar loop defines the result, so rows whose overlap would disturb a
 * vector step are left to it.
 */
#include "platform/video/pixel_rows.h"

#include <cstring>

#include "platform/video/d3d_pipeline.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VIDEO_AVX2 1  // chosen at run time on processors that have it
#endif

namespace plat {

namespace scalar {

void FillRow32(uint32_t* d, int n, uint32_t v) {
  for (int j = 0; j < n; ++j) d[j] = v;
}

void CopyRowOr32(uint32_t* d, const uint32_t* s, int n, uint32_t orMask) {
  for (int j = 0; j < n; ++j) d[j] = s[j] | orMask;
}

// KeyRowVector finishes its rows here too, so both paths share one definition of the keyed copy.
// Whole pixels are compared: a 32-bit texel that differs from key only in its top byte is still
// copied.
template <typename T>
void KeyRow(T* d, const T* s, int n, T key) {
  for (int j = 0; j < n; ++j)
    if (s[j] != key) d[j] = s[j];
}
void KeyRow8(uint8_t* d, const uint8_t* s, int n, uint8_t key) { KeyRow(d, s, n, key); }
void KeyRow16(uint16_t* d, const uint16_t* s, int n, uint16_t key) { KeyRow(d, s, n, key); }
void KeyRow32(uint32_t* d, const uint32_t* s, int n, uint32_t key) { KeyRow(d, s, n, key); }

// The alpha is read after texOr is applied, so a texOr of 0xFF000000 makes the whole row a plain
// copy. The 255 case can omit dstOr because its top byte is already full.
void BlendRowSrcAlpha32(uint32_t* d, const uint32_t* s, int n, uint32_t texOr, uint32_t dstOr) {
  for (int j = 0; j < n; ++j) {
    const uint32_t t = s[j] | texOr;
    const uint32_t a = t >> 24;
    if (a == 255)
      d[j] = t;
    else if (a != 0)
      d[j] = BlendSrcAlpha(t, d[j] | dstOr) | dstOr;
  }
}

// Clear and opaque are judged on the scaled alpha, not the texel's own: with mul 0 every texel
// counts as clear and the row only gains dstOr.
void BlendRowSrcAlphaScaled32(uint32_t* d, const uint32_t* s, int n, uint32_t texOr, uint32_t dstOr, uint32_t mul) {
  for (int j = 0; j < n; ++j) {
    const uint32_t t = s[j] | texOr;
    const uint32_t a = Div255((t >> 24) * mul);
    if (a == 255)
      d[j] = t;
    else if (a != 0)
      d[j] = BlendSrcAlpha((t & 0xFFFFFFu) | a << 24, d[j] | dstOr) | dstOr;
    else
      d[j] |= dstOr;
  }
}

void BlendRowConst32(uint32_t* d, int n, uint32_t c, uint32_t dstOr) {
  for (int j = 0; j < n; ++j) d[j] = BlendSrcAlpha(c, d[j] | dstOr) | dstOr;
}

// The conditional binds more loosely than |, so dstOr reaches the clear side alone and a picked
// texel is stored unchanged.
void KeyAlphaRow32(uint32_t* d, const uint32_t* s, int n, uint32_t dstOr) {
  for (int j = 0; j < n; ++j) d[j] = s[j] >> 31 ? s[j] : d[j] | dstOr;
}

void KeyAlphaFillRow32(uint32_t* d, const uint32_t* s, int n, uint32_t fill) {
  for (int j = 0; j < n; ++j) d[j] = s[j] >> 31 ? s[j] : fill;
}

void XrgbRow32(uint32_t* out, const uint32_t* in, int n) {
  for (int j = 0; j < n; ++j) out[j] = in[j] & 0xFFFFFF;
}

}  // namespace scalar

namespace {

// A row written while it is read (a surface drawn onto itself) must behave like the
// plain forward loop: when the destination lies a little after the source, the
// vector forms would read pixels before the loop had rewritten them.
bool Hazard(const void* d, const void* s, size_t bytes) {
  // The bytes argument is the width of the caller's vector step, or the whole row. With 16, a
  // destination 4 bytes past the source is a hazard, but one exactly 16 past is not: each store
  // then lands on pixels that a later step loads, just as the loop would. A destination at or
  // below the source also passes, since its stores reach only pixels already loaded.
  const uintptr_t dd = reinterpret_cast<uintptr_t>(d), ss = reinterpret_cast<uintptr_t>(s);
  return dd > ss && dd - ss < bytes;
}

#ifdef __SSE2__
// Unaligned access, because a row may start at any pixel. FillRow32 is the exception: it aligns
// its destination first and uses the aligned store.
inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void Store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
// Works bit by bit, so each lane of the mask must be all ones or all zeros, as the compares and
// the arithmetic shift by 31 produce.
inline __m128i Select(__m128i mask, __m128i ifSet, __m128i ifClear) {
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

template <typename T>
__m128i Splat(T v) {
  // The intrinsics take signed arguments; the casts keep the bit pattern, which is all that the
  // equality compare needs.
  if constexpr (sizeof(T) == 1) return _mm_set1_epi8(char(v));
  else if constexpr (sizeof(T) == 2) return _mm_set1_epi16(short(v));
  else return _mm_set1_epi32(int(v));
}
template <typename T>
__m128i CmpEq(__m128i a, __m128i b) {
  if constexpr (sizeof(T) == 1) return _mm_cmpeq_epi8(a, b);
  else if constexpr (sizeof(T) == 2) return _mm_cmpeq_epi16(a, b);
  else return _mm_cmpeq_epi32(a, b);
}

// Per 16-bit lane holding one channel (0..255) of s and d, with a the alpha:
// div255(s * a + d * (255 - a)) = floor(y / 255), y = s * a + d * (255 - a) + 127.
// y is formed as (d << 8) - d + (s - d) * a + 127 in wrapping 16-bit arithmetic (the
// true value is below 65536, so the wrapped sum is exact), and floor(y / 255) is
// (y * 0x8081) >> 23, exact for every 16-bit y.
inline __m128i Lerp255(__m128i s, __m128i d, __m128i a) {
  // With s = 100, d = 200, a = 128: 51000 - 12800 + 127 = 38327, and 38327 / 255 floors to 150.
  // The difference s - d wraps when negative, but the final sum lies between 127 and 65152, so the
  // wrapping cancels out.
  __m128i y = _mm_sub_epi16(_mm_slli_epi16(d, 8), d);
  y = _mm_add_epi16(y, _mm_mullo_epi16(_mm_sub_epi16(s, d), a));
  y = _mm_add_epi16(y, _mm_set1_epi16(127));
  // Taking the high half of the product is already a shift by 16; the 7 more complete the 23.
  return _mm_srli_epi16(_mm_mulhi_epu16(y, _mm_set1_epi16(short(0x8081))), 7);
}
#endif

#ifdef VIDEO_AVX2
// The AVX2 functions are compiled for that target whatever the build's flags, and would hit an
// illegal instruction on a processor without it, so each caller must ask here first. The answer is
// found once and kept.
bool HasAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

__attribute__((target("avx2"))) inline __m256i Lerp255x8(__m256i s, __m256i d, __m256i a) {
  __m256i y = _mm256_sub_epi16(_mm256_slli_epi16(d, 8), d);
  y = _mm256_add_epi16(y, _mm256_mullo_epi16(_mm256_sub_epi16(s, d), a));
  y = _mm256_add_epi16(y, _mm256_set1_epi16(127));
  return _mm256_srli_epi16(_mm256_mulhi_epu16(y, _mm256_set1_epi16(short(0x8081))), 7);
}

// BlendRowSrcAlpha32 eight pixels at a time, as the SSE2 loop below; returns the
// pixels done. kScale: each alpha a becomes div255(a * mul) first.
template <bool kScale>
__attribute__((target("avx2"))) int BlendRowAvx2(uint32_t* d, const uint32_t* s, int n, uint32_t texOr, uint32_t dstOr,
                                                 uint32_t mul) {
  const __m256i zero = _mm256_setzero_si256(), opaque = _mm256_set1_epi32(255);
  const __m256i tor = _mm256_set1_epi32(int(texOr)), dor = _mm256_set1_epi32(int(dstOr));
  const __m256i lowBytes = _mm256_set1_epi16(0xFF);
  const __m256i mulv = _mm256_set1_epi32(int(mul)), round = _mm256_set1_epi32(127);
  const __m256i div = _mm256_set1_epi32(0x8081), rgb = _mm256_set1_epi32(0xFFFFFF);
  int j = 0;
  for (; j + 8 <= n; j += 8) {
    __m256i* dp = reinterpret_cast<__m256i*>(d + j);
    __m256i t = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + j)), tor);
    __m256i a32 = _mm256_srli_epi32(t, 24);
    if constexpr (kScale) {
      // a * mul + 127 fits the low 16 bits of each lane; the high halves stay 0.
      const __m256i y = _mm256_add_epi32(_mm256_mullo_epi16(a32, mulv), round);
      // For a = 100 and mul = 128, y is 12927 and the new alpha 50. This needs mul to be at most
      // 255, or y could outgrow its 16 bits.
      a32 = _mm256_srli_epi32(_mm256_mulhi_epu16(y, div), 7);
      t = _mm256_or_si256(_mm256_and_si256(t, rgb), _mm256_slli_epi32(a32, 24));
    }
    const __m256i clear = _mm256_cmpeq_epi32(a32, zero);
    const int clearBits = _mm256_movemask_epi8(clear);
    // The byte mask has 32 bits here, so all lanes set reads as the int -1, where the SSE2 loop
    // compares with 0xFFFF.
    if (clearBits == -1) {
      // Only the scaled blend owes clear pixels their dstOr; the unscaled one leaves them alone,
      // so the step needs no store.
      if (kScale && dstOr) _mm256_storeu_si256(dp, _mm256_or_si256(_mm256_loadu_si256(dp), dor));
      continue;
    }
    const int opaqueBits = _mm256_movemask_epi8(_mm256_cmpeq_epi32(a32, opaque));
    if (opaqueBits == -1) {
      _mm256_storeu_si256(dp, t);
      continue;
    }
    __m256i dv = _mm256_loadu_si256(dp);
    // From here dv is what a clear pixel must end as: with dstOr in the scaled blend, untouched in
    // the unscaled one.
    if constexpr (kScale) dv = _mm256_or_si256(dv, dor);
    if ((clearBits | opaqueBits) == -1) {
      _mm256_storeu_si256(dp, _mm256_blendv_epi8(t, dv, clear));
      continue;
    }
    const __m256i dx = _mm256_or_si256(dv, dor);
    const __m256i sag = _mm256_srli_epi16(t, 8), dag = _mm256_srli_epi16(dx, 8);
    // After the shift by 8 each pixel's two 16-bit lanes hold green and alpha. 0xF5 copies the odd
    // lane of each pair over the even one, so alpha stands beside both channels of its pixel.
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sag, 0xF5), 0xF5);
    const __m256i rb = Lerp255x8(_mm256_and_si256(t, lowBytes), _mm256_and_si256(dx, lowBytes), a);
    const __m256i ag = Lerp255x8(sag, dag, a);
    const __m256i out = _mm256_or_si256(_mm256_or_si256(rb, _mm256_slli_epi16(ag, 8)), dor);
    // Clear lanes are put back from dv, because out already carries dstOr, which the unscaled
    // blend must not give them.
    _mm256_storeu_si256(dp, clearBits == 0 ? out : _mm256_blendv_epi8(out, dv, clear));
  }
  return j;
}

// KeyAlphaRow32 eight pixels at a time (the top bit of each texel picks it);
// returns the pixels done.
__attribute__((target("avx2"))) int KeyAlphaAvx2(uint32_t* d, const uint32_t* s, int n, uint32_t dstOr) {
  const __m256i dor = _mm256_set1_epi32(int(dstOr));
  int j = 0;
  for (; j + 8 <= n; j += 8) {
    __m256i* dp = reinterpret_cast<__m256i*>(d + j);
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + j));
    // Gathers the top bit of each of the eight texels, so 0xFF means that all are stored as they
    // are.
    const int opaque = _mm256_movemask_ps(_mm256_castsi256_ps(t));
    if (opaque == 0xFF) {
      _mm256_storeu_si256(dp, t);
      continue;
    }
    // Clear texels may be skipped only when dstOr is 0; otherwise the destination still has to
    // gain those bits.
    if (opaque == 0 && !dstOr) continue;
    const __m256 dv = _mm256_castsi256_ps(_mm256_or_si256(_mm256_loadu_si256(dp), dor));
    const __m256 tv = _mm256_castsi256_ps(t);
    // The blend looks only at the top bit of each lane, so the texels serve as their own mask.
    _mm256_storeu_si256(dp, _mm256_castps_si256(_mm256_blendv_ps(dv, tv, tv)));
  }
  return j;
}

// KeyAlphaFillRow32 eight pixels at a time; returns the pixels done.
__attribute__((target("avx2"))) int KeyAlphaFillAvx2(uint32_t* d, const uint32_t* s, int n, uint32_t fill) {
  const __m256 fv = _mm256_castsi256_ps(_mm256_set1_epi32(int(fill)));
  int j = 0;
  for (; j + 8 <= n; j += 8) {
    const __m256 tv = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + j)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + j), _mm256_castps_si256(_mm256_blendv_ps(fv, tv, tv)));
  }
  return j;
}

// BlendRowConst32 eight pixels at a time; returns the pixels done.
__attribute__((target("avx2"))) int BlendConstAvx2(uint32_t* d, int n, uint32_t c, uint32_t dstOr) {
  // One colour serves the whole row, so its channels and alpha are spread over the lanes once,
  // before the loop. No case is made for alpha 0 or 255: Lerp255x8 returns exactly d or s there.
  const __m256i t = _mm256_set1_epi32(int(c)), dor = _mm256_set1_epi32(int(dstOr));
  const __m256i lowBytes = _mm256_set1_epi16(0xFF);
  const __m256i sag = _mm256_srli_epi16(t, 8);
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sag, 0xF5), 0xF5);
  const __m256i srb = _mm256_and_si256(t, lowBytes);
  int j = 0;
  for (; j + 8 <= n; j += 8) {
    __m256i* dp = reinterpret_cast<__m256i*>(d + j);
    const __m256i dx = _mm256_or_si256(_mm256_loadu_si256(dp), dor);
    const __m256i rb = Lerp255x8(srb, _mm256_and_si256(dx, lowBytes), a);
    const __m256i ag = Lerp255x8(sag, _mm256_srli_epi16(dx, 8), a);
    _mm256_storeu_si256(dp, _mm256_or_si256(_mm256_or_si256(rb, _mm256_slli_epi16(ag, 8)), dor));
  }
  return j;
}
#endif

template <typename T>
void KeyRowVector(T* d, const T* s, int n, T key) {
  int j = 0;
#ifdef __SSE2__
  constexpr int kLanes = 16 / sizeof(T);
  // A step loads 16 bytes before it stores, so only a closer overlap matters. On a hazard j stays
  // 0 and the scalar call below does the whole row.
  if (!Hazard(d, s, 16)) {
    const __m128i k = Splat<T>(key);
    for (; j + kLanes <= n; j += kLanes) {
      const __m128i sv = Load(s + j);
      const __m128i keyed = CmpEq<T>(sv, k);
      const int bits = _mm_movemask_epi8(keyed);
      // A step of keyed pixels alone touches no destination memory, and one without any is stored
      // without reading it; only a mixed step has to merge.
      if (bits == 0xFFFF) continue;
      Store(d + j, bits == 0 ? sv : Select(keyed, Load(d + j), sv));
    }
  }
#endif
  scalar::KeyRow(d + j, s + j, n - j, key);
}

}  // namespace

void FillRow8(uint8_t* d, int n, uint8_t v) {
  // A negative n would become a huge size_t, hence the test before memset.
  if (n > 0) std::memset(d, v, size_t(n));
}

void FillRow16(uint16_t* d, int n, uint16_t v) {
  if (n <= 0) return;
  // Equal bytes, as in 0x0000 or 0xFFFF, let memset do the row.
  if ((v & 0xFF) == v >> 8) {
    std::memset(d, v & 0xFF, size_t(n) * 2);
    return;
  }
  int j = 0;
  // Pixels are written in pairs as 32-bit values, so a destination 2 bytes off a 4-byte boundary
  // takes one pixel first. For such a row with n = 8 that gives one pixel, three pairs and one
  // last pixel.
  if (reinterpret_cast<uintptr_t>(d) & 2) d[j++] = v;
  const int pairs = (n - j) / 2;
  FillRow32(reinterpret_cast<uint32_t*>(d + j), pairs, uint32_t(v) | uint32_t(v) << 16);
  for (j += 2 * pairs; j < n; ++j) d[j] = v;
}

void FillRow32(uint32_t* d, int n, uint32_t v) {
  if (n <= 0) return;
  // True when all four bytes are equal, as in 0 or 0xFFFFFFFF. The product repeats the low byte:
  // 0x80 gives 0x80808080.
  if ((v & 0xFF) * 0x01010101u == v) {
    std::memset(d, int(v & 0xFF), size_t(n) * 4);
    return;
  }
  // The aligned stores below fault on an address that is not a multiple of 16, so single pixels
  // lead up to one. With the 4-byte alignment of a uint32_t that takes at most three.
  int j = 0;
#ifdef __SSE2__
  while (j < n && (reinterpret_cast<uintptr_t>(d + j) & 15)) d[j++] = v;
  const __m128i x = _mm_set1_epi32(int(v));
  for (; j + 16 <= n; j += 16) {
    __m128i* p = reinterpret_cast<__m128i*>(d + j);
    _mm_store_si128(p, x);
    _mm_store_si128(p + 1, x);
    _mm_store_si128(p + 2, x);
    _mm_store_si128(p + 3, x);
  }
  for (; j + 4 <= n; j += 4) _mm_store_si128(reinterpret_cast<__m128i*>(d + j), x);
#endif
  scalar::FillRow32(d + j, n - j, v);
}

void CopyRowOr32(uint32_t* d, const uint32_t* s, int n, uint32_t orMask) {
  if (n <= 0) return;
  // This test must precede memmove, which keeps the source's original pixels. With d = s + 1 the
  // forward loop instead spreads s[0] along the row, and that is the result to keep. The distance
  // is checked against the whole row because memmove handles it as one block.
  if (Hazard(d, s, size_t(n) * 4)) {
    scalar::CopyRowOr32(d, s, n, orMask);
    return;
  }
  if (orMask == 0) {
    std::memmove(d, s, size_t(n) * 4);
    return;
  }
  int j = 0;
#ifdef __SSE2__
  const __m128i m = _mm_set1_epi32(int(orMask));
  for (; j + 8 <= n; j += 8) {
    // Both halves are loaded before either is stored, so a destination slightly below the source
    // cannot overwrite b before it is read.
    const __m128i a = Load(s + j), b = Load(s + j + 4);
    Store(d + j, _mm_or_si128(a, m));
    Store(d + j + 4, _mm_or_si128(b, m));
  }
  for (; j + 4 <= n; j += 4) Store(d + j, _mm_or_si128(Load(s + j), m));
#endif
  scalar::CopyRowOr32(d + j, s + j, n - j, orMask);
}

void KeyRow8(uint8_t* d, const uint8_t* s, int n, uint8_t key) { KeyRowVector(d, s, n, key); }
void KeyRow16(uint16_t* d, const uint16_t* s, int n, uint16_t key) { KeyRowVector(d, s, n, key); }
void KeyRow32(uint32_t* d, const uint32_t* s, int n, uint32_t key) { KeyRowVector(d, s, n, key); }

#ifdef __SSE2__
namespace {

// The SSE2 loop of the blend from pixel j; returns the pixels done. kScale: each
// alpha a becomes div255(a * mul) first.
template <bool kScale>
int BlendRowSse2(uint32_t* d, const uint32_t* s, int n, uint32_t texOr, uint32_t dstOr, uint32_t mul, int j) {
  // The distance between d and s is the same at every j, so one test covers the loop. Returning j
  // unchanged leaves the remaining pixels to the scalar form.
  if (Hazard(d, s, 16)) return j;
  const __m128i zero = _mm_setzero_si128();
  const __m128i tor = _mm_set1_epi32(int(texOr)), dor = _mm_set1_epi32(int(dstOr));
  const __m128i lowBytes = _mm_set1_epi16(0xFF), opaque = _mm_set1_epi32(255);
  const __m128i mulv = _mm_set1_epi32(int(mul)), round = _mm_set1_epi32(127);
  const __m128i div = _mm_set1_epi32(0x8081), rgb = _mm_set1_epi32(0xFFFFFF);
  for (; j + 4 <= n; j += 4) {
    __m128i t = _mm_or_si128(Load(s + j), tor);
    __m128i a32 = _mm_srli_epi32(t, 24);
    if constexpr (kScale) {
      // Each alpha sits in the low half of its 32-bit lane and the high half stays 0, so 16-bit
      // multiplies suffice and the later 32-bit shift brings in no stray bits.
      const __m128i y = _mm_add_epi32(_mm_mullo_epi16(a32, mulv), round);
      a32 = _mm_srli_epi32(_mm_mulhi_epu16(y, div), 7);
      t = _mm_or_si128(_mm_and_si128(t, rgb), _mm_slli_epi32(a32, 24));
    }
    const __m128i clear = _mm_cmpeq_epi32(a32, zero);
    const int clearBits = _mm_movemask_epi8(clear);
    if (clearBits == 0xFFFF) {  // all four transparent
      if (kScale && dstOr) Store(d + j, _mm_or_si128(Load(d + j), dor));
      continue;
    }
    const int opaqueBits = _mm_movemask_epi8(_mm_cmpeq_epi32(a32, opaque));
    if (opaqueBits == 0xFFFF) {
      Store(d + j, t);
      continue;
    }
    __m128i dv = Load(d + j);
    if constexpr (kScale) dv = _mm_or_si128(dv, dor);
    if ((clearBits | opaqueBits) == 0xFFFF) {  // colour-keyed sprites: no partial alpha
      Store(d + j, Select(clear, dv, t));
      continue;
    }
    const __m128i dx = _mm_or_si128(dv, dor);
    // Blue and red in one half of the lanes, green and alpha in the other.
    const __m128i sag = _mm_srli_epi16(t, 8), dag = _mm_srli_epi16(dx, 8);
    // Copies each pixel's alpha from its odd 16-bit lane to the even one, so that both Lerp255
    // calls weigh by the same pixel's alpha.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sag, 0xF5), 0xF5);
    const __m128i rb = Lerp255(_mm_and_si128(t, lowBytes), _mm_and_si128(dx, lowBytes), a);
    const __m128i ag = Lerp255(sag, dag, a);
    const __m128i out = _mm_or_si128(_mm_or_si128(rb, _mm_slli_epi16(ag, 8)), dor);
    Store(d + j, clearBits == 0 ? out : Select(clear, dv, out));
  }
  return j;
}

}  // namespace
#endif

void BlendRowSrcAlpha32(uint32_t* d, const uint32_t* s, int n, uint32_t texOr, uint32_t dstOr) {
  int j = 0;
#ifdef VIDEO_AVX2
  // The wider step needs a wider distance: rows 16 to 31 bytes apart skip this loop but still pass
  // the SSE2 test.
  if (HasAvx2() && !Hazard(d, s, 32)) j = BlendRowAvx2<false>(d, s, n, texOr, dstOr, 255);
#endif
#ifdef __SSE2__
  j = BlendRowSse2<false>(d, s, n, texOr, dstOr, 255, j);
#endif
  scalar::BlendRowSrcAlpha32(d + j, s + j, n - j, texOr, dstOr);
}

void BlendRowSrcAlphaScaled32(uint32_t* d, const uint32_t* s, int n, uint32_t texOr, uint32_t dstOr, uint32_t mul) {
  // A mul of 255 leaves alphas as they are, since (255 * a + 127) / 255 floors to a, and with
  // dstOr 0 clear pixels have nothing to gain. The two blends then agree and the cheaper one runs.
  if (mul >= 255 && dstOr == 0) return BlendRowSrcAlpha32(d, s, n, texOr, dstOr);
  int j = 0;
#ifdef VIDEO_AVX2
  if (HasAvx2() && !Hazard(d, s, 32)) j = BlendRowAvx2<true>(d, s, n, texOr, dstOr, mul);
#endif
#ifdef __SSE2__
  j = BlendRowSse2<true>(d, s, n, texOr, dstOr, mul, j);
#endif
  scalar::BlendRowSrcAlphaScaled32(d + j, s + j, n - j, texOr, dstOr, mul);
}

void BlendRowConst32(uint32_t* d, int n, uint32_t c, uint32_t dstOr) {
  int j = 0;
#ifdef VIDEO_AVX2
  // The row is read and written at the same address, so no overlap test is needed.
  if (HasAvx2()) j = BlendConstAvx2(d, n, c, dstOr);
#endif
#ifdef __SSE2__
  {
    const __m128i t = _mm_set1_epi32(int(c)), dor = _mm_set1_epi32(int(dstOr));
    const __m128i lowBytes = _mm_set1_epi16(0xFF);
    const __m128i sag = _mm_srli_epi16(t, 8);
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sag, 0xF5), 0xF5);
    const __m128i srb = _mm_and_si128(t, lowBytes);
    for (; j + 4 <= n; j += 4) {
      const __m128i dx = _mm_or_si128(Load(d + j), dor);
      const __m128i rb = Lerp255(srb, _mm_and_si128(dx, lowBytes), a);
      const __m128i ag = Lerp255(sag, _mm_srli_epi16(dx, 8), a);
      Store(d + j, _mm_or_si128(_mm_or_si128(rb, _mm_slli_epi16(ag, 8)), dor));
    }
  }
#endif
  scalar::BlendRowConst32(d + j, n - j, c, dstOr);
}

void KeyAlphaRow32(uint32_t* d, const uint32_t* s, int n, uint32_t dstOr) {
  if (n <= 0) return;
  // Any forward overlap within the row goes to the plain loop, which covers both the 32-byte and
  // the 16-byte steps below.
  if (Hazard(d, s, size_t(n) * 4)) return scalar::KeyAlphaRow32(d, s, n, dstOr);
  int j = 0;
#ifdef VIDEO_AVX2
  if (HasAvx2()) j = KeyAlphaAvx2(d, s, n, dstOr);
#endif
#ifdef __SSE2__
  const __m128i dor = _mm_set1_epi32(int(dstOr));
  for (; j + 4 <= n; j += 4) {
    const __m128i t = Load(s + j);
    // The arithmetic shift spreads the top bit over the lane, giving Select the full mask it
    // needs.
    const __m128i opaque = _mm_srai_epi32(t, 31);
    const int bits = _mm_movemask_epi8(opaque);
    if (bits == 0xFFFF) {
      Store(d + j, t);
      continue;
    }
    if (bits == 0 && !dstOr) continue;
    Store(d + j, Select(opaque, t, _mm_or_si128(Load(d + j), dor)));
  }
#endif
  scalar::KeyAlphaRow32(d + j, s + j, n - j, dstOr);
}

void KeyAlphaFillRow32(uint32_t* d, const uint32_t* s, int n, uint32_t fill) {
  if (n <= 0) return;
  int j = 0;
#ifdef VIDEO_AVX2
  if (HasAvx2()) j = KeyAlphaFillAvx2(d, s, n, fill);
#endif
#ifdef __SSE2__
  const __m128i fv = _mm_set1_epi32(int(fill));
  for (; j + 4 <= n; j += 4) {
    const __m128i t = Load(s + j);
    Store(d + j, Select(_mm_srai_epi32(t, 31), t, fv));
  }
#endif
  scalar::KeyAlphaFillRow32(d + j, s + j, n - j, fill);
}

bool AlphaIsKeyRow32(const uint32_t* s, int n) {
  // (a + 1) & 0xFE is 0 for alphas 0 and 255 only; no early exit, so the
  // compiler can run the loop on vectors.
  uint32_t off = 0;
  // An alpha of 128 gives 129 & 0xFE = 128, and that bit stays set in off whatever follows. An
  // empty row yields true.
  for (int j = 0; j < n; ++j) off |= ((s[j] >> 24) + 1) & 0xFE;
  return off == 0;
}

#ifdef __SSE2__
void sse2::BlendRowSrcAlpha32(uint32_t* d, const uint32_t* s, int n, uint32_t texOr, uint32_t dstOr) {
  // The unscaled instance makes no use of mul, so the 255 only fills the parameter.
  const int j = BlendRowSse2<false>(d, s, n, texOr, dstOr, 255, 0);
  scalar::BlendRowSrcAlpha32(d + j, s + j, n - j, texOr, dstOr);
}
void sse2::BlendRowSrcAlphaScaled32(uint32_t* d, const uint32_t* s, int n, uint32_t texOr, uint32_t dstOr,
                                    uint32_t mul) {
  // There is no shortcut for mul 255 here, so the scaled loop itself runs for that value too.
  const int j = BlendRowSse2<true>(d, s, n, texOr, dstOr, mul, 0);
  scalar::BlendRowSrcAlphaScaled32(d + j, s + j, n - j, texOr, dstOr, mul);
}
#endif

void XrgbRow32(uint32_t* out, const uint32_t* in, int n) {
  int j = 0;
#ifdef __SSE2__
  const __m128i m = _mm_set1_epi32(0xFFFFFF);
  // Eight pixels are loaded before any is stored, so out must not begin less than 32 bytes after
  // in.
  for (; j + 8 <= n; j += 8) {
    const __m128i a = Load(in + j), b = Load(in + j + 4);
    Store(out + j, _mm_and_si128(a, m));
    Store(out + j + 4, _mm_and_si128(b, m));
  }
#endif
  scalar::XrgbRow32(out + j, in + j, n - j);
}

}  // namespace plat
