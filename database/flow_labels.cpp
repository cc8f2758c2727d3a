/*
 * Holds the display texts for the stored numbers of flows and commands, one constant array per
 * choice. A stored number is a position in its list, so an entry moved or inserted in the middle
 * changes what existing data shows. The bounds count the empty end mark too: 27 triggers make 28
 * entries. With a comma missing, two texts would join and the last slot would be null instead of
 * the end mark. The header must stay included, as its extern declarations give these const arrays
 * external linkage.
 */
#include "database/flow_labels.h"

// Twenty-six entries with no comma at the end, so a list puts its own entry 0 before them and the
// end mark after: 1 + 26 + 1 = 28.
#define UPPER_LETTERS                                                                            \
  "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", \
      "T", "U", "V", "W", "X", "Y", "Z"
#define LOWER_LETTERS                                                                            \
  "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", \
      "t", "u", "v", "w", "x", "y", "z"

// Damage and impact appear in pairs, judged first by the set value and then by the result: 1 needs
// a set damage other than 0, 2 needs at least 1 damage taken. Kind 26 names no event; such a flow
// is started by the flow operation command.
const char* const TriggerKindNames[28] = {
    "常時",
    "ダメージを受けた時（設定値「威力」が0以外）",
    "ダメージを受けた時（受けたダメージが1以上）",
    "衝撃を受けた時（設定値「衝撃」が0以外）",
    "衝撃を受けた時（受けた衝撃が1以上か-1以下）",
    "死亡した時",
    "キャラに当たった時",
    "ブロックキャラに当たった時",
    "ブロックキャラに乗っている時",
    "ショットに当たった時",
    "アイテムに当たった時",
    "ブロックに当たった時",
    "自分の左右にブロックが当たった時",
    "自分の左にブロックが当たった時",
    "自分の右にブロックが当たった時",
    "自分の上下にブロックが当たった時",
    "自分の上にブロックが当たった時",
    "自分の下にブロックが当たった時",
    "主人公に乗られている時",
    "キャラに乗られている時",
    "アタックでダメージを与えた時（設定値「威力」が0以外）",
    "アタックでダメージを与えた時（与えたダメージが1以上）",
    "アタックで衝撃を与えた時（設定値「衝撃」が0以外）",
    "アタックで衝撃を与えた時（与えた衝撃が1以上か-1以下）",
    "アタックを当てた時",
    "ステージ開始前",
    "なし（フローの操作コマンドで実行）",
    ""};

// Letter n of the alphabet is entry n, so a flow's m_cSwitch of 3 shows "C".
const char* const SwitchLetterNames[28] = {"-", UPPER_LETTERS, ""};
const char* const SwitchLetterAllNames[28] = {"全て", UPPER_LETTERS, ""};
const char* const LowerLetterNames[28] = {"-", LOWER_LETTERS, ""};

const char* const FlowOpNames[7] = {"開始", "終了", "一時停止", "再開", "削除", "永久停止", ""};
const char* const FlowOpTargetNames[4] = {"このフロー", "このフロー以外全て", "指定IDのフロー", ""};

// Entry n is target slot n, while a flow's m_cPartnerSlot counts from 0: its 0 is "ターゲット1", entry
// 1 here.
const char* const SelfTargetNames[6] = {"自分", "ターゲット1", "ターゲット2", "ターゲット3",
                                        "ターゲット4", ""};
const char* const SelfTarget2Names[6] = {"自分", "ターゲット1", "ターゲット2", "ターゲット3",
                                         "ターゲット4", ""};
const char* const SelfTargetSysNames[7] = {"自分",        "ターゲット1", "ターゲット2", "ターゲット3",
                                           "ターゲット4", "システム",    ""};
const char* const HeroTargetNames[6] = {"主人公", "ターゲット1", "ターゲット2", "ターゲット3",
                                        "ターゲット4", ""};
const char* const HeroTargetSysNames[7] = {"主人公",      "ターゲット1", "ターゲット2", "ターゲット3",
                                           "ターゲット4", "システム",    ""};

const char* const ValueSourceNames[4] = {"ステータス", "変数", "フロー変数", ""};
const char* const ValueSource2Names[3] = {"ステータス", "変数", ""};
// Constant and random come first here, so a status is 2, not 0 as in ValueSourceNames; the two
// numberings cannot be swapped.
const char* const OperandNames[6] = {"定数", "乱数", "ステータス", "変数", "フロー変数", ""};
const char* const Operand2Names[5] = {"定数", "乱数", "ステータス", "変数", ""};
const char* const VarScopeNames[3] = {"コモン変数", "ステージ変数", ""};
const char* const VarKindNames[5] = {"コモン変数", "ステージ変数", "キャラ変数", "フロー変数", ""};
const char* const CalcModeNames[4] = {"通常の計算", "最大値に対する％で指定", "現在値に対する％で指定", ""};
const char* const CoordNames[4] = {"相対座標", "絶対座標", "画面座標", ""};
const char* const OnNames[2] = {"ON", ""};
const char* const CharaCheckNames[6] = {"左向き", "右向き", "ブロックに乗っている(ブロックキャラも含む)",
                                        "画面内にいる", "存在している", ""};
const char* const KeyModeNames[4] = {"全てのキーが真なら成立", "1つ以上のキーが真なら成立",
                                     "1つだけキーが真なら成立", ""};
// Kept in the order of eKeyStepState: 0 not tested, 1 held, 2 released.
const char* const KeyStateNames[4] = {"--", "押", "離", ""};
const char* const NextStageNames[5] = {"次のステージへ", "番号で指定", "パスで指定", "ワールドクリア", ""};
const char* const NextFacingNames[4] = {"左向き", "右向き", "ステージクリア時の向きと同じ", ""};
const char* const MessagePosNames[12] = {"画面中央に表示",
                                         "自分の上に表示",
                                         "自分の下に表示",
                                         "自分の中心に表示",
                                         "主人公の上に表示",
                                         "主人公の下に表示",
                                         "主人公の中心に表示",
                                         "画面座標で指定（左上を指定）",
                                         "画面座標で指定（中心を指定）",
                                         "ステージ座標で指定（左上を指定）",
                                         "ステージ座標で指定（中心を指定）",
                                         ""};
const char* const MessageTimeNames[4] = {"進行キーが押されるまで表示", "ステージ終了まで表示", "時間で指定", ""};
// The target slots start at 7 here, so slot n is entry n + 6: "ターゲット3" is 9, not 3 as in
// SelfTargetNames.
const char* const TargetChoiceNames[12] = {"主人公",
                                           "自分",
                                           "最も近いキャラ",
                                           "キャラ（キャラIDで指定）",
                                           "親キャラ（自分を召喚したキャラ）",
                                           "子キャラ（最後に召喚したキャラ）",
                                           "子キャラ（条件付き。後で召喚したキャラ優先)",
                                           "ターゲット1",
                                           "ターゲット2",
                                           "ターゲット3",
                                           "ターゲット4",
                                           ""};
const char* const SearchRangeNames[4] = {"全範囲（画面内のキャラ優先）", "全範囲", "画面内", ""};
const char* const NoTargetNames[3] = {"ターゲット無し", "ターゲットを変更しない", ""};
const char* const VanishNames[7] = {"キャラ",
                                    "ショット",
                                    "子以下のキャラ",
                                    "子のショット",
                                    "子以下のキャラと子以下のショット",
                                    "子以下のキャラと孫以下のショット",
                                    ""};
const char* const RangeNames[3] = {"画面内", "全範囲", ""};
// Kept in the order of ePaletteSource. A shot's m_cItemPalette counts one higher, 1 common and 2
// stage, so it does not index this list directly.
const char* const PaletteNames[3] = {"コモンパレット", "ステージパレット", ""};
const char* const CommonPaletteNames[2] = {"コモンパレット", ""};
// The numbers differ from MessagePosNames: screen coordinates of the top left corner are 3 here
// but 7 there.
const char* const PicturePosNames[8] = {"画面中央に表示",
                                        "キャラの中心に表示",
                                        "主人公の中心に表示",
                                        "画面座標で指定（左上を指定）",
                                        "画面座標で指定（中心を指定）",
                                        "ステージ座標で指定（左上を指定）",
                                        "ステージ座標で指定（中心を指定）",
                                        ""};
const char* const AnimeRunNames[4] = {"通常実行", "反転実行", "往復実行", ""};
const char* const ShowNames[4] = {"表示", "非表示", "反転(表示⇔非表示)", ""};

const char* const SysFlowChangeNames[4] = {"追加", "変更", "削除", ""};
// Entry 0 deletes all flows here, where in SwitchLetterNames it means no letter.
const char* const SysFlowLetterNames[28] = {"全て削除", UPPER_LETTERS, ""};
