// One word of a flat expression text, as read or as computed.
#pragma once

#include <cstdint>

class cChara;

enum eExprTokenKind : int {
  EXPR_TOKEN_NUMBER = 0,
  EXPR_TOKEN_VAR = 1,       // common or stage variable
  EXPR_TOKEN_FLOW_VAR = 2,
  EXPR_TOKEN_CHARA = 3,     // character status
  EXPR_TOKEN_SYS = 4,       // system status
  EXPR_TOKEN_OP = 5,
};

struct ExprToken {
  int m_nKind = EXPR_TOKEN_NUMBER;
  int32_t m_nValue = 0;
  void* m_pStore = nullptr;  // where an assignment writes; none for numbers and operators
  int m_nWidth = 4;          // 1, 2 or 4 bytes
  int m_nOp = 0;             // operator index (operators)
  int32_t m_nMin = -999999;
  int32_t m_nMax = 999999;
  int m_nCharaStatus = -1;   // keyword index (character statuses)
  int m_nSysStatus = -1;     // keyword index (system statuses)
  cChara* m_pOwner = nullptr;

  ExprToken() = default;
  // A number token holding a value.
  explicit ExprToken(int32_t value) : m_nValue(value) {}
};
