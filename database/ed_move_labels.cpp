/*
 * Holds the choice texts of the move settings, one array per setting. A text's position is the
 * number stored in the record, so inserting or reordering entries changes what saved files mean.
 * The empty string closes each list and is not a choice. The header must stay included: without
 * its extern declarations these const arrays would be local to this file.
 */
#include "database/ed_move_labels.h"

const char* const MoveDestNames[3] = {"方向で指定", "目標座標で指定", ""};
const char* const WarpDestNames[7] = {"方向と距離で指定",
                                      "ターゲット1からの方向と距離で指定",
                                      "ターゲット2からの方向と距離で指定",
                                      "ターゲット3からの方向と距離で指定",
                                      "ターゲット4からの方向と距離で指定",
                                      "目標座標で指定",
                                      ""};
const char* const DirNames[14] = {"前", "後",   "左",   "右",   "前Y",  "後Y",      "上",
                                  "下", "左上", "左下", "右上", "右下", "入力方向", ""};
// Not interchangeable with MoveCoordNames: "絶対座標" is 2 here but 1 there, so a stored m_cCoord can
// only be read with the list of its own command.
const char* const PlaceCoordNames[5] = {"配置位置からの相対座標", "相対座標", "絶対座標", "画面座標", ""};
const char* const BlDotNames[3] = {"(bl)で指定", "(dot)で指定", ""};
const char* const MoveCoordNames[4] = {"相対座標", "絶対座標", "画面座標", ""};
const char* const RefPointNames[4] = {"キャラの中心", "キャラの中央下", "歩行なら中央下、飛行なら中心", ""};
// Texts count from 1, stored slots from 0: slot 2 shows "ターゲット3".
const char* const TargetSlotNames[5] = {"ターゲット1", "ターゲット2", "ターゲット3", "ターゲット4", ""};
const char* const RotationNames[5] = {"右回り", "左回り", "左向きなら右回り、右向きなら左回り",
                                      "左向きなら左回り、右向きなら右回り", ""};
// Numbering used since version 830; cEdMove::Load turns an older 1 into 2 to fit it.
const char* const MoveAnimeNames[4] = {"移動アニメ", "静止アニメ", "その他", ""};
// After left and right, target k has the pair 2k (towards) and 2k + 1 (away): target 3 is 6 and 7.
const char* const TurnNames[13] = {"左を向く",
                                   "右を向く",
                                   "ターゲット1がいる方を向く",
                                   "ターゲット1がいる方の逆を向く",
                                   "ターゲット2がいる方を向く",
                                   "ターゲット2がいる方の逆を向く",
                                   "ターゲット3がいる方を向く",
                                   "ターゲット3がいる方の逆を向く",
                                   "ターゲット4がいる方を向く",
                                   "ターゲット4がいる方の逆を向く",
                                   "最後にブロックが当たった方を向く",
                                   "最後にブロックが当たった方の逆を向く",
                                   ""};
const char* const TimingNames[4] = {"時間と速度を指定", "時間と距離を指定", "速度と距離を指定", ""};
const char* const TimeOrSpeedNames[3] = {"時間を指定", "速度を指定", ""};
const char* const JumpHeightNames[4] = {"高さがキーで調節できない", "高さがキーで調節できる(主人公のみ有効)",
                                        "慣性移動速度に応じて高さを決定(主人公のみ有効)", ""};
const char* const HblDotNames[3] = {"(hbl)で指定", "(dot)で指定", ""};
