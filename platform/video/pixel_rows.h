// Row kernels of the software video layer: the inner loops of fills, copies,
// colour-keyed copies, alpha blending and the present's conversion, over one row
// of n pixels. On x86-64 they work on 16 bytes at a time (SSE2); elsewhere a plain
// loop gives the same results; the blend also has an eight-pixel AVX2 loop chosen at
// run time. Every kernel is exact integer arithmetic: the vector
// form and the scalar form agree bit for bit (the tests compare them).
#pragma once

#include <cstdint>

namespace plat {

// d[j] = v.
void FillRow8(uint8_t* d, int n, uint8_t v);
void FillRow16(uint16_t* d, int n, uint16_t v);
void FillRow32(uint32_t* d, int n, uint32_t v);

// d[j] = s[j] | orMask (orMask 0: a plain copy).
void CopyRowOr32(uint32_t* d, const uint32_t* s, int n, uint32_t orMask);

// Source colour key: d[j] = s[j] wherever s[j] != key; other pixels stay.
void KeyRow8(uint8_t* d, const uint8_t* s, int n, uint8_t key);
void KeyRow16(uint16_t* d, const uint16_t* s, int n, uint16_t key);
void KeyRow32(uint32_t* d, const uint32_t* s, int n, uint32_t key);

// SRCALPHA / INVSRCALPHA blending of 32-bit texels onto a 32-bit row. With
// t = s[j] | texOr and a its alpha: a == 0 leaves d[j]; otherwise
// d[j] = BlendSrcAlpha(t, d[j] | dstOr) | dstOr (so a == 255 stores t).
// texOr / dstOr are 0xFF000000 for X8R8G8B8 texture / target, else 0.
void BlendRowSrcAlpha32(uint32_t* d, const uint32_t* s, int n, uint32_t texOr, uint32_t dstOr);
// The same with each texel's alpha a first taken as div255(a * mul) (a texture
// modulated by a white diffuse colour of alpha mul), and pixels under a clear
// texel given dstOr too: every pixel ends as the blend's formula has it.
void BlendRowSrcAlphaScaled32(uint32_t* d, const uint32_t* s, int n, uint32_t texOr, uint32_t dstOr, uint32_t mul);
// One colour c over a 32-bit row: d[j] = BlendSrcAlpha(c, d[j] | dstOr) | dstOr.
void BlendRowConst32(uint32_t* d, int n, uint32_t c, uint32_t dstOr);

// The blend of texels whose alphas are only 0 and 255 (a colour-keyed
// picture), as a keyed copy: d[j] = s[j] where the texel is opaque, d[j] |
// dstOr where it is clear; the same pixels as BlendRowSrcAlphaScaled32(d, s,
// n, 0, dstOr, 255) for such texels. A texel counts as opaque by the top bit
// of its alpha.
void KeyAlphaRow32(uint32_t* d, const uint32_t* s, int n, uint32_t dstOr);
// The same keyed copy onto a row first filled with one value: d[j] = s[j]
// where the texel is opaque, fill where it is clear (the pixels of FillRow32(d,
// n, fill) then KeyAlphaRow32(d, s, n, dstOr) with fill already holding dstOr).
// d is only written, so it must not overlap s.
void KeyAlphaFillRow32(uint32_t* d, const uint32_t* s, int n, uint32_t fill);
// Whether every texel's alpha is 0 or 255.
bool AlphaIsKeyRow32(const uint32_t* s, int n);

// out[j] = in[j] & 0x00FFFFFF (32-bit surface to a presented XRGB frame).
void XrgbRow32(uint32_t* out, const uint32_t* in, int n);

// The plain-loop forms of the kernels above, whatever the machine (for the tests).
namespace scalar {
void FillRow32(uint32_t* d, int n, uint32_t v);
void CopyRowOr32(uint32_t* d, const uint32_t* s, int n, uint32_t orMask);
void KeyRow8(uint8_t* d, const uint8_t* s, int n, uint8_t key);
void KeyRow16(uint16_t* d, const uint16_t* s, int n, uint16_t key);
void KeyRow32(uint32_t* d, const uint32_t* s, int n, uint32_t key);
void BlendRowSrcAlpha32(uint32_t* d, const uint32_t* s, int n, uint32_t texOr, uint32_t dstOr);
void BlendRowSrcAlphaScaled32(uint32_t* d, const uint32_t* s, int n, uint32_t texOr, uint32_t dstOr, uint32_t mul);
void BlendRowConst32(uint32_t* d, int n, uint32_t c, uint32_t dstOr);
void KeyAlphaRow32(uint32_t* d, const uint32_t* s, int n, uint32_t dstOr);
void KeyAlphaFillRow32(uint32_t* d, const uint32_t* s, int n, uint32_t fill);
void XrgbRow32(uint32_t* out, const uint32_t* in, int n);
}  // namespace scalar

#ifdef __SSE2__
// The blend kernel without its AVX2 loop (which runs first where the processor has it).
namespace sse2 {
void BlendRowSrcAlpha32(uint32_t* d, const uint32_t* s, int n, uint32_t texOr, uint32_t dstOr);
void BlendRowSrcAlphaScaled32(uint32_t* d, const uint32_t* s, int n, uint32_t texOr, uint32_t dstOr, uint32_t mul);
}  // namespace sse2
#endif

}  // namespace plat
