/*
 * Holds fixed lookup tables for character statuses, system statuses and character states. The
 * order of the rows is their numbering, so moving a row changes what an item number means. The
 * state rows point to the name lists above them, each ended by an empty string.
 */
#include "database/status_tables.h"

// In each row the second span runs from minus the maximum to the maximum: Z座標 holds 0 to 8, so its
// second span is -8 to 8. The first flag is 1 for HP and SP only.
const cStatusEntry CharaStatusTable[17] = {
    {"キャラ変数", -999999, 999999, -999999, 999999, 0, 0, 1},
    {"HP", 0, 999999, -999999, 999999, 0, 1, 1},
    {"SP", 0, 999999, -999999, 999999, 0, 1, 1},
    {"最大HP", 0, 999999, -999999, 999999, 0, 0, 1},
    {"最大SP", 0, 999999, -999999, 999999, 0, 0, 1},
    {"キャラID", 0, 99, -99, 99, 0, 0, 0},
    {"X座標", -16384, 16384, -16384, 16384, 0, 0, 0},
    {"Y座標", -16384, 16384, -16384, 16384, 0, 0, 0},
    {"Z座標", 0, 8, -8, 8, 0, 0, 0},
    {"マーク番号", 0, 119, -119, 119, 0, 0, 0},
    {"視界範囲(hbl)", 0, 40, -40, 40, 0, 0, 1},
    {"体当たりの威力", -999999, 999999, -999999, 999999, 0, 0, 1},
    {"体当たりの衝撃", -20, 20, -20, 20, 0, 0, 1},
    {"防御力", 0, 999999, -999999, 999999, 0, 0, 1},
    {"衝撃耐性", 0, 20, -20, 20, 0, 0, 1},
    {"止まりやすさ", 0, 200, -200, 200, 0, 0, 1},
    {"倒したら獲得するスコア", -999999, 999999, -999999, 999999, 0, 0, 1},
};

const cStatusEntry SysStatusTable[5] = {
    {"時間", 0, 999, -999, 999, 0, 0, 1},
    {"横スクロール速度", -480, 480, -480, 480, 0, 0, 1},
    {"縦スクロール速度", -480, 480, -480, 480, 0, 0, 1},
    {"スコア", 0, 999999, -999999, 999999, 0, 0, 1},
    {"残り人数", 0, 99, -99, 99, 0, 0, 1},
};

const cStatusEntry EmptyStatusTable[2] = {
    {"", 0, 0, 0, 0, 0, 0, 0},
    {"", 0, 0, 0, 0, 0, 0, 0},
};

namespace {
// The value names of the states (copies of lists kept with the block and
// character definition labels).
const char* const StateOnNames[] = {"ON", ""};
const char* const StateOffOnNames[] = {"OFF", "ON", ""};
const char* const StateFlyNames[] = {"OFF", "ON (ブロックをすり抜ける)", "ON (ブロックに当たる)",
                                     "ON (ブロックに当たると即死)", ""};
const char* const StateInvincibleNames[] = {"OFF", "ON (ショットが当たる)", "ON (ショットがすり抜ける)", ""};
// Values count from 1 here, and from 2 on the label is the value squared: 3 gives ×9, 10 gives
// ×100.
const char* const StateGiantNames[] = {"しない", "×4",  "×9",  "×16", "×25", "×36",
                                       "×49",   "×64", "×81", "×100", ""};
}  // namespace

// A name sits at value minus minimum, so each maximum must match its list: 飛行 runs 0 to 3 over
// four names.
const cStateEntry CharaStateTable[7] = {
    {"消滅", 0, 0, 0, StateOnNames},
    {"透明", 0, 1, 0, StateOffOnNames},
    {"向き固定", 0, 1, 0, StateOffOnNames},
    {"飛行", 0, 3, 0, StateFlyNames},
    {"無敵", 0, 2, 0, StateInvincibleNames},
    {"巨大化", 1, 10, 1, StateGiantNames},
    {"オートスクロールとシンクロ", 0, 1, 0, StateOffOnNames},
};
