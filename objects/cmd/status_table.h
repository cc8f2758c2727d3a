// The values a status operation, a status condition or an expression reads
// and changes: the 17 statuses of a character and the 5 values of the game,
// each with its width and the range a change keeps it in, and a reference to
// where a value lives.
#pragma once

#include <cstdint>

class cChara;

enum eCharaStatus : int {
  CST_VAR = 0,      // "キャラ変数" (with an index)
  CST_HP = 1,       // "HP"
  CST_SP = 2,       // "SP"
  CST_MAX_HP = 3,   // "最大HP"
  CST_MAX_SP = 4,   // "最大SP"
  CST_CHARA_ID = 5, // "キャラID"
  CST_X = 6,        // "X座標"
  CST_Y = 7,        // "Y座標"
  CST_Z = 8,        // "Z座標"
  CST_MARK = 9,     // "マーク番号"
  CST_VIEW = 10,    // "視界範囲(hbl)"
  CST_POWER = 11,   // "体当たりの威力"
  CST_IMPACT = 12,  // "体当たりの衝撃"
  CST_DEFENCE = 13, // "防御力"
  CST_RESIST = 14,  // "衝撃耐性"
  CST_STOP = 15,    // "止まりやすさ"
  CST_SCORE = 16,   // "倒したら獲得するスコア"
  CHARA_STATUS_COUNT = 17,
};

enum eSysStatus : int {
  SST_TIME = 0,      // "時間"
  SST_SCROLL_X = 1,  // "横スクロール速度"
  SST_SCROLL_Y = 2,  // "縦スクロール速度"
  SST_SCORE = 3,     // "スコア"
  SST_LIVES = 4,     // "残り人数"
  SYS_STATUS_COUNT = 5,
};

inline constexpr int32_t kStatusLimit = 999999;
inline constexpr int32_t kCoordLimit = 16384;
inline constexpr int32_t kScrollLimit = 480;

// Width in bytes (1, 2 or 4) and the range a change keeps the value in.
struct cStatusRange {
  int m_nWidth;
  int32_t m_nMin, m_nMax;
};
extern const cStatusRange kCharaStatusRanges[CHARA_STATUS_COUNT];
extern const cStatusRange kSysStatusRanges[SYS_STATUS_COUNT];

// Where a value lives and how wide it is; a null place is no value.
struct cValueRef {
  void* m_pPlace = nullptr;
  int m_nWidth = 4;

  explicit operator bool() const { return m_pPlace != nullptr; }
  // The value, sign-extended from its width.
  int32_t Read() const;
  // Stores the low bytes of v.
  void Write(int32_t v) const;
  // The value operation in the value's width (ApplyValueOp and its twins);
  // the value before the clamp.
  int32_t Apply(int32_t operand, int op, int32_t min, int32_t max) const;
};

// The place of a character status; the coordinates (6, 7) and numbers
// outside the table have none. The variable index goes through the
// bounds-tested access.
cValueRef CharaStatusRef(cChara& c, int status, int varIndex);
// The place of a system value (the stage time needs a running stage).
cValueRef SysStatusRef(int status);

// The automatic scroll speed values (tenths of a pixel per frame) are one
// pair, the play stage's m_nAutoScrollX and m_nAutoScrollY: system values 1
// and 2, expressions, status operation 2 and the status conditions of kind 5
// all read and write them. The value of SST_SCROLL_X or SST_SCROLL_Y (0 for
// another status).
int32_t ScrollSpeedValue(int status);
// Gives the stage's scroll axis of the status its stored value again (after
// the value changed); nothing without a stage or for another status.
void ApplyScrollSpeed(int status);
// Stores the value of SST_SCROLL_X or SST_SCROLL_Y and applies it.
void SetScrollSpeedValue(int status, int32_t value);

// Clamps v into [min, max].
inline int32_t ClampTo(int32_t v, int32_t min, int32_t max) { return v < min ? min : (v > max ? max : v); }
