// The names of the expression language: functions, operators with their
// precedence, object prefixes, variable prefixes, flow variables and the
// status keywords. Each table ends with an empty name.
#pragma once

#include <cstdint>
#include <string>

extern const char* const ExprFuncNames[];
extern const char* const ExprOpNames[];
// Level 0 is applied first, then 1, then 2.
extern const int ExprOpPrecedence[];
extern const char* const ExprObjNames[];
extern const char* const ExprVarPrefixes[];
extern const char* const ExprFlowVarNames[];
extern const char* const ExprCharaStatusNames[];
extern const char* const ExprSysStatusNames[];

enum eExprOp : int { EXPR_OP_ASSIGN = 0, EXPR_OP_ADD, EXPR_OP_SUB, EXPR_OP_MUL, EXPR_OP_DIV, EXPR_OP_MOD };
inline constexpr int kExprLevels = 3;

enum eExprObj : int {
  EXPR_OBJ_MY = 0, EXPR_OBJ_TG, EXPR_OBJ_TG1, EXPR_OBJ_TG2, EXPR_OBJ_TG3, EXPR_OBJ_TG4, EXPR_OBJ_PL, EXPR_OBJ_SYS,
};

// What a character status keyword stands for: a status of the status
// operations (with the variable index or the coordinate mode), its width and
// the range an assignment keeps it in. HP and SP are held to the owner's
// maxima, which the table cannot give.
struct cExprCharaStatus {
  int m_nStatus;
  int m_nArg;  // variable index, or coordinate mode
  int m_nWidth;
  int32_t m_nMin, m_nMax;
};
inline constexpr int kExprCharaStatusCount = 28;
inline constexpr int kExprSysStatusCount = 5;
extern const cExprCharaStatus ExprCharaStatusTable[kExprCharaStatusCount];

// The index of word in a table, -1 when it is not there (the ending empty
// name never matches).
int FindExprName(const char* const* table, const std::string& word);
