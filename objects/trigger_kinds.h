// Trigger kinds of flows, by the number the definitions store.
#pragma once

enum eTriggerKind : int {
  TRIGGER_ALWAYS = 0,                // "常時"
  TRIGGER_HIT_ITEM = 10,             // "アイテムに当たった時"
  TRIGGER_HIT_BLOCK = 11,            // "ブロックに当たった時"
  TRIGGER_BLOCK_ABOVE_OR_BELOW = 15, // "自分の上下にブロックが当たった時"
  TRIGGER_BLOCK_ABOVE = 16,          // "自分の上にブロックが当たった時"
  TRIGGER_BLOCK_BELOW = 17,          // "自分の下にブロックが当たった時"
  TRIGGER_RIDDEN_BY_HERO = 18,       // "主人公に乗られている時"
  TRIGGER_RIDDEN = 19,               // "キャラに乗られている時"
};
