/*
 * Holds the choice texts of the shot settings and the tables describing the extra parameters of
 * each formation and trajectory. The stored number selects both a text and a table row, so a name
 * list and its table must change together. The name lists have one entry more than their tables
 * have rows, the closing empty string, which must not be used as a row index. Descriptors shared
 * by several rows are defined once as constants.
 */
#include "database/ed_shot_labels.h"

const char* const ShotFormationNames[7] = {"直進A", "直進B", "拡散", "落雷", "爆発", "包囲", ""};
const char* const ShotAimNames[4] = {"ターゲット", "主人公", "自分", ""};
// cEdShot::Load tests for 4 to 7 as the homing trajectories, so moving these entries also changes
// how old files are upgraded.
const char* const ShotTrajectoryNames[11] = {"直進",
                                             "主人公を狙う",
                                             "近いキャラを狙う",
                                             "ターゲットを狙う",
                                             "主人公へ誘導",
                                             "近いキャラへ誘導（対象死亡時、誘導を無効化）",
                                             "ターゲットへ誘導",
                                             "近いキャラへ誘導（対象死亡時、対象を変更）",
                                             "ウェーブ",
                                             "落下",
                                             ""};
const char* const BlockSummonNames[4] = {"ブロックを召喚", "ブロックを消す",
                                         "ブロックがなければ召喚、ブロックがあれば消す", ""};
const char* const ShotPaletteNames[3] = {"コモンパレット", "ステージパレット", ""};
// The common palette is entry 0 here and in ShotPaletteNames, so a stored 0 reads the same with
// either list.
const char* const ShotCommonPaletteNames[2] = {"コモンパレット", ""};
const char* const ShotTeamNames[4] = {"パレットの設定に準ずる", "使用者と同じ", "番号で指定", ""};

namespace {
// Fills the unused places, since each row needs three descriptors; its empty label marks the
// parameter as absent.
constexpr cFxParam kNone = {"", 0, 0, 0};
constexpr cFxParam kSpacing = {"間隔(hbl)", 0, 40, 0};
constexpr cFxParam kCourse = {"軌道変更(hbl)", 0, 40, 0};
constexpr cFxParam kFaction = {"対象勢力", 0, 7, 0};
constexpr cFxParam kHomeFrom = {"誘導開始(hbl)", 0, 40, 0};
constexpr cFxParam kHomeTo = {"誘導終了(hbl)", 0, 999, 999};
}  // namespace

// The column is the index into m_sFormParam, and its meaning depends on the row: element 0 is a
// spacing for formation 0, an angle for 2 and a distance for 5. A value kept after the formation
// changes is therefore read as something else.
const cFxParam ShotFormationParams[6][3] = {
    {kSpacing, kNone, kNone},                                            // 直進A
    {kSpacing, kNone, kNone},                                            // 直進B
    {{"角度", 0, 180, 30}, kNone, kNone},                                // 拡散
    {kSpacing, {"列の数", 1, 50, 1}, {"列の間隔(hbl)", 0, 40, 0}},       // 落雷
    {kNone, kNone, kNone},                                               // 爆発
    {{"距離(hbl)", 0, 40, 6}, kNone, kNone},                             // 包囲
};

// The column is the index into m_sTrajParam. The faction sits in element 1 for trajectory 2 but in
// element 2 for 5 and 7, where element 1 is the end of homing, so code reading a faction must look
// at the trajectory first.
const cFxParam ShotTrajectoryParams[10][3] = {
    {kNone, kNone, kNone},                                                               // 直進
    {kCourse, kNone, kNone},                                                             // 主人公を狙う
    {kCourse, kFaction, kNone},                                                          // 近いキャラを狙う
    {kCourse, kNone, kNone},                                                             // ターゲットを狙う
    {kHomeFrom, kHomeTo, kNone},                                                         // 主人公へ誘導
    {kHomeFrom, kHomeTo, kFaction},                                                      // 近いキャラへ誘導
    {kHomeFrom, kHomeTo, kNone},                                                         // ターゲットへ誘導
    {kHomeFrom, kHomeTo, kFaction},                                                      // 近いキャラへ誘導
    {{"波の最大(hbl)", 0, 100, 4}, {"波の速度", 0, 100, 4}, {"開始角度", 0, 359, 0}},  // ウェーブ
    {kCourse, kNone, kNone},                                                             // 落下
};
