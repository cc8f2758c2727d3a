// A flat expression text: its words made tokens, then the operators applied
// by precedence.
#include <climits>
#include <string>

#include "foundation/containers.h"
#include "graphics/err_box.h"
#include "objects/chara/chara.h"
#include "objects/chara/chara_coords.h"
#include "objects/cmd/status_table.h"
#include "objects/expr/expr_names.h"
#include "objects/expr/expr_run.h"
#include "objects/expr/expr_token.h"
#include "objects/expr/expression.h"
#include "objects/world/stage_world.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/save_data.h"
#include "project/stage_globals.h"

namespace {

using cTokens = cVector<ExprToken>;

// The reference point of vertical coordinates read and written by
// expressions.
int ExprYReference() { return g_SystemData.Compat896 ? COORD_REF_CENTRE : COORD_REF_BOTTOM_IF_WALKING; }

// The character an object prefix names; null when it names none.
cChara* ObjectChara(int obj, cChara* self) {
  switch (obj) {
    case EXPR_OBJ_MY: return self;
    case EXPR_OBJ_TG:
    case EXPR_OBJ_TG1: return self ? self->m_vTargets.At(0) : nullptr;
    case EXPR_OBJ_TG2:
    case EXPR_OBJ_TG3:
    // The subtraction turns the prefix into a slot number, so the target prefixes must stay
    // consecutive: TG2 reads slot 1 and TG4 slot 3.
    case EXPR_OBJ_TG4: return self ? self->m_vTargets.At(obj - EXPR_OBJ_TG1) : nullptr;
    case EXPR_OBJ_PL: return g_pStageWorld ? g_pStageWorld->Hero() : nullptr;
    default: return nullptr;
  }
}

// The token keeps both the place, for a later assignment, and a copy of the value taken now. An
// assignment elsewhere in the same flat text does not change the values of tokens already made.
void SetPlace(ExprToken& t, const cValueRef& ref) {
  t.m_pStore = ref.m_pPlace;
  t.m_nWidth = ref.m_nWidth;
  t.m_nValue = ref.Read();
}

// A variable: prefix 0 ("C") common, 1 ("S") stage.
bool VarToken(int prefix, const std::string& word, ExprToken& t) {
  cVector<int32_t>* vars = &g_Progress.m_vVars;
  if (prefix == 1) {
    if (!g_pStageWorld) return false;
    vars = &g_pStageWorld->m_vStageVars;
  }
  // The number follows the prefix letter, as in "C12" for variable 12. Without digits ExprAtoi
  // gives 0, so the word means variable 0.
  const int n = ExprAtoi(word.c_str() + 1);
  if (n < 0 || n >= vars->Count()) {
    vars->At(n);  // the fatal path: report, quit flag, close
    ExprStop(nullptr);
    return false;
  }
  t.m_nKind = EXPR_TOKEN_VAR;
  SetPlace(t, cValueRef{&vars->At(n), 4});
  return true;
}

bool FlowVarToken(int index, ExprToken& t) {
  if (!g_pStageWorld || !g_pStageWorld->m_pCurVars) return false;
  t.m_nKind = EXPR_TOKEN_FLOW_VAR;
  // The remainder folds the names onto the two flow variables: indices 0 and 2 share the first, 1
  // and 3 the second.
  SetPlace(t, cValueRef{&g_pStageWorld->m_pCurVars[index % 2], 4});
  return true;
}

void CharaToken(int keyword, cChara& owner, cChara* self, ExprToken& t) {
  const cExprCharaStatus& e = ExprCharaStatusTable[keyword];
  t.m_nKind = EXPR_TOKEN_CHARA;
  t.m_nCharaStatus = keyword;
  t.m_pOwner = &owner;
  t.m_nMin = e.m_nMin;
  t.m_nMax = e.m_nMax;
  if (e.m_nStatus == CST_X || e.m_nStatus == CST_Y) {
    // Coordinates are computed, so the owner's scratch field serves as their place. A second
    // coordinate token of the same owner overwrites it, but the first has already copied its
    // value. An assignment writes the scratch, and AfterAssign does the actual move.
    owner.m_nExprScratch = e.m_nStatus == CST_X ? ReadCoordX(owner, self, e.m_nArg)
                                                : ReadCoordY(owner, self, e.m_nArg, ExprYReference());
    SetPlace(t, cValueRef{&owner.m_nExprScratch, 4});
    return;
  }
  SetPlace(t, CharaStatusRef(owner, e.m_nStatus, e.m_nArg));
  // The upper limits of HP and SP come from the character's current maximums in place of the
  // table's.
  if (e.m_nStatus == CST_HP) t.m_nMax = owner.m_Def.m_nMaxHp;
  if (e.m_nStatus == CST_SP) t.m_nMax = owner.m_Def.m_nMaxSp;
}

bool SysToken(int keyword, ExprToken& t) {
  const cValueRef ref = SysStatusRef(keyword);
  if (!ref) return false;
  t.m_nKind = EXPR_TOKEN_SYS;
  t.m_nSysStatus = keyword;
  t.m_nMin = kSysStatusRanges[keyword].m_nMin;
  t.m_nMax = kSysStatusRanges[keyword].m_nMax;
  SetPlace(t, ref);
  if (keyword == SST_LIVES && t.m_nValue == kUnlimitedLives) {
    // An unlimited count reads as 100 (0 in older games) and stays unlimited.
    t.m_nValue = g_SystemData.Compat819 ? 0 : 100;
    // With both limits equal, the clamp in Apply turns whatever is assigned back into
    // kUnlimitedLives.
    t.m_nMin = t.m_nMax = kUnlimitedLives;
  }
  return true;
}

// A completed word made a token; false when the expression fails.
bool Classify(const std::string& word, int obj, cChara* self, ExprToken& t) {
  // The order of these tests decides what a word means: operators come first, whatever the object
  // prefix, and a number is the last resort. A word that no table knows therefore becomes its
  // leading digits, or 0 if it has none.
  const int op = FindExprName(ExprOpNames, word);
  if (op >= 0) {
    t.m_nKind = EXPR_TOKEN_OP;
    t.m_nOp = op;
    return true;
  }
  cChara* owner = ObjectChara(obj, self);
  if (!owner && obj != EXPR_OBJ_SYS) return false;  // an absent character: no message
  // Only the first character is compared.
  const int prefix = FindExprName(ExprVarPrefixes, word.substr(0, 1));
  // This comes before the status names, so a word starting with a variable prefix cannot reach
  // them.
  if (prefix >= 0) return VarToken(prefix, word, t);
  const int flowVar = FindExprName(ExprFlowVarNames, word);
  if (flowVar >= 0) return FlowVarToken(flowVar, t);
  const int status = FindExprName(ExprCharaStatusNames, word);
  if (status >= 0) {
    if (!owner) return false;  // "sys" names no character
    CharaToken(status, *owner, self, t);
    return true;
  }
  const int sys = FindExprName(ExprSysStatusNames, word);
  if (sys >= 0) return SysToken(sys, t);
  t = ExprToken(ExprAtoi(word.c_str()));
  return true;
}

bool Tokenize(const std::string& text, cChara* self, cTokens& tokens) {
  std::string word;
  int obj = EXPR_OBJ_MY;
  bool tokenSinceDot = false;
  // The loop also visits the closing zero byte, which ends the last word just as a space does.
  for (const char* p = text.c_str();; ++p) {
    const char ch = *p;
    if (ch == '.') {
      const int found = FindExprName(ExprObjNames, word);
      if (found >= 0) {
        obj = found;
      } else if (!tokenSinceDot) {
        ErrBoxF("オブジェクト \"%s.\" が認識できません！", word.c_str());
        ExprFail();
        return false;
      }
      word.clear();
      tokenSinceDot = false;
      continue;
    }
    if (ch == ' ' || ch == '\0') {
      if (!word.empty()) {
        ExprToken t;
        if (!Classify(word, obj, self, t)) {
          ExprFail();
          return false;
        }
        tokens.push_back(t);
        tokenSinceDot = true;
        // An object prefix holds for one word; the next one refers to the running character again.
        obj = EXPR_OBJ_MY;
        word.clear();
      }
      if (ch == '\0') return true;
      continue;
    }
    word += ch;
  }
}

// The extra effects of an assignment of v to the token's place.
void AfterAssign(const ExprToken& t, int32_t v, cChara* self) {
  if (t.m_nKind == EXPR_TOKEN_SYS) {
    ApplyScrollSpeed(t.m_nSysStatus);
    return;
  }
  if (t.m_nKind != EXPR_TOKEN_CHARA) return;
  cChara& owner = *t.m_pOwner;
  const cExprCharaStatus& e = ExprCharaStatusTable[t.m_nCharaStatus];
  switch (e.m_nStatus) {
    case CST_HP:
      // Sends the stage looking for the dead when another character's HP runs out; the running
      // character's own is not flagged here.
      if (&owner != self && owner.m_nHp <= 0 && g_pStageWorld) g_pStageWorld->m_bDeathCheck = 1;
      break;
    // Lowering a maximum pulls the current value down with it: HP 80 with a new maximum of 50
    // becomes 50.
    case CST_MAX_HP: owner.m_nHp = ClampTo(owner.m_nHp, 0, owner.m_Def.m_nMaxHp); break;
    case CST_MAX_SP: owner.m_nSp = ClampTo(owner.m_nSp, 0, owner.m_Def.m_nMaxSp); break;
    case CST_X: WarpCharaByValue(v, &owner, e.m_nArg); break;
    case CST_Y: WarpCharaByValueY(v, &owner, e.m_nArg, ExprYReference()); break;
    case CST_VIEW:
      if (owner.m_nSide == 0) {
        // The view is given in units of 16 pixels, so 5 makes 80, and the light mask must be
        // rebuilt to match.
        owner.m_nViewPx = 16 * v;
        if (g_pStageWorld) g_pStageWorld->RebuildLightMask();
      }
      break;
    default: break;
  }
}

// 32-bit arithmetic that wraps.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// One operation; false when the expression fails.
bool Apply(const ExprToken& l, int op, const ExprToken& r, const std::string& text, cChara* self, int32_t& out) {
  // Widened to 64 bits so the exact result exists before it wraps: 65536 times 65536 is
  // 4294967296, which wraps to 0.
  const int64_t a = l.m_nValue, b = r.m_nValue;
  switch (op) {
    case EXPR_OP_ADD: out = Wrap(a + b); return true;
    case EXPR_OP_SUB: out = Wrap(a - b); return true;
    case EXPR_OP_MUL: out = Wrap(a * b); return true;
    case EXPR_OP_DIV:
    case EXPR_OP_MOD:
      if (b == 0) {
        ErrBoxF("0除算が行われました！(%s)", text.c_str());
        ExprFail();
        return false;
      }
      // In 64 bits the int minimum divided by -1 is representable; wrapped
      // it is the minimum again (remainder 0).
      out = Wrap(op == EXPR_OP_DIV ? a / b : a % b);
      return true;
    case EXPR_OP_ASSIGN: {
      if (!l.m_pStore) {
        ErrBoxF("代入先が不正です！");
        ExprFail();
        return false;
      }
      // The value is held to the place's range before it is written, and the clamped value is also
      // the result: 500 assigned within 0 to 100 stores and yields 100.
      const int32_t v = ClampTo(r.m_nValue, l.m_nMin, l.m_nMax);
      cValueRef{l.m_pStore, l.m_nWidth}.Write(v);
      AfterAssign(l, v, self);
      out = v;
      return true;
    }
    default: out = 0; return true;
  }
}

}  // namespace

// Takes a text whose groups and functions are already replaced by numbers. Returns 0 when the run
// is stopped or a step fails; the error flag tells that apart from a true 0.
int EvalExpression(const std::string& text, cChara* chara) {
  if (g_ExprRun.m_bStop) return 0;
  cTokens tokens;
  if (!Tokenize(text, chara, tokens)) return 0;
  // Without operators the last token is the value, and an empty text gives 0.
  int32_t value = tokens.empty() ? 0 : tokens.back().m_nValue;
  // With the old rule, 2 × 3 + 4 with × first becomes 6 3 + 4, then 3 + 4 gives 7. Otherwise it
  // becomes 6 + 4 and gives 10.
  const bool oldRule = g_SystemData.Compat752 != 0;
  // Lower levels bind tighter. Within a level the leftmost operator goes first, so 8 - 3 - 2 is 5
  // - 2 = 3.
  for (int level = 0; level < kExprLevels; ++level) {
    for (int i = 0; i < tokens.Count();) {
      const ExprToken& t = tokens[i];
      if (t.m_nKind != EXPR_TOKEN_OP || ExprOpPrecedence[t.m_nOp] != level) {
        ++i;
        continue;
      }
      if (i == 0 || i + 1 >= tokens.Count()) {
        tokens.At(i == 0 ? -1 : i + 1);  // the fatal path: report, quit flag, close
        ExprStop(nullptr);
        return 0;
      }
      int32_t result;
      if (!Apply(tokens[i - 1], t.m_nOp, tokens[i + 1], text, chara, result)) return 0;
      // The reference t points into the vector, so it must not be used once the erase below has
      // run.
      tokens[i - 1] = ExprToken(result);
      // Older games leave the right operand in place.
      tokens.erase(tokens.begin() + i, tokens.begin() + (oldRule ? i + 1 : i + 2));
      value = result;
      // The erase has shifted the positions, so the search starts again from the front at the same
      // level.
      i = 0;
    }
  }
  // The latest result is returned rather than the first token, as the old rule can leave several
  // tokens behind.
  return value;
}
