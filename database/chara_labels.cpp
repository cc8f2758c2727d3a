/*
 * Holds the display texts for character settings; most lists are indexed by the stored value,
 * while the two scale lists are offset from it.
 */
#include "database/chara_labels.h"

const char* const CharaControllerNames[3] = {"プレイヤー", "コンピューター", ""};
// The single entry "1" stands for m_cPlayer 0.
const char* const CharaKeyPlayerNames[2] = {"1", ""};
const char* const CharaFlyNames[5] = {"OFF", "ON (ブロックをすり抜ける)", "ON (ブロックに当たる)",
                                      "ON (ブロックに当たると即死)", ""};
const char* const CharaInvincibleNames[4] = {"OFF", "ON (ショットが当たる)", "ON (ショットがすり抜ける)", ""};
const char* const CharaOffOnNames[3] = {"OFF", "ON", ""};
// The entry is the scale minus one: scale 1 is entry 0, not enlarged, and scale 3 is entry 2,
// "×9".
const char* const CharaGiantNames[12] = {"しない", "×4",  "×9",  "×16",  "×25", "×36",
                                         "×49",   "×64", "×81", "×100", "",    ""};
// Here the entry is the scale minus two, so scale 3 is entry 1.
const char* const CharaScaleNames[11] = {"×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100", "", ""};
const char* const SightShapeNames[6] = {"画面内全て", "キャラを中心とした円形", "キャラの前方に円形",
                                        "キャラを中心とした正方形", "キャラの前方に正方形", ""};
const char* const HitRangeNames[5] = {"キャラ対キャラの当たり判定範囲（推奨）", "キャラ対ショットの当たり判定範囲",
                                      "ショット対キャラの当たり判定範囲", "32×32", ""};
const char* const ActivationAreaNames[5] = {"画面内", "X座標のみ画面内", "Y座標のみ画面内", "全範囲", ""};
const char* const ActivationRuleNames[4] = {"範囲かグループが真なら成立",
                                            "一度範囲かグループが真になると、以後無条件で成立",
                                            "範囲とグループが偽なら成立", ""};
