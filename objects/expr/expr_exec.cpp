// The entry of the expression language and its group and function expansion.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/mid_str.h"
#include "foundation/text.h"
#include "graphics/err_box.h"
#include "objects/chara/chara.h"
#include "objects/expr/expr_names.h"
#include "objects/expr/expr_run.h"
#include "objects/expr/expression.h"

// State shared by the nested calls of one run. An error makes the run report failure, while a stop
// also keeps further texts from being expanded or evaluated.
cExprRun g_ExprRun;

// Does not end the run: a failed group counts as 0 and the text around it is still evaluated, with
// its assignments.
void ExprFail() { g_ExprRun.m_bError = true; }

void ExprStop(const char* reason) {
  // The first reason alone is reported; later stops in the same run stay silent.
  if (!g_ExprRun.m_bStop && reason) WriteReport(reason);
  g_ExprRun.m_bError = true;
  g_ExprRun.m_bStop = true;
}

bool ExprFailed() { return g_ExprRun.m_bError; }

int ExprAtoi(const char* p) {
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t v = 0;
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // Saturates at the limit, so "99999999999" gives 2147483647. Capping after each digit also
    // keeps the 64-bit value from overflowing.
    if (v > limit) v = limit;
  }
  return static_cast<int>(negative ? -v : v);
}

int ExecExpression(const std::string& text, cChara* chara) {
  // Resets the shared state, so nested texts must go through ExpandExpression instead.
  g_ExprRun = cExprRun{};
  int hp = 0, sp = 0, maxHp = 0, maxSp = 0;
  if (chara) {
    hp = chara->m_nHp;
    sp = chara->m_nSp;
    maxHp = chara->m_Def.m_nMaxHp;
    maxSp = chara->m_Def.m_nMaxSp;
  }
  ExpandExpression(text, chara);
  // Assignments made before the error stay in force, but no gauge is started for them.
  if (g_ExprRun.m_bError) return 0;
  if (chara) {
    // The gauge gets the net change over the whole text, and is left alone if the maximum changed
    // as well.
    if (chara->m_nHp != hp && chara->m_Def.m_nMaxHp == maxHp) chara->StartHpGauge(chara->m_nHp - hp);
    if (chara->m_nSp != sp && chara->m_Def.m_nMaxSp == maxSp) chara->StartSpGauge(chara->m_nSp - sp);
  }
  return 1;
}

namespace {

constexpr size_t kNone = std::string::npos;

bool TooLong(const std::string& text) {
  if (text.size() <= static_cast<size_t>(kExprMaxText)) return false;
  char line[128];
  std::snprintf(line, sizeof line, "式が長すぎます（%d バイト、上限 %d バイト）", static_cast<int>(text.size()),
                kExprMaxText);
  ExprStop(line);
  return true;
}

// The ")" matching a "(" whose next position is `from`.
size_t FindClose(const std::string& text, size_t from) {
  int depth = 0;
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    else if (text[i] == ')' && depth-- == 0) return i;
  }
  return kNone;
}

// The text with [wordStart, close] replaced by the value.
std::string Rebuild(const std::string& text, size_t wordStart, int value, size_t close) {
  // For "2 * (3 + 4)", with the word starting at 4, the close at 10 and the value 7, this gives "2
  // * 7".
  return MidStr(text, 0, static_cast<int>(wordStart)) + std::to_string(value) +
         MidStr(text, static_cast<int>(close + 1), -1);
}

// The arguments of a call whose "(" is at `open`, each expanded; false when
// the text ends before the list does.
bool CollectArgs(const std::string& text, size_t open, cChara* chara, std::vector<int>& args) {
  std::string arg;
  int depth = 0;
  for (size_t i = open + 1; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '(') {
      ++depth;
    } else if (ch == ')' && depth > 0) {
      --depth;
    } else if ((ch == ',' || ch == ')') && depth == 0) {
      // Arguments are expanded from left to right as they end, and empty ones are skipped:
      // "(1,,2)" yields two. Commas inside inner parentheses do not split.
      if (!arg.empty()) args.push_back(ExpandExpression(arg, chara));
      arg.clear();
      if (ch == ')') return true;
      continue;
    }
    arg += ch;
  }
  return false;
}

// Replaces groups and calls from left to right with their numbers until none is left, then
// evaluates the flat text. Inner levels are handled by recursion through ExpandExpression.
int ExpandText(std::string text, cChara* chara) {
  size_t wordStart = 0;
  size_t pos = 0;
  for (;;) {
    if (g_ExprRun.m_bStop) return 0;
    if (pos >= text.size()) return EvalExpression(text, chara);
    const char ch = text[pos];
    if (ch == ' ') {
      wordStart = ++pos;
      continue;
    }
    if (ch != '(') {
      ++pos;
      continue;
    }
    const size_t close = FindClose(text, pos + 1);
    if (close == kNone) {
      ErrBoxF("\")\"が見つかりません！");
      ExprFail();
      return 0;
    }
    int value;
    // A "(" that opens a word is a group; one with text before it may be a call.
    if (pos == wordStart) {
      value = ExpandExpression(text.substr(pos + 1, close - pos - 1), chara);
    } else {
      const std::string name = text.substr(wordStart, pos - wordStart);
      if (FindExprName(ExprFuncNames, name) < 0) {
        // An unknown name is no error here: its "(" stays in the text as part of the word and the
        // scan moves on.
        ++pos;
        continue;
      }
      std::vector<int> args;
      if (!CollectArgs(text, pos, chara, args)) {
        ErrBoxF("関数 %s で\")\"が見つかりません！", name.c_str());
        ExprFail();
        return 0;
      }
      if (g_ExprRun.m_bStop) return 0;
      if (args.size() != 2) {
        ErrBoxF("関数 %s の引数が不正です！", name.c_str());
        ExprFail();
        return 0;
      }
      value = GetRandRange(args[0], args[1]);
    }
    text = Rebuild(text, wordStart, value, close);
    if (TooLong(text)) return 0;
    // The scan resumes at the inserted number, whose digits then count as part of the current
    // word.
    pos = wordStart;
  }
}

}  // namespace

int ExpandExpression(const std::string& text, cChara* chara) {
  if (g_ExprRun.m_bStop || TooLong(text)) return 0;
  // The early returns come before the increment, so the depth count stays balanced.
  if (g_ExprRun.m_nDepth > kExprMaxDepth) {
    char line[96];
    std::snprintf(line, sizeof line, "式の括弧や関数の入れ子が深すぎます（上限 %d）", kExprMaxDepth);
    ExprStop(line);
    return 0;
  }
  ++g_ExprRun.m_nDepth;
  // The text ends at its first zero byte, as the command's text does.
  const int value = ExpandText(std::string(text.c_str()), chara);
  --g_ExprRun.m_nDepth;
  return value;
}
