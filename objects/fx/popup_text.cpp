// The escapes of pop-up texts: variable values and the choices of a message.
#include <algorithm>
#include <cstdlib>

#include "app/program/program_objects.h"
#include "foundation/text.h"
#include "objects/chara/chara.h"
#include "objects/fx/popup.h"
#include "objects/world/stage_world.h"
#include "project/progress_globals.h"

namespace {

constexpr int kCellPx = 16;
constexpr int32_t kChoiceValueLimit = 999999;
// Stage variables shown or tested by number (the stage has 1000: 0..999).
constexpr int kLastStageVar = kStageVars - 1;
// Common variables tested by a choice.
constexpr int kLastCommonVar = 1000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Reads a run of digits at p; false when there is none. The value is held
// below a billion so that long runs cannot overflow.
bool ReadNumber(const std::string& s, size_t& p, int64_t& out) {
  if (p >= s.size() || !IsDigit(s[p])) return false;
  out = 0;
  while (p < s.size() && IsDigit(s[p])) {
    out = std::min<int64_t>(out * 10 + (s[p] - '0'), 1000000000);
    ++p;
  }
  return true;
}

// The value shown by a variable escape; false when it names no variable.
bool ReadEscapeVar(char letter, int64_t n, int32_t& out) {
  switch (letter) {
    case 'C':
      if (n < 1 || n >= g_Progress.m_vVars.Count()) return false;
      out = g_Progress.m_vVars.At(static_cast<int>(n));
      return true;
    case 'S':
      if (!g_pStageWorld || n < 1 || n >= g_pStageWorld->m_vStageVars.Count()) return false;
      out = g_pStageWorld->m_vStageVars.At(static_cast<int>(n));
      return true;
    case 'V': {
      cChara* c = g_pStageWorld ? g_pStageWorld->m_pCurChara : nullptr;
      if (!c || n < 1 || n >= c->m_vVars.Count()) return false;
      out = c->m_vVars.At(static_cast<int>(n));
      return true;
    }
    case 'F': {
      int32_t* vars = g_pStageWorld ? g_pStageWorld->m_pCurVars : nullptr;
      if (!vars || (n != 1 && n != 2)) return false;
      out = vars[n - 1];
      return true;
    }
    default: return false;
  }
}

std::string FormatValue(int32_t value, int width, bool plus, bool zeros) {
  int64_t v = value;
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), zeros ? '0' : ' ');
  if (v < 0) return "-" + digits;
  return plus ? "+" + digits : digits;
}

// A variable escape at p (just after "#"): its replacement and the position
// after it; false when it stays as text.
bool ExpandVarEscape(const std::string& s, size_t& p, int refresh, std::string& out) {
  size_t q = p;
  const char letter = q < s.size() ? Upper(s[q]) : 0;
  if (letter != 'C' && letter != 'S' && letter != 'V' && letter != 'F') return false;
  ++q;
  int64_t n = 0;
  if (!ReadNumber(s, q, n)) return false;
  int width = 0;
  bool plus = false, zeros = false;
  if (q < s.size() && s[q] == '_') {
    ++q;
    for (; q < s.size(); ++q) {
      const char c = Upper(s[q]);
      if (IsDigit(c))
        width = c - '0';
      else if (c == 'P')
        plus = true;
      else if (c == 'Z')
        zeros = true;
      else
        break;
    }
  }
  if (q < s.size() && s[q] == '.') ++q;
  if (refresh && (letter == 'V' || letter == 'F')) {
    // One character, not a copied literal: at -O2 with the sanitizers GCC 12
    // inlines a literal's copy here and then warns of an overlap it made up.
    out.assign(1, '?');
  } else {
    int32_t value = 0;
    if (!ReadEscapeVar(letter, n, value)) return false;
    out = FormatValue(value, width, plus, zeros);
  }
  p = q;
  return true;
}

int ClampRuleIndex(int rule, int64_t n) {
  auto hold = [](int64_t v, int64_t lo, int64_t hi) { return static_cast<int>(std::clamp(v, lo, std::max(lo, hi))); };
  switch (rule) {
    case 2: return hold(n, 1, kLastCommonVar);
    case 3: return hold(n, 1, kLastStageVar);
    case 4: {
      cChara* c = g_pStageWorld ? g_pStageWorld->m_pCurChara : nullptr;
      return hold(n, 1, c ? c->m_vVars.Count() - 1 : 1);
    }
    case 5: return hold(n, 1, 2);
    default: return 0;
  }
}

// A choice escape at p (just after "#"); false when it stays as text.
bool ReadChoiceEscape(const std::string& s, size_t& p, int x, int line, cChoiceRec& rec) {
  size_t q = p;
  if (q >= s.size() || Upper(s[q]) != 'R') return false;
  ++q;
  int64_t value = 0;
  if (!ReadNumber(s, q, value)) return false;
  rec = cChoiceRec{};
  rec.m_nX = x;
  rec.m_nLineY = line * kCellPx;
  rec.m_nValue = static_cast<int32_t>(std::min<int64_t>(value, kChoiceValueLimit));
  if (q + 1 < s.size() && s[q] == '_') {
    static const char kRules[] = "DCSVF";
    const char* r = std::char_traits<char>::find(kRules, 5, Upper(s[q + 1]));
    if (r) {
      q += 2;
      rec.m_nRule = static_cast<int32_t>(r - kRules) + 1;
      int64_t n = 0;
      ReadNumber(s, q, n);
      rec.m_nIndex = ClampRuleIndex(rec.m_nRule, n);
    }
  }
  if (q < s.size() && s[q] == '.') ++q;
  p = q;
  return true;
}

}  // namespace

std::string ExpandPopupText(const std::string& text, int expandVars, int inlineElems, cVector<cChoiceRec>* choices,
                            int refresh) {
  std::string out;
  int column = 0, line = 0;
  size_t p = 0;
  while (p < text.size()) {
    const char c = text[p];
    if (c == '\n') {
      out += c;
      ++p;
      column = 0;
      ++line;
      continue;
    }
    if (IsDoubleByte(text.c_str() + p)) {
      out.append(text, p, 2);
      p += 2;
      ++column;
      continue;
    }
    if (c == '#') {
      size_t q = p + 1;
      std::string value;
      if (expandVars && ExpandVarEscape(text, q, refresh, value)) {
        out += value;
        column += static_cast<int>(value.size());
        p = q;
        continue;
      }
      cChoiceRec rec;
      if (inlineElems && ReadChoiceEscape(text, q, column * kCellPx, line, rec)) {
        if (choices) choices->push_back(rec);
        out += ' ';
        ++column;
        p = q;
        continue;
      }
    }
    out += c;
    if (c != '\r') ++column;
    ++p;
  }
  return out;
}

SIZE MeasureText(const char* text) {
  SIZE s = g_Fonts[1].MeasureText(text);
  s.cx += 2;
  s.cy += 2;
  return s;
}
