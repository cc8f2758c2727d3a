// The kinds of character commands: index = a character command's kind. The
// executors of the game objects use the same numbers.
#pragma once

#include "database/cmd_kind.h"

inline constexpr int CMD_KIND_COUNT = 40;
extern const cCmdKind CmdKindTable[CMD_KIND_COUNT];

// The character command kinds, as the files store them; the name of each is
// its CmdKindTable entry. objects/cmd/cmd_exec.h lists the executor of each kind.
enum eCmdKind : int {
  CMD_NONE = 0,
  CMD_WAIT = 1,                // "ウエイト"
  CMD_LINE_MOVE = 2,           // "直線移動"
  CMD_GROUND_TURN_MOVE = 3,    // "地上折り返し移動"
  CMD_CIRCLE_MOVE = 4,         // "円移動"
  CMD_RUSH_MOVE = 5,           // "突撃移動"
  CMD_HOMING_MOVE = 6,         // "誘導移動"
  CMD_AVOID_OFFSCREEN_MOVE = 7,  // "画面外回避移動"
  CMD_STOP_MOVE = 8,           // "移動の無効化"
  CMD_TURN = 9,                // "向き変更"
  CMD_JUMP = 10,               // "ジャンプ"
  CMD_SHOT = 11,               // "ショット"
  CMD_SWORD = 12,              // "ソード"
  CMD_SUMMON_BLOCK = 13,       // "ブロック召喚"
  CMD_SUMMON_CHARA = 14,       // "キャラ召喚"
  CMD_SUMMON_ITEM = 15,        // "アイテム召喚"
  CMD_FLOW_OP = 16,            // "フローの操作"
  CMD_STAGE_CLEAR = 17,        // "ステージクリア"
  CMD_GAME_WAIT = 18,          // "ゲームウエイト"
  CMD_MESSAGE = 19,            // "メッセージ"
  CMD_WARP = 20,               // "ワープ"
  CMD_SET_TARGET = 21,         // "ターゲットの設定"
  CMD_STATUS_OP = 22,          // "ステータスの操作"
  CMD_STATUS_OP2 = 23,         // "ステータスの操作2"
  CMD_VANISH = 24,             // "消滅"
  CMD_GET_ITEM = 25,           // "アイテムの取得"
  CMD_CHANGE_GRAPHIC = 26,     // "グラフィックの変更"
  CMD_CHANGE_ANIME_SET = 27,   // "基本アニメセットの変更"
  CMD_RUN_ANIME = 28,          // "アニメの実行"
  CMD_RUN_EFFECT = 29,         // "エフェクトの実行"
  CMD_CHARA_EFFECT = 30,       // "キャラエフェクトの実行"
  CMD_SCREEN_EFFECT = 31,      // "画面エフェクトの実行"
  CMD_PICTURE = 32,            // "ピクチャーの表示"
  CMD_SCREEN_COLOR = 33,       // "画面の色を変更"
  CMD_BACKGROUND = 34,         // "背景の変更"
  CMD_SOUND = 35,              // "効果音の再生"
  CMD_BGM = 36,                // "BGMの再生"
  CMD_CODE = 37,               // "コードの実行"
  CMD_ARRANGE = 38,            // "アレンジ"
  CMD_LOOP = 39,               // "ループ"
};
static_assert(CMD_LOOP + 1 == CMD_KIND_COUNT);

// The table entry of a command kind: system != 0 looks in SysCmdKindTable.
// Null for a kind outside its table.
const cCmdKind* FindCmdKind(int system, int kind);
