/*
 * Holds the display texts for block settings, where the position in a list stands for the
 * setting's value, though not always directly.
 */
#include "database/block_labels.h"

const char* const BlockOffOnNames[3] = {"OFF", "ON", ""};
const char* const BlockOffOn2Names[3] = {"OFF", "ON", ""};
// The stage comes first here, the reverse of InheritSourceNames, so the indexes of the two lists
// are not interchangeable.
const char* const BlockPaletteNames[3] = {"ステージパレット", "コモンパレット", ""};
const char* const InheritSourceNames[4] = {"継承しない", "コモンパレット", "ステージパレット", ""};
const char* const InheritCommonNames[3] = {"継承しない", "コモンパレット", ""};
// Entry 1 is the stage palette, which m_cSrcKind stores as 2.
const char* const InheritStageNames[3] = {"継承しない", "ステージパレット", ""};
const char* const InheritNoneNames[2] = {"継承しない", ""};
const char* const GraphicSheetNames[6] = {"ブロック", "キャラ", "アイテム", "ショット", "専用bmp", ""};
const char* const GraphicSheet2Names[6] = {"ブロック", "キャラ", "アイテム", "ショット", "専用bmp", ""};
const char* const MarkDisplayNames[4] = {"表示しない", "表示する", "エディターでのみ表示", ""};
const char* const CollisionNames[4] = {"当たらない", "当たる", "主人公が当たると即死", ""};
// Shifted by one against m_cPassFaction: entry 0 is 255, entry 1 is faction 0.
const char* const PassFactionNames[10] = {"なし", "0", "1", "2", "3", "4", "5", "6", "7", ""};
const char* const BlockEffectNames[7] = {"なし",         "ジャンプ X=高さ(hbl)", "ジャンプ禁止",
                                         "移動速度変更 X=％", "左移動 X=移動速度",    "右移動 X=移動速度",
                                         ""};
const char* const ItemLinkNames[4] = {"なし", "コモンパレット", "ステージパレット", ""};
const char* const ItemLinkCommonNames[3] = {"なし", "コモンパレット", ""};
