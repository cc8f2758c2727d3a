// The conversions of commands written by older versions: fewer parameters,
// other parameter orders, other numbers for choices and, before version 734,
// other kind numbers. The steps run in order, each on what the ones before it
// left; CheckValues fits the parameter list to the kind afterwards.
#include <cstdint>

#include "database/cmd_kinds.h"
#include "database/flow_cmd.h"

namespace {

// ---- operations on the parameter list P. An index past the end reads as 0
// and is not written: commands of an old kind hold the parameters of their
// version, so only a damaged file gets there.

class cParams {
 public:
  explicit cParams(cVector<int32_t>& p) : m_p(p) {}
  // P exactly n long: new entries 0, entries past n dropped.
  cParams& Resize(int n) {
    m_p.resize(static_cast<size_t>(n), 0);
    return *this;
  }
  // Every entry from i on moves one place up, the last one is lost; entry i
  // keeps its value.
  cParams& Insert(int i) {
    for (int j = m_p.Count() - 1; j > i; --j) m_p[j] = m_p[j - 1];
    return *this;
  }
  int32_t Get(int i) const { return i < m_p.Count() ? m_p[i] : 0; }
  cParams& Set(int i, int32_t v) {
    if (i < m_p.Count()) m_p[i] = v;
    return *this;
  }
  // When P[i] > over (signed), add by.
  cParams& Bump(int i, int32_t over, int32_t by = 1) {
    if (Get(i) > over) Set(i, Get(i) + by);
    return *this;
  }
  cParams& Add(int i, int32_t by) { return Set(i, Get(i) + by); }

 private:
  cVector<int32_t>& m_p;
};

using StepFn = void (*)(cFlowCmd& cmd, cParams& p);

// kind >= the step's kind instead of kind ==.
constexpr int kFrom = 1;
// No twin in this numbering.
constexpr int kNone = -1;

struct cConvStep {
  int m_nBelow;     // runs for files older than this version
  int m_nKind;      // character kind, as numbered at this step
  int m_nSysKind;   // system kind, as numbered at this step
  StepFn m_fnApply;
  int m_nMatch = 0; // kFrom: every kind from m_nKind (m_nSysKind) on
};

// Status operation: the item numbers of the two status operands moved when
// items were inserted (the left operand when P0 is 0, the right when P6 is 2).
void BumpStatusItems(cParams& p, int notItem, int32_t over, int32_t by) {
  if (p.Get(0) == 0 && p.Get(3) != notItem) p.Bump(4, over, by);
  if (p.Get(6) == 2 && p.Get(12) != notItem) p.Bump(13, over, by);
}

const cConvStep kSteps[] = {
    // 1
    {145, 17, 2, [](cFlowCmd&, cParams& p) { p.Resize(11); }},
    // 2: "BGMの再生" (today 36 / 21)
    {166, 35, 20, [](cFlowCmd&, cParams& p) { p.Resize(2).Set(1, 1); }},
    // 3: "ステータスの操作"
    {168, 22, 7, [](cFlowCmd&, cParams& p) { BumpStatusItems(p, 2, 9, 1); }},
    // 4: "ターゲットの設定"
    {189, 21, 6, [](cFlowCmd&, cParams& p) { p.Resize(17).Insert(2).Set(2, 0); }},
    // 5: "ピクチャーの表示" (today 32 / 17)
    {194, 31, 16, [](cFlowCmd&, cParams& p) { p.Resize(16).Insert(6).Set(6, 1); }},
    // 6: character and screen effects (today 30, 31 / 15, 16)
    {195, 29, 14, [](cFlowCmd&, cParams& p) { p.Resize(3).Insert(1).Set(1, 0); }},
    {195, 30, 15, [](cFlowCmd&, cParams& p) { p.Resize(3).Insert(1).Set(1, 0); }},
    // 7
    {203, 14, kNone, [](cFlowCmd&, cParams& p) { p.Resize(0); }},
    {203, 15, kNone, [](cFlowCmd&, cParams& p) { p.Resize(0); }},
    {203, 16, kNone, [](cFlowCmd&, cParams& p) { p.Resize(5); }},
    {203, 22, 7, [](cFlowCmd&, cParams& p) { BumpStatusItems(p, 2, 4, 1); }},
    // 8: "ステータスの操作2"
    {210, 23, 8, [](cFlowCmd&, cParams& p) {
       if (p.Get(0) != 2) p.Bump(1, 5);
     }},
    // 9: "グラフィックの変更" (today 26 / 11): one more image on the shot sheet
    {219, 25, 10, [](cFlowCmd&, cParams& p) {
       if (p.Get(0) == 3) {
         p.Add(1, 1);
         if (p.Get(1) > 119) p.Set(1, 119);
       }
     }},
    // 10: "ショット"
    {220, 11, kNone, [](cFlowCmd& cmd, cParams&) {
       if (!cmd.m_spShot) return;
       int16_t& g = cmd.m_spShot->m_sGraphic;
       g = static_cast<int16_t>(g + 1);
       if (g > 119) g = 119;
     }},
    // 11: "突撃移動"
    {514, 5, kNone, [](cFlowCmd& cmd, cParams&) {
       if (!cmd.m_spMove) return;
       cmd.m_spMove->m_sAngle = 0;
       cmd.m_spMove->m_sAngleStep = 0;
       cmd.m_spMove->m_cAngleMirror = 1;
     }},
    // 12: "メッセージ", "ピクチャーの表示" (today 32 / 17)
    {545, 19, 4, [](cFlowCmd&, cParams& p) { p.Resize(21).Set(10, 1); }},
    {545, 31, 16, [](cFlowCmd&, cParams& p) { p.Resize(16).Set(11, 0); }},
    // 13
    {546, 19, 4, [](cFlowCmd&, cParams& p) { p.Set(10, p.Get(0) == 0 || p.Get(0) == 7 ? 1 : 0); }},
    // 14
    {547, 19, 4, [](cFlowCmd&, cParams& p) {
       p.Resize(21).Set(11, 0).Set(12, 0).Set(13, 0).Set(14, 1).Set(15, 0);
     }},
    {547, 31, 16, [](cFlowCmd&, cParams& p) { p.Resize(16).Set(12, 0).Set(13, 0); }},
    // 15
    {556, 19, 4, [](cFlowCmd&, cParams& p) { p.Resize(21).Set(16, 1); }},
    // 16: "ステージクリア"
    {722, 17, 2, [](cFlowCmd&, cParams& p) { p.Bump(0, 1); }},
    // 17
    {723, 19, 4, [](cFlowCmd&, cParams& p) { p.Resize(21).Set(17, 0); }},
    {723, 31, 16, [](cFlowCmd&, cParams& p) { p.Resize(16).Set(14, 0); }},
    // 18: "アレンジ" (today 38 / 23)
    {726, 37, 22, [](cFlowCmd&, cParams& p) { p.Resize(5).Set(0, 11); }},
    // 19
    {727, 37, 22, [](cFlowCmd&, cParams& p) {
       if (p.Get(0) != 11) return;
       for (int32_t over : {1, 2, 3, 13, 14, 15, 16}) p.Bump(1, over);
     }},
    // 20: "アイテムの取得" was inserted before kind 24 (system 9)
    {734, 24, 9, [](cFlowCmd& cmd, cParams&) { cmd.m_cKind = static_cast<int8_t>(cmd.m_cKind + 1); }, kFrom},
    {734, 38, 23, [](cFlowCmd&, cParams& p) { p.Bump(0, 23); }},
    // 21: "ターゲットの設定"
    {747, 21, 6, [](cFlowCmd&, cParams& p) { p.Resize(17).Set(10, 0).Set(11, 1).Set(14, 0); }},
    // 22: "フローの操作"
    {760, 16, kNone, [](cFlowCmd&, cParams& p) { p.Resize(5).Set(3, 0); }},
    // 23: the flow operation got a condition list, off for old commands
    {764, 16, kNone, [](cFlowCmd& cmd, cParams&) {
       MakeCondList(cmd.m_spCond);
       cmd.m_spCond->m_cSwitch = 0;
     }},
    // 24: target slots 2 to 4 were added
    {767, 9, kNone, [](cFlowCmd&, cParams& p) { p.Bump(0, 3, 6); }},
    {767, 20, 5, [](cFlowCmd& cmd, cParams&) {
       if (cmd.m_spMove && cmd.m_spMove->m_cDestMode >= 2)
         cmd.m_spMove->m_cDestMode = static_cast<int8_t>(cmd.m_spMove->m_cDestMode + 3);
     }},
    {767, 21, 6, [](cFlowCmd&, cParams& p) { p.Resize(17).Insert(0).Set(0, 0); }},
    {767, 22, 7, [](cFlowCmd&, cParams& p) {
       if (p.Get(0) == 0) p.Bump(3, 1, 3);
       if (p.Get(6) == 2) p.Bump(12, 1, 3);
     }},
    {767, 23, 8, [](cFlowCmd&, cParams& p) { p.Bump(0, 1, 3); }},
    // 25
    {820, 23, 8, [](cFlowCmd&, cParams& p) { p.Resize(6); }},
    // 26: "アニメの実行"
    {879, 28, 13, [](cFlowCmd&, cParams& p) { p.Resize(2).Set(1, 0); }},
    // 27
    {882, 20, 5, [](cFlowCmd& cmd, cParams&) {
       if (!cmd.m_spMove) return;
       cmd.m_spMove->m_cUseX = 1;
       cmd.m_spMove->m_cUseY = 1;
     }},
    {882, 22, 7, [](cFlowCmd&, cParams& p) {
       p.Resize(25).Set(18, 0).Set(19, 0);
       BumpStatusItems(p, 5, 5, 2);
     }},
    // 28
    {891, 19, 4, [](cFlowCmd&, cParams& p) {
       p.Resize(21);
       if (p.Get(0) == 8) p.Set(0, 9);
     }},
    {891, 29, 14, [](cFlowCmd&, cParams& p) {
       p.Resize(10);
       if (p.Get(1) == 4) p.Set(1, 5);
     }},
    {891, 32, 17, [](cFlowCmd&, cParams& p) {
       p.Resize(16);
       if (p.Get(1) == 4) p.Set(1, 5);
     }},
    // 29
    {892, 20, 5, [](cFlowCmd& cmd, cParams&) {
       if (cmd.m_spMove) cmd.m_spMove->m_cRefPoint = 2;
     }},
    {892, 22, 7, [](cFlowCmd&, cParams& p) { p.Resize(25).Set(20, 2).Set(21, 0); }},
    // 30: "アレンジ"
    {898, 38, 23, [](cFlowCmd&, cParams& p) {
       if (p.Get(0) == 32 && p.Get(1) >= 0) p.Add(1, 1);
     }},
    // 31
    {899, 38, 23, [](cFlowCmd&, cParams& p) {
       switch (p.Get(0)) {
         case 11:
           if (p.Get(1) >= 14) p.Add(1, 1);
           break;
         case 13: case 14: case 15: case 29:
           if (p.Get(1) >= 0) p.Add(1, 1);
           break;
         case 22:
           if (p.Get(1) >= 0) p.Add(1, 1);
           if (p.Get(1) >= 1) p.Add(1, 1);
           break;
         default:
           break;
       }
     }},
    // 32, 33: "ステージクリア"
    {915, 17, 2, [](cFlowCmd&, cParams& p) { p.Resize(11); }},
    {944, 17, 2, [](cFlowCmd&, cParams& p) { p.Resize(11).Set(10, 1); }},
    // 34: "エフェクトの実行"
    {965, 29, 14, [](cFlowCmd&, cParams& p) { p.Resize(10).Insert(6).Set(6, 1); }},
    // 35
    {969, 19, 4, [](cFlowCmd&, cParams& p) { p.Resize(21).Set(19, 0); }},
    {969, 22, 7, [](cFlowCmd&, cParams& p) { p.Resize(25).Insert(14).Set(14, 0); }},
    // 36
    {971, 16, 1, [](cFlowCmd&, cParams& p) { p.Resize(5).Set(4, 0); }},
    {971, 19, 4, [](cFlowCmd&, cParams& p) { p.Resize(21).Set(20, 0); }},
    {971, 20, 5, [](cFlowCmd&, cParams& p) { p.Resize(1).Set(0, 0); }},
    {971, 21, 6, [](cFlowCmd&, cParams& p) { p.Resize(17).Set(16, 0); }},
    {971, 22, 7, [](cFlowCmd&, cParams& p) { p.Resize(25).Set(23, 0); }},
    {971, 23, 8, [](cFlowCmd&, cParams& p) { p.Resize(6).Set(5, 0); }},
    {971, 24, 9, [](cFlowCmd&, cParams& p) { p.Resize(4).Set(3, 0); }},
    // 37: "フローの変更" (system only)
    {972, kNone, 1, [](cFlowCmd&, cParams& p) { p.Resize(2); }},
    // 38: a status operation parameter was doubled
    {973, 22, 7, [](cFlowCmd&, cParams& p) { p.Resize(25).Insert(5); }},
    // 39: the summons lost their parameter
    {983, 13, kNone, [](cFlowCmd&, cParams& p) { p.Resize(1).Set(0, 0); }},
    {983, 14, kNone, [](cFlowCmd&, cParams& p) { p.Resize(1).Set(0, 0); }},
    // 40, 41
    {984, 22, 7, [](cFlowCmd&, cParams& p) {
       if (p.Get(0) == 2) p.Add(5, 1);
       if (p.Get(7) == 4) p.Add(15, 1);
     }},
    {985, 22, 7, [](cFlowCmd&, cParams& p) {
       if (p.Get(5) == 0) p.Set(5, 1);
       if (p.Get(15) == 0) p.Set(15, 1);
     }},
};

bool Matches(const cConvStep& step, const cFlowCmd& cmd) {
  const int want = cmd.m_cSystem ? step.m_nSysKind : step.m_nKind;
  if (want == kNone) return false;
  const int8_t kind = cmd.m_cKind;  // compared signed 8-bit
  return step.m_nMatch == kFrom ? kind >= want : kind == want;
}

}  // namespace

void ConvertOldCmd(cFlowCmd& cmd, int version) {
  cParams p(cmd.m_vParam);
  for (const cConvStep& step : kSteps) {
    if (version >= step.m_nBelow) continue;
    if (Matches(step, cmd)) step.m_fnApply(cmd, p);
  }
}
