/*
 * Two constant tables give each effect kind five parameter descriptors, indexed by kind and then
 * by zero-based parameter. Both lookups pass their table and its number of kinds to one
 * bounds-checked helper, and the clamp works on whatever descriptor the character lookup returns.
 * An unused slot still yields a descriptor, one with an empty label, so null comes back only for a
 * kind or parameter outside the table.
 */
#include "database/fx_params.h"

namespace {

constexpr cFxParam kNone{"", 0, 0, 0};
// The value counts tenths of a second: the default 5 is half a second, the 10 of kTime10 a full
// one.
constexpr cFxParam kTime5{"実行時間(1/10s)", 1, 9999, 5};
constexpr cFxParam kTime10{"実行時間(1/10s)", 1, 9999, 10};

// The table arrives as a pointer to rows of five, so its number of rows is lost and must come in
// as kinds. With the 17 character kinds, kind 17 gives null, while kind 16 with param 4 gives the
// empty descriptor.
const cFxParam* Lookup(const cFxParam (*table)[kFxParamsPerKind], int kinds, int kind, int param) {
  if (kind < 0 || kind >= kinds || param < 0 || param >= kFxParamsPerKind) return nullptr;
  return &table[kind][param];
}

int Clamp(const cFxParam* p, int value) {
  // The label is tested before the range because an unused slot has the range 0..0, which would
  // turn every value into 0. For character kind 4, param 4 (range 1..4), 0 becomes 1 and 9 becomes
  // 4; for kind 6, param 2 is unused and 9 stays 9.
  if (!p || p->m_strLabel[0] == '\0') return value;
  if (value < p->m_nMin) return p->m_nMin;
  if (value > p->m_nMax) return p->m_nMax;
  return value;
}

}  // namespace

// The row position is the kind number stored in files, so rows must not be reordered. The defaults
// matter beyond the editor: cCharaEffectDef::ConvertOld copies some of them into old files as they
// load, for example 2 for kind 10, param 3. A kind left without a row would get a null label,
// which Clamp dereferences.
const cFxParam g_CharaFxParams[kCharaFxKinds][kFxParamsPerKind] = {
    {kNone, kNone, kNone, kNone, kNone},
    {kTime5, {"開始位置(dot)", 0, 999, 0}, {"終了位置(dot)", 0, 999, 32}, kNone, kNone},
    {kTime5, {"開始位置(dot)", 0, 999, 0}, {"終了位置(dot)", 0, 999, 32}, {"分割数", 2, 16, 4}, kNone},
    {kTime5, {"開始位置(dot)", 0, 999, 0}, {"終了位置(dot)", 0, 999, 32}, {"分割数", 2, 16, 4}, kNone},
    {kTime5, {"開始幅(dot)", 0, 999, 0}, {"終了幅(dot)", 0, 999, 32}, {"波の数", 2, 16, 2}, {"波の粗さ(dot)", 1, 4, 2}},
    {kTime5, {"開始幅(dot)", 0, 999, 0}, {"終了幅(dot)", 0, 999, 32}, {"波の数", 2, 16, 2}, {"波の粗さ(dot)", 1, 4, 2}},
    {kTime10, {"点滅間隔(1/60s)", 1, 9999, 2}, kNone, kNone, kNone},
    {kTime10, {"開始角度", 0, 9999, 0}, {"終了角度", 0, 9999, 1440}, kNone, kNone},
    {kTime10, {"開始角度", 0, 9999, 0}, {"終了角度", 0, 9999, 1440}, kNone, kNone},
    {kTime10, {"開始位置(dot)", 0, 9999, 0}, {"終了位置(dot)", 0, 9999, 256}, kNone, kNone},
    {kTime5, {"開始半径(dot)", 0, 32, 32}, {"終了半径(dot)", 0, 32, 0}, {"円の粗さ(dot)", 1, 4, 2}, kNone},
    {kTime10, {"開始幅(dot)", 0, 320, 32}, {"終了幅(dot)", 0, 320, 64}, kNone, kNone},
    {kTime10, {"開始距離", 0, 100, 100}, {"終了距離", 0, 100, 5}, {"ズレX(dot)", -16, 16, 0}, {"ズレY(dot)", -16, 16, 0}},
    {kTime10, {"開始合成度", 1, 4, 1}, {"終了合成度", 1, 4, 1}, {"色", 16, 207, 16}, kNone},
    {kTime10, {"点滅間隔(1/60s)", 1, 9999, 9999}, kNone, kNone, kNone},
    {kTime10, {"開始強度", 1, 16, 1}, {"終了強度", 1, 16, 8}, kNone, kNone},
    {kTime10, {"開始強度", 1, 4, 1}, {"終了強度", 1, 4, 4}, kNone, kNone},
};

// Screen kinds have their own numbering: the two waves are 6 and 7 here but 4 and 5 among the
// character kinds. A kind must therefore be looked up in the table it belongs to.
const cFxParam g_ScrFxParams[kScrFxKinds][kFxParamsPerKind] = {
    {kNone, kNone, kNone, kNone, kNone},
    {kTime10, {"開始座標X(dot)", -640, 640, 0}, {"開始座標Y(dot)", -480, 480, 0}, {"終了座標X(dot)", -640, 640, 640},
     {"終了座標Y(dot)", -480, 480, 0}},
    {kTime10, {"振動幅(dot)", 1, 640, 4}, {"振動回数", 1, 9999, 4}, kNone, kNone},
    {kTime10, {"振動幅(dot)", 1, 480, 4}, {"振動回数", 1, 9999, 4}, kNone, kNone},
    {kTime10, {"開始位置(dot)", 0, 640, 0}, {"終了位置(dot)", 0, 640, 640}, {"分割数", 2, 240, 15}, kNone},
    {kTime10, {"開始位置(dot)", 0, 480, 0}, {"終了位置(dot)", 0, 480, 480}, {"分割数", 2, 320, 20}, kNone},
    {kTime10, {"開始幅(dot)", 0, 640, 0}, {"終了幅(dot)", 0, 640, 640}, {"波の数", 2, 240, 4}, {"波の粗さ(dot)", 1, 48, 8}},
    {kTime10, {"開始幅(dot)", 0, 480, 0}, {"終了幅(dot)", 0, 480, 480}, {"波の数", 2, 320, 4}, {"波の粗さ(dot)", 1, 64, 10}},
    {kTime10, {"点滅間隔(1/60s)", 1, 9999, 10}, kNone, kNone, kNone},
    {kTime10, {"開始角度", 0, 9999, 0}, {"終了角度", 0, 9999, 1440}, kNone, kNone},
    {kTime10, {"開始半径(dot)", 0, 640, 640}, {"終了半径(dot)", 0, 640, 0}, {"円の粗さ(dot)", 1, 48, 8}, kNone},
    {kTime10, {"開始幅(dot)", 0, 6400, 640}, {"終了幅(dot)", 0, 6400, 1280}, kNone, kNone},
    {kTime10, {"開始距離", 0, 1500, 1500}, {"終了距離", 0, 1500, 5}, {"ズレX(dot)", -320, 320, 0},
     {"ズレY(dot)", -240, 240, 0}},
    {kTime10, {"開始強度", 1, 240, 1}, {"終了強度", 1, 240, 60}, kNone, kNone},
};

// Kinds drawn by copying whole rows or quads are quick either way; those that
// work pixel by pixel are quick only when Direct3D draws them as textured quads.
const char* const g_CharaFxHints[kCharaFxKinds] = {
    "",
    "描画速度：Direct3D 速い／DirectDraw 速い",
    "描画速度：Direct3D 速い／DirectDraw 速い",
    "描画速度：Direct3D 速い／DirectDraw 速い",
    "描画速度：Direct3D 速い／DirectDraw 速い",
    "描画速度：Direct3D 速い／DirectDraw 速い",
    "描画速度：Direct3D 速い／DirectDraw 速い",
    "描画速度：Direct3D 速い／DirectDraw 遅い",
    "描画速度：Direct3D 速い／DirectDraw 遅い",
    "描画速度：Direct3D 速い／DirectDraw 速い",
    "描画速度：Direct3D 速い／DirectDraw 速い",
    "描画速度：Direct3D 速い／DirectDraw 普通",
    "描画速度：Direct3D 遅い／DirectDraw 遅い",
    "描画速度：Direct3D 速い／DirectDraw 遅い",
    "描画速度：Direct3D 速い／DirectDraw 遅い",
    "描画速度：Direct3D 遅い／DirectDraw 遅い",
    "描画速度：Direct3D 遅い／DirectDraw 遅い",
};

const cFxParam* CharaFxParam(int kind, int param) { return Lookup(g_CharaFxParams, kCharaFxKinds, kind, param); }
const cFxParam* ScrFxParam(int kind, int param) { return Lookup(g_ScrFxParams, kScrFxKinds, kind, param); }
int ClampCharaFxParam(int kind, int param, int value) { return Clamp(CharaFxParam(kind, param), value); }
