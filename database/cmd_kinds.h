// The kinds of character commands: index = a character command's kind. The
// executors of the game objects use the same numbers.
#pragma once

#include "database/cmd_kind.h"

inline constexpr int CMD_KIND_COUNT = 40;
extern const cCmdKind CmdKindTable[CMD_KIND_COUNT];

// Character command kinds named by the data model.
enum eCmdKind : int {
  CMD_NONE = 0,
  CMD_WAIT = 1,
  CMD_RUSH_MOVE = 5,
  CMD_TURN = 9,
  CMD_SHOT = 11,
  CMD_SWORD = 12,
  CMD_SUMMON_BLOCK = 13,
  CMD_SUMMON_CHARA = 14,
  CMD_SUMMON_ITEM = 15,
  CMD_FLOW_OP = 16,
  CMD_STAGE_CLEAR = 17,
  CMD_MESSAGE = 19,
  CMD_WARP = 20,
  CMD_SET_TARGET = 21,
  CMD_STATUS_OP = 22,
  CMD_STATUS_OP2 = 23,
  CMD_VANISH = 24,
  CMD_GET_ITEM = 25,
  CMD_CHANGE_GRAPHIC = 26,
  CMD_CHANGE_ANIME_SET = 27,
  CMD_RUN_ANIME = 28,
  CMD_RUN_EFFECT = 29,
  CMD_CHARA_EFFECT = 30,
  CMD_SCREEN_EFFECT = 31,
  CMD_PICTURE = 32,
  CMD_SOUND = 35,
  CMD_BGM = 36,
  CMD_CODE = 37,
  CMD_ARRANGE = 38,
  CMD_LOOP = 39,
};

// The table entry of a command kind: system != 0 looks in SysCmdKindTable.
// Null for a kind outside its table.
const cCmdKind* FindCmdKind(int system, int kind);
