/*
 * Japanese texts for the condition settings, looked up by position, so moving or inserting an
 * entry changes the text shown for the numbers after it.
 */
#include "database/cond_labels.h"

const char* const CondKindNames[8] = {"",           "コモン変数条件",  "ステージ変数条件", "キャラ変数条件",
                                      "ステータス条件", "ステータス条件2", "ステータス条件3",  "距離条件"};
const char* const CondModeNames[3] = {"全ての条件が真なら成立", "1つ以上の条件が真なら成立", ""};
// Covers subjects 0 to 4 only; index 5, the system in cCond, is the end mark here.
const char* const DistSubjectNames[6] = {"主人公", "ターゲット1", "ターゲット2", "ターゲット3",
                                         "ターゲット4", ""};
const char* const DistShapeNames[8] = {"横", "前", "後", "縦", "前Y", "後Y", "円", ""};
const char* const DistRangeNames[3] = {"以内", "外", ""};
const char* const CondDisplayNames[4] = {"表示しない", "表示する", "テストプレイ時のみ表示", ""};
const char* const CharaVarNames[9] = {"1 キャラ変数-1", "2 キャラ変数-2", "3 キャラ変数-3",
                                      "4 キャラ変数-4", "5 キャラ変数-5", "6 キャラ変数-6",
                                      "7 キャラ変数-7", "8 キャラ変数-8", ""};
// cCond stores A as 1 and B as 2, one more than the index here.
const char* const FlowVarNames[3] = {"1 フロー変数A", "2 フロー変数B", ""};
const char* const ValueOpNames[8] = {"＝", "＋", "－", "×", "÷", "÷ X の余り", "X ％", ""};
// Entries 2 and 3 include equality, 4 and 5 do not.
const char* const CompareOpNames[9] = {"である", "でない",       "以上",         "以下", "より上",
                                       "より下", "の倍数である", "の倍数でない", ""};
const char* const IsOrNotNames[3] = {"なら", "でないなら", ""};
