// Trigger kinds of flows, by the number the definitions store.
#pragma once

enum eTriggerKind : int {
  TRIGGER_ALWAYS = 0,                // "常時"
  TRIGGER_DAMAGED = 1,               // "ダメージを受けた時（設定値「威力」が0以外）"
  TRIGGER_DAMAGE_TAKEN = 2,          // "ダメージを受けた時（受けたダメージが1以上）"
  TRIGGER_IMPACTED = 3,
  TRIGGER_KNOCKED = 4,
  TRIGGER_DEATH = 5,                 // "死亡した時"
  TRIGGER_HIT_CHARA = 6,             // "キャラに当たった時"
  TRIGGER_HIT_BLOCK_CHARA = 7,       // "ブロックキャラに当たった時"
  TRIGGER_ON_BLOCK_CHARA = 8,        // "ブロックキャラに乗っている時"
  TRIGGER_HIT_SHOT = 9,              // "ショットに当たった時"
  TRIGGER_HIT_ITEM = 10,             // "アイテムに当たった時"
  TRIGGER_HIT_BLOCK = 11,            // "ブロックに当たった時"
  TRIGGER_BLOCK_LEFT_OR_RIGHT = 12,  // "自分の左右にブロックが当たった時"
  TRIGGER_BLOCK_LEFT = 13,           // "自分の左にブロックが当たった時"
  TRIGGER_BLOCK_RIGHT = 14,          // "自分の右にブロックが当たった時"
  TRIGGER_BLOCK_ABOVE_OR_BELOW = 15, // "自分の上下にブロックが当たった時"
  TRIGGER_BLOCK_ABOVE = 16,          // "自分の上にブロックが当たった時"
  TRIGGER_BLOCK_BELOW = 17,          // "自分の下にブロックが当たった時"
  TRIGGER_RIDDEN_BY_HERO = 18,       // "主人公に乗られている時"
  TRIGGER_RIDDEN = 19,               // "キャラに乗られている時"
  TRIGGER_ATTACK_DAMAGED = 20,       // "アタックでダメージを与えた時（設定値「威力」が0以外）"
  TRIGGER_ATTACK_DAMAGE_GIVEN = 21,  // "アタックでダメージを与えた時（与えたダメージが1以上）"
  TRIGGER_ATTACK_IMPACTED = 22,      // "アタックで衝撃を与えた時（設定値「衝撃」が0以外）"
  TRIGGER_ATTACK_KNOCKED = 23,       // "アタックで衝撃を与えた時（与えた衝撃が1以上か-1以下）"
  TRIGGER_ATTACK_HIT = 24,           // "アタックを当てた時"
  TRIGGER_STAGE_START = 25,          // "ステージ開始前"
  TRIGGER_BY_COMMAND = 26,           // "なし（フローの操作コマンドで実行）"
};
inline constexpr int kTriggerKinds = 27;
