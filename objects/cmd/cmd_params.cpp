/*
 * Turns a flat list of rows into the table of bindable command parameters. Each row names a
 * command kind, an editor label and a range; InitCmdParamTable walks the rows once and appends
 * each to the list of its kind, so a row's position among the rows of its kind becomes its
 * parameter number. The ranges are only stored here, not applied. The table has to be built before
 * it is indexed by kind.
 */
#include "objects/cmd/cmd_params.h"

#include <cstdint>

#include "objects/cmd/cmd_exec.h"

cVector<cVector<cParamDesc>> g_CmdParamTable;

namespace {

// Upper bound of the rows that set no real maximum: with 0 as their minimum they only shut out
// negative values.
constexpr int32_t kIntMax = 2147483647;

// One bindable parameter of one kind. Its number is not stored, since it follows from the order of
// the rows: inserting or moving a row within a kind renumbers the ones after it. Nor is it the
// index into m_vParam: the zoom of CMD_RUN_EFFECT is number 5 here, while ShowEffectByCommand
// reads it from m_vParam 7.
struct cParamRow {
  eCmdKind kind;
  const char* name;
  int32_t min, max;
};

// In parameter-number order within each kind.
const cParamRow kParamRows[] = {
    {CMD_LINE_MOVE, "目標X", -16383, 16383}, {CMD_LINE_MOVE, "目標X(dot)", -640, 640},
    {CMD_LINE_MOVE, "目標Y", -16383, 16383}, {CMD_LINE_MOVE, "目標Y(dot)", -640, 640},
    {CMD_LINE_MOVE, "角度", -7200, 7200}, {CMD_LINE_MOVE, "分身値による増加角度", -7200, 7200},

    {CMD_RUSH_MOVE, "目標のズレX(bl)", -640, 640}, {CMD_RUSH_MOVE, "目標Xのズレ(dot)", -640, 640},
    {CMD_RUSH_MOVE, "目標Yのズレ(bl)", -640, 640}, {CMD_RUSH_MOVE, "目標Yのズレ(dot)", -640, 640},
    {CMD_RUSH_MOVE, "角度", -7200, 7200}, {CMD_RUSH_MOVE, "分身値による増加角度", -7200, 7200},

    {CMD_HOMING_MOVE, "誘導性能の悪さ", 0, 10}, {CMD_HOMING_MOVE, "分身値による増加誘導性能の悪さ", 0, 10},
    {CMD_HOMING_MOVE, "目標Xのズレ(bl)", -640, 640}, {CMD_HOMING_MOVE, "目標Xのズレ(dot)", -640, 640},
    {CMD_HOMING_MOVE, "目標Yのズレ(bl)", -640, 640}, {CMD_HOMING_MOVE, "目標Yのズレ(dot)", -640, 640},

    {CMD_TURN, "効果音", 1, 9999},
    {CMD_JUMP, "効果音", 1, 9999},

    {CMD_SHOT, "グラフィック", 1, 120}, {CMD_SHOT, "Z座標", 0, 7},
    {CMD_SHOT, "フォーメーション固有1", 0, kIntMax}, {CMD_SHOT, "フォーメーション固有2", 0, kIntMax},
    {CMD_SHOT, "フォーメーション固有3", 0, kIntMax},
    {CMD_SHOT, "発射数", 1, 127}, {CMD_SHOT, "発射数に対する分身数", 0, 20},
    {CMD_SHOT, "角度のズレ", -7200, 7200}, {CMD_SHOT, "分身値による角度のズレ", -7200, 7200},
    {CMD_SHOT, "分散角度", 0, 180},
    {CMD_SHOT, "発射位置のズレX(dot)", -640, 640}, {CMD_SHOT, "分身値による発射位置のズレX(dot)", -640, 640},
    {CMD_SHOT, "発射位置のズレY(dot)", -640, 640}, {CMD_SHOT, "分身値による発射位置のズレY(dot)", -640, 640},
    {CMD_SHOT, "効果音", 1, 9999}, {CMD_SHOT, "勢力", 0, 7},
    {CMD_SHOT, "移動タイプ固有1", 0, kIntMax}, {CMD_SHOT, "移動タイプ固有2", 0, kIntMax},
    {CMD_SHOT, "移動タイプ固有3", 0, kIntMax},
    {CMD_SHOT, "速度", -200, 200}, {CMD_SHOT, "分身値による増加速度", -200, 200},
    {CMD_SHOT, "加速度", -200, 200}, {CMD_SHOT, "分身値による増加加速度", -200, 200},
    {CMD_SHOT, "飛距離(hbl)", 0, 64}, {CMD_SHOT, "分身値による増加飛距離", -40, 40},
    {CMD_SHOT, "存在時間(1/10s)", 1, 999}, {CMD_SHOT, "分身値よる増加存在時間", -99, 99},
    {CMD_SHOT, "消滅値", 1, 9}, {CMD_SHOT, "威力", -999999, 999999}, {CMD_SHOT, "衝撃", -20, 20},
    {CMD_SHOT, "エフェクト", 1, 999}, {CMD_SHOT, "取得アイテム", 1, 9999},

    {CMD_SWORD, "勢力", 0, 7}, {CMD_SWORD, "Z座標", 0, 7}, {CMD_SWORD, "威力", -999999, 999999}, {CMD_SWORD, "衝撃", -20, 20},
    {CMD_SWORD, "エフェクト", 1, 999}, {CMD_SWORD, "取得アイテム", 1, 9999}, {CMD_SWORD, "効果音", 1, 9999},

    {CMD_SUMMON_BLOCK, "ブロック", 1, 9999},
    {CMD_SUMMON_BLOCK, "フォーメーション固有1", 0, kIntMax}, {CMD_SUMMON_BLOCK, "フォーメーション固有2", 0, kIntMax},
    {CMD_SUMMON_BLOCK, "フォーメーション固有3", 0, kIntMax},
    {CMD_SUMMON_BLOCK, "数", 1, 127}, {CMD_SUMMON_BLOCK, "召喚位置のズレX(dot)", -640, 640}, {CMD_SUMMON_BLOCK, "召喚位置のズレY(dot)", -640, 640},
    {CMD_SUMMON_BLOCK, "効果音", 1, 9999},

    {CMD_SUMMON_CHARA, "キャラ", 1, 9999}, {CMD_SUMMON_CHARA, "存在時間(1/10s)", 1, 9999}, {CMD_SUMMON_CHARA, "勢力", 0, 7},
    {CMD_SUMMON_CHARA, "フォーメーション固有1", 0, kIntMax}, {CMD_SUMMON_CHARA, "フォーメーション固有2", 0, kIntMax},
    {CMD_SUMMON_CHARA, "フォーメーション固有3", 0, kIntMax},
    {CMD_SUMMON_CHARA, "数", 1, 127}, {CMD_SUMMON_CHARA, "召喚位置のズレX(dot)", -640, 640}, {CMD_SUMMON_CHARA, "召喚位置のズレY(dot)", -640, 640},
    {CMD_SUMMON_CHARA, "効果音", 1, 9999},

    {CMD_SUMMON_ITEM, "アイテム", 1, 9999}, {CMD_SUMMON_ITEM, "存在時間(1/10s)", 1, 9999},
    {CMD_SUMMON_ITEM, "フォーメーション固有1", 0, kIntMax}, {CMD_SUMMON_ITEM, "フォーメーション固有2", 0, kIntMax},
    {CMD_SUMMON_ITEM, "フォーメーション固有3", 0, kIntMax},
    {CMD_SUMMON_ITEM, "数", 1, 127}, {CMD_SUMMON_ITEM, "召喚位置のズレX(dot)", -640, 640}, {CMD_SUMMON_ITEM, "召喚位置のズレY(dot)", -640, 640},
    {CMD_SUMMON_ITEM, "効果音", 1, 9999},

    {CMD_STAGE_CLEAR, "次のステージの番号", 1, 99},
    {CMD_STAGE_CLEAR, "次のステージの初期位置X(bl)", 0, 999}, {CMD_STAGE_CLEAR, "次のステージの初期位置Y(bl)", 0, 999},
    {CMD_STAGE_CLEAR, "クリア後のワールドマップの位置X", 0, 999}, {CMD_STAGE_CLEAR, "クリア後のワールドマップの位置Y", 0, 999},

    {CMD_MESSAGE, "メッセージID", 0, 999}, {CMD_MESSAGE, "座標X", 0, 16383}, {CMD_MESSAGE, "座標Y", 0, 16383},
    {CMD_MESSAGE, "表示位置のズレX(dot)", -999, 999}, {CMD_MESSAGE, "表示位置のズレY(dot)", -999, 999},

    {CMD_WARP, "距離(hbl)", 0, 64}, {CMD_WARP, "分身値による増加距離(hbl)", -40, 40},
    {CMD_WARP, "目標X", -16383, 16383}, {CMD_WARP, "目標Y", -16383, 16383},
    {CMD_WARP, "目標Xのズレ(dot)", -640, 640}, {CMD_WARP, "目標Yのズレ(dot)", -640, 640},

    {CMD_SET_TARGET, "対象勢力", 0, 7}, {CMD_SET_TARGET, "対象キャラID", 0, 99}, {CMD_SET_TARGET, "キャラ変数と比較する数値", -999999, 999999},

    {CMD_STATUS_OP, "変数（左辺）", 1, 999}, {CMD_STATUS_OP, "定数", -999999, 999999},
    {CMD_STATUS_OP, "乱数の最小値", -999999, 999999}, {CMD_STATUS_OP, "乱数の最大値", -999999, 999999},
    {CMD_STATUS_OP, "変数（右辺）", 1, 999},

    {CMD_VANISH, "対象勢力", 0, 7},
    {CMD_GET_ITEM, "アイテム", 1, 9999},
    {CMD_CHANGE_GRAPHIC, "グラフィック", 1, 999}, {CMD_CHANGE_GRAPHIC, "ズレ", -999, 999},

    {CMD_RUN_EFFECT, "エフェクト", 1, 999}, {CMD_RUN_EFFECT, "座標X", 0, 16383}, {CMD_RUN_EFFECT, "座標Y", 0, 16383},
    {CMD_RUN_EFFECT, "表示位置のズレX(dot)", -999, 999}, {CMD_RUN_EFFECT, "表示位置のズレY(dot)", -999, 999},
    {CMD_RUN_EFFECT, "拡大率(%)", 1, 1000},

    {CMD_CHARA_EFFECT, "キャラエフェクト", 1, 999},
    {CMD_SCREEN_EFFECT, "画面エフェクト", 1, 999},

    {CMD_PICTURE, "ピクチャー", 1, 9999}, {CMD_PICTURE, "ピクチャーID", 0, 999}, {CMD_PICTURE, "座標X", 0, 16383},
    {CMD_PICTURE, "座標Y", 0, 16383}, {CMD_PICTURE, "表示位置のズレX(dot)", -999, 999},
    {CMD_PICTURE, "表示位置のズレY(dot)", -999, 999}, {CMD_PICTURE, "拡大率(%)", 1, 1000},

    {CMD_SCREEN_COLOR, "R", 0, 255}, {CMD_SCREEN_COLOR, "G", 0, 255}, {CMD_SCREEN_COLOR, "B", 0, 255}, {CMD_SCREEN_COLOR, "%", 0, 100},
    {CMD_BACKGROUND, "背景番号", 1, 8},
    {CMD_SOUND, "効果音", 1, 9999},
    {CMD_BGM, "BGM", 1, 999},
};

}  // namespace

// Builds by appending, so the rows of one kind must stand in number order, while the kinds
// themselves may come in any order. For CMD_SCREEN_COLOR the four rows become numbers 0 to 3: R, G
// and B with 0 to 255, then % with 0 to 100.
void InitCmdParamTable() {
  // Without the clear a second run would append to the old lists, and CMD_LINE_MOVE would end with
  // 12 descriptors instead of 6.
  g_CmdParamTable.clear();
  // The lists must exist before the rows are read, since the loop indexes by kind. Kinds without a
  // row, such as CMD_FLOW_OP, keep an empty list, so a parameter number has to be checked against
  // the list's size.
  g_CmdParamTable.resize(CMD_KIND_COUNT);
  for (const cParamRow& row : kParamRows) {
    cParamDesc desc;
    desc.Set(row.name, row.min, row.max);
    // The descriptor takes the next free number of its kind: the third CMD_WARP row, 目標X, finds
    // two entries and becomes number 2.
    g_CmdParamTable.At(row.kind).push_back(desc);
  }
}
