// The executors of flow commands, one slot per command kind. The slots are
// filled by the code of each command family as it is installed; an empty
// slot does nothing, as do the slots of the empty command, the wait and the
// loop (loops are expanded before flows are built).
#pragma once

class cChara;
class cCmdState;

inline constexpr int kCmdKinds = 40;

// Command kinds the flow stepping tells apart.
enum eCmdKind : int {
  CMD_KIND_NONE = 0,
  CMD_KIND_WAIT = 1,          // "ウエイト"
  CMD_KIND_LINE_MOVE = 2,     // "直線移動"
  CMD_KIND_GROUND_MOVE = 3,   // "地上折り返し移動"
  CMD_KIND_CIRCLE_MOVE = 4,   // "円移動"
  CMD_KIND_CHARGE_MOVE = 5,   // "突撃移動"
  CMD_KIND_HOMING_MOVE = 6,   // "誘導移動"
  CMD_KIND_RETURN_MOVE = 7,   // "画面外回避移動"
  CMD_KIND_JUMP = 10,         // "ジャンプ"
  CMD_KIND_SWORD = 12,        // "ソード"
  CMD_KIND_FLOW_OP = 16,      // "フローの操作"
  CMD_KIND_MESSAGE = 19,      // "メッセージ"
  CMD_KIND_ARRANGE = 38,      // "アレンジ"
  CMD_KIND_LOOP = 39,         // "ループ"
};
// Stage-start flows run their chained commands from this kind on.
inline constexpr int kFirstStageStartCmdKind = CMD_KIND_FLOW_OP;

using CmdExecutor = void (*)(cChara& chara, cCmdState& cmd);

// The executor in a slot (null when empty or outside 0..39).
CmdExecutor GetCmdExecutor(int kind);
// Puts an executor into a slot and returns what it held; slots outside
// 0..39 are left alone.
CmdExecutor SetCmdExecutor(int kind, CmdExecutor executor);
