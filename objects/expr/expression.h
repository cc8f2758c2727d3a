// The expression language of the code command: one line of assignments and
// arithmetic on the values of characters, variables and the game.
//
//   C1 = (3 + 4) * 2        tg.hp = tg.hp - rand(1, 5)        sys.scrlx = 30
#pragma once

#include <string>

class cChara;

// Texts longer than this fail (the working buffer of MidStr).
inline constexpr int kExprMaxText = 5119;
// Groups and calls nested deeper than this fail.
inline constexpr int kExprMaxDepth = 256;

// Runs one expression for the executing character: 1 when it ran without an
// error, 0 when it failed (what it assigned before the failure stays). A
// change of the character's HP (SP) without a change of its maximum starts
// its gauge with the difference.
int ExecExpression(const std::string& text, cChara* chara);
// The value of a text: groups and function calls are replaced by their
// values, outermost first, then the flat text is evaluated. On an error the
// error flag is set and the result is 0.
int ExpandExpression(const std::string& text, cChara* chara);
// The value of a text without groups or calls.
int EvalExpression(const std::string& text, cChara* chara);

// The error flag of the running expression.
bool ExprFailed();

// C's atoi held inside the int range: blanks skipped, an optional sign and
// the leading digits; no digits give 0.
int ExprAtoi(const char* text);
