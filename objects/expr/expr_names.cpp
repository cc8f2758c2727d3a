/*
 * Holds the word lists of the expression language and finds a word's index in one of them. That
 * index is what ties the tables together: an operator's index also selects its precedence, and a
 * character status keyword's index its row in ExprCharaStatusTable. The order of the names
 * therefore matters as much as their spelling, and has to agree with the enums and counts in the
 * header.
 */
#include "objects/expr/expr_names.h"

#include "objects/chara/chara_coords.h"
#include "objects/cmd/status_table.h"

const char* const ExprFuncNames[] = {"rand", ""};
const char* const ExprOpNames[] = {"=", "+", "-", "*", "/", "%", ""};
// Parallel to ExprOpNames without its ending empty name: "*" has index 3 and level 0, "+" has
// index 1 and level 1. A new operator needs an entry at the same place in both, and in eExprOp.
const int ExprOpPrecedence[] = {2, 1, 1, 0, 0, 0};
const char* const ExprObjNames[] = {"my", "tg", "tg1", "tg2", "tg3", "tg4", "pl", "sys", ""};
const char* const ExprVarPrefixes[] = {"C", "S", ""};
const char* const ExprFlowVarNames[] = {"fA", "fB", "rA", "rB", ""};
const char* const ExprCharaStatusNames[] = {
    "v1", "v2",    "v3",    "v4",    "v5",    "v6",  "v7",   "v8",    "hp",    "sp",
    "mhp", "msp",  "cid",   "x_rel", "x_abs", "x_scr", "y_rel", "y_abs", "y_scr", "z",
    "mark", "sight", "power", "imp",  "def",   "impd", "stop", "getsc", ""};
const char* const ExprSysStatusNames[] = {"time", "scrlx", "scrly", "score", "life", ""};

// Row i belongs to ExprCharaStatusNames[i], so "hp", name 8, uses row 8. The array size rejects
// surplus rows, but a missing one would only leave a zeroed row at the end.
const cExprCharaStatus ExprCharaStatusTable[kExprCharaStatusCount] = {
    {CST_VAR, 1, 4, -kStatusLimit, kStatusLimit},
    {CST_VAR, 2, 4, -kStatusLimit, kStatusLimit},
    {CST_VAR, 3, 4, -kStatusLimit, kStatusLimit},
    {CST_VAR, 4, 4, -kStatusLimit, kStatusLimit},
    {CST_VAR, 5, 4, -kStatusLimit, kStatusLimit},
    {CST_VAR, 6, 4, -kStatusLimit, kStatusLimit},
    {CST_VAR, 7, 4, -kStatusLimit, kStatusLimit},
    {CST_VAR, 8, 4, -kStatusLimit, kStatusLimit},
    {CST_HP, 0, 4, 0, kStatusLimit},
    {CST_SP, 0, 4, 0, kStatusLimit},
    {CST_MAX_HP, 0, 4, 1, kStatusLimit},
    {CST_MAX_SP, 0, 4, 1, kStatusLimit},
    {CST_CHARA_ID, 0, 1, 0, 99},
    {CST_X, COORD_RELATIVE, 4, -kCoordLimit, kCoordLimit},
    {CST_X, COORD_STAGE, 4, -kCoordLimit, kCoordLimit},
    {CST_X, COORD_SCREEN, 4, -kCoordLimit, kCoordLimit},
    {CST_Y, COORD_RELATIVE, 4, -kCoordLimit, kCoordLimit},
    {CST_Y, COORD_STAGE, 4, -kCoordLimit, kCoordLimit},
    {CST_Y, COORD_SCREEN, 4, -kCoordLimit, kCoordLimit},
    {CST_Z, 0, 1, 0, 7},
    {CST_MARK, 0, 2, 0, 119},
    {CST_VIEW, 0, 1, 0, 40},
    {CST_POWER, 0, 4, -kStatusLimit, kStatusLimit},
    {CST_IMPACT, 0, 1, -20, 20},
    {CST_DEFENCE, 0, 4, 0, kStatusLimit},
    {CST_RESIST, 0, 1, 0, 20},
    {CST_STOP, 0, 2, 0, 200},
    {CST_SCORE, 0, 4, -kStatusLimit, kStatusLimit},
};

int FindExprName(const char* const* table, const std::string& word) {
  // The empty name is the only stop, so a table without it would be read past its end. The match
  // is exact, case included.
  for (int i = 0; table[i][0] != '\0'; ++i)
    if (word == table[i]) return i;
  return -1;
}
