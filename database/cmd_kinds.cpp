/*
 * Gives the name and parameter count of a command kind, found by its number as the index. The
 * system table is built at compile time from the character entries through SysCmdKindToCharaKind,
 * so a count changed in CmdKindTable reaches both, and FindCmdKind picks between them by the
 * system flag.
 */
#include "database/cmd_kinds.h"

#include "database/sys_cmd_kinds.h"

constexpr cCmdKind CmdKindTable[CMD_KIND_COUNT] = {
    {"", 0},
    {"ウエイト", 0},
    {"直線移動", 0},
    {"地上折り返し移動", 0},
    {"円移動", 0},
    {"突撃移動", 0},
    {"誘導移動", 0},
    {"画面外回避移動", 0},
    {"移動の無効化", 0},
    {"向き変更", 1},
    {"ジャンプ", 5},
    {"ショット", 0},
    {"ソード", 0},
    {"ブロック召喚", 1},
    {"キャラ召喚", 1},
    {"アイテム召喚", 0},
    {"フローの操作", 5},
    {"ステージクリア", 11},
    {"ゲームウエイト", 1},
    {"メッセージ", 21},
    {"ワープ", 1},
    {"ターゲットの設定", 17},
    {"ステータスの操作", 25},
    {"ステータスの操作2", 6},
    {"消滅", 4},
    {"アイテムの取得", 2},
    {"グラフィックの変更", 3},
    {"基本アニメセットの変更", 1},
    {"アニメの実行", 2},
    {"エフェクトの実行", 10},
    {"キャラエフェクトの実行", 3},
    {"画面エフェクトの実行", 3},
    {"ピクチャーの表示", 16},
    {"画面の色を変更", 8},
    {"背景の変更", 2},
    {"効果音の再生", 1},
    {"BGMの再生", 2},
    {"コードの実行", 0},
    {"アレンジ", 5},
    {"ループ", 2},
};

namespace {

// A system kind is its character twin; "フローの変更" is the one without a twin.
constexpr std::array<cCmdKind, SYS_CMD_KIND_COUNT> MakeSysCmdKindTable() {
  std::array<cCmdKind, SYS_CMD_KIND_COUNT> table{};
  for (int kind = 0; kind < SYS_CMD_KIND_COUNT; ++kind) table[kind] = CmdKindTable[SysCmdKindToCharaKind(kind)];
  // Has to come after the loop, which fills this slot too and would overwrite the name and the
  // count 2.
  table[SYS_CMD_CHANGE_FLOW] = {"フローの変更", 2};
  return table;
}

}  // namespace

constexpr std::array<cCmdKind, SYS_CMD_KIND_COUNT> SysCmdKindTable = MakeSysCmdKindTable();

const cCmdKind* FindCmdKind(int system, int kind) {
  // The range tests below check just the upper end, so a negative kind would index before the
  // table.
  if (kind < 0) return nullptr;
  if (system) return kind < SYS_CMD_KIND_COUNT ? &SysCmdKindTable[kind] : nullptr;
  return kind < CMD_KIND_COUNT ? &CmdKindTable[kind] : nullptr;
}
