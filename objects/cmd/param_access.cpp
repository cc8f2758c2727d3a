#include "objects/cmd/param_access.h"

#include <utility>

#include "database/flow_cmd.h"
#include "objects/cmd/status_op_layout.h"

namespace {

// A parameter's place: a signed field of 1, 2 or 4 bytes. No place (width 0)
// reads 0 and takes nothing; `absent` marks a missing settings record.
struct cParamRef {
  void* p = nullptr;
  int width = 0;
  bool absent = false;
};

cParamRef Ref(int8_t& v) { return {&v, 1}; }
cParamRef Ref(int16_t& v) { return {&v, 2}; }
cParamRef Ref(int32_t& v) { return {&v, 4}; }
cParamRef Param(cFlowCmd& c, int i) { return Ref(c.m_vParam.At(i)); }
const cParamRef kAbsent{nullptr, 0, true};

using Locator = cParamRef (*)(cFlowCmd& cmd, int p);

cParamRef LocateNothing(cFlowCmd&, int) { return {}; }

// "直線移動", "突撃移動": target x blocks and dots, y blocks and dots, the
// angle and its increase per clone value.
cParamRef LocateMoveTarget(cFlowCmd& c, int p) {
  if (!c.m_spMove) return kAbsent;
  cEdMove& m = *c.m_spMove;
  switch (p) {
    case 0: return Ref(m.m_sX);
    case 1: return Ref(m.m_sXOfs);
    case 2: return Ref(m.m_sY);
    case 3: return Ref(m.m_sYOfs);
    case 4: return Ref(m.m_sAngle);
    case 5: return Ref(m.m_sAngleStep);
    default: return {};
  }
}

// "誘導移動": the slowness and its increase, then the target as above.
cParamRef LocateHoming(cFlowCmd& c, int p) {
  if (!c.m_spMove) return kAbsent;
  if (p == 0) return Ref(c.m_spMove->HomingSlowness());
  if (p == 1) return Ref(c.m_spMove->HomingSlownessStep());
  return p >= 2 && p <= 5 ? LocateMoveTarget(c, p - 2) : cParamRef{};
}

// "向き変更", "ジャンプ", "効果音の再生"... whose only parameter is the sound.
cParamRef LocateSound(cFlowCmd& c, int p) { return p == 0 ? Ref(c.m_sSound) : cParamRef{}; }

cParamRef LocateShot(cFlowCmd& c, int p) {
  if (!c.m_spShot) return kAbsent;
  cEdShot& s = *c.m_spShot;
  switch (p) {
    case 0: return Ref(s.m_sGraphic);
    case 1: return Ref(s.ZLayer());
    case 2: case 3: case 4: return Ref(s.m_sFormParam[p - 2]);
    case 5: return Ref(s.m_cObjCount);
    case 6: return Ref(s.ClonesPerCount());
    case 7: return Ref(s.m_sAngle);
    case 8: return Ref(s.m_sAngleStep);
    case 9: return Ref(s.m_sAngleRand);
    case 10: return Ref(s.m_sXOfs);
    case 11: return Ref(s.m_sXOfsStep);
    case 12: return Ref(s.m_sYOfs);
    case 13: return Ref(s.m_sYOfsStep);
    case 14: return Ref(c.m_sSound);
    case 15: return Ref(s.m_cFaction);
    case 16: case 17: case 18: return Ref(s.m_sTrajParam[p - 16]);
    case 19: return Ref(s.m_sSpeed);
    case 20: return Ref(s.m_sSpeedStep);
    case 21: return Ref(s.m_sAccel);
    case 22: return Ref(s.m_sAccelStep);
    case 23: return Ref(s.m_sRange);
    case 24: return Ref(s.m_sRangeStep);
    case 25: return Ref(s.m_sLife);
    case 26: return Ref(s.m_sLifeStep);
    case 27: return Ref(s.VanishValue());
    case 28: return Ref(s.m_nPower);
    case 29: return Ref(s.m_cImpact);
    case 30: return Ref(s.m_sEffect);
    case 31: return Ref(s.m_sItem);
    default: return {};
  }
}

cParamRef LocateSword(cFlowCmd& c, int p) {
  if (!c.m_spShot) return kAbsent;
  cEdShot& s = *c.m_spShot;
  switch (p) {
    case 0: return Ref(s.m_cFaction);
    case 1: return Ref(s.ZLayer());
    case 2: return Ref(s.m_nPower);
    case 3: return Ref(s.m_cImpact);
    case 4: return Ref(s.m_sEffect);
    case 5: return Ref(s.m_sItem);
    case 6: return Ref(c.m_sSound);
    default: return {};
  }
}

// The summons: the summoned entry, (characters and items) the lifetime,
// (characters) the faction, the formation values, the count, the offsets
// and the sound. `first` is the number of the first formation value.
cParamRef LocateSummon(cFlowCmd& c, int p, int first, bool life, bool faction) {
  if (!c.m_spShot) return kAbsent;
  cEdShot& s = *c.m_spShot;
  if (p == 0) return Ref(s.m_sSummon);
  if (life && p == 1) return Ref(s.SummonLife());
  if (faction && p == 2) return Ref(s.m_cFaction);
  const int q = p - first;  // 0..2 formation values, 3 count, 4, 5 offsets, 6 sound
  switch (q) {
    case 0: case 1: case 2: return Ref(s.m_sFormParam[q]);
    case 3: return Ref(s.m_cObjCount);
    case 4: return Ref(s.m_sXOfs);
    case 5: return Ref(s.m_sYOfs);
    case 6: return Ref(c.m_sSound);
    default: return {};
  }
}
cParamRef LocateBlockSummon(cFlowCmd& c, int p) { return LocateSummon(c, p, 1, false, false); }
cParamRef LocateCharaSummon(cFlowCmd& c, int p) { return LocateSummon(c, p, 3, true, true); }
cParamRef LocateItemSummon(cFlowCmd& c, int p) { return LocateSummon(c, p, 2, true, false); }

// Kinds whose parameters are int parameters: the int parameter of each
// parameter number, in order.
template <int... kIndex>
cParamRef LocateParams(cFlowCmd& c, int p) {
  static constexpr int kMap[] = {kIndex...};
  return p >= 0 && p < static_cast<int>(sizeof kMap / sizeof kMap[0]) ? Param(c, kMap[p]) : cParamRef{};
}

cParamRef LocateWarp(cFlowCmd& c, int p) {
  if (!c.m_spMove) return kAbsent;
  cEdMove& m = *c.m_spMove;
  switch (p) {
    case 0: return Ref(m.m_sDist);
    case 1: return Ref(m.m_sDistStep);
    case 2: return Ref(m.m_sX);
    case 3: return Ref(m.m_sY);
    case 4: return Ref(m.m_sXOfs);
    case 5: return Ref(m.m_sYOfs);
    default: return {};
  }
}

// The status operation: the left variable sits with the destination's flow
// variable when the destination is one, the right one with the operand's.
cParamRef LocateStatusOp(cFlowCmd& c, int p) {
  switch (p) {
    case 0:
      return Param(c, c.m_vParam.At(SOP_DEST) == SOP_DEST_FLOWVAR ? SOP_DEST_FLOW_VAR : SOP_DEST_VAR);
    case 1: return Param(c, SOP_CONSTANT);
    case 2: return Param(c, SOP_RAND_A);
    case 3: return Param(c, SOP_RAND_B);
    case 4:
      return Param(c, c.m_vParam.At(SOP_OPERAND) == SOP_OPD_FLOWVAR ? SOP_OPD_FLOW_VAR : SOP_OPD_VAR);
    default: return {};
  }
}

template <Locator kLocate>
bool GetVia(cFlowCmd& cmd, int p, int32_t& value) {
  const cParamRef r = kLocate(cmd, p);
  value = 0;
  if (r.absent) return false;
  if (r.width == 1) value = *static_cast<int8_t*>(r.p);
  if (r.width == 2) value = *static_cast<int16_t*>(r.p);
  if (r.width == 4) value = *static_cast<int32_t*>(r.p);
  return true;
}

template <Locator kLocate>
void SetVia(cFlowCmd& cmd, int p, int32_t value) {
  const cParamRef r = kLocate(cmd, p);
  if (r.width == 1) *static_cast<int8_t*>(r.p) = static_cast<int8_t>(value);
  if (r.width == 2) *static_cast<int16_t*>(r.p) = static_cast<int16_t>(value);
  if (r.width == 4) *static_cast<int32_t*>(r.p) = value;
}

// Marks the kinds without accessors in the table below; never called.
cParamRef NoAccessors(cFlowCmd&, int) { return {}; }

// The locator of each kind.
constexpr Locator kLocators[CMD_KIND_COUNT] = {
    NoAccessors,                       // 0
    NoAccessors,                       // 1 "ウエイト"
    LocateMoveTarget,                  // 2 "直線移動"
    LocateNothing,                     // 3
    LocateNothing,                     // 4
    LocateMoveTarget,                  // 5 "突撃移動"
    LocateHoming,                      // 6 "誘導移動"
    LocateNothing,                     // 7
    NoAccessors,                       // 8
    LocateSound,                       // 9 "向き変更"
    LocateSound,                       // 10 "ジャンプ"
    LocateShot,                        // 11 "ショット"
    LocateSword,                       // 12 "ソード"
    LocateBlockSummon,                 // 13 "ブロック召喚"
    LocateCharaSummon,                 // 14 "キャラ召喚"
    LocateItemSummon,                  // 15 "アイテム召喚"
    NoAccessors,                       // 16
    LocateParams<1, 6, 7, 3, 4>,       // 17 "ステージクリア"
    NoAccessors,                       // 18
    LocateParams<13, 1, 2, 3, 4>,      // 19 "メッセージ"
    LocateWarp,                        // 20 "ワープ"
    LocateParams<2, 10, 13>,           // 21 "ターゲットの設定"
    LocateStatusOp,                    // 22 "ステータスの操作"
    NoAccessors,                       // 23
    LocateParams<1>,                   // 24 "消滅"
    LocateParams<1>,                   // 25 "アイテムの取得"
    LocateParams<1, 2>,                // 26 "グラフィックの変更"
    NoAccessors,                       // 27
    NoAccessors,                       // 28
    LocateParams<0, 2, 3, 4, 5, 7>,    // 29 "エフェクトの実行"
    LocateParams<0>,                   // 30 "キャラエフェクトの実行"
    LocateParams<0>,                   // 31 "画面エフェクトの実行"
    LocateParams<0, 13, 2, 3, 4, 5, 7>,  // 32 "ピクチャーの表示"
    LocateParams<0, 1, 2, 3>,          // 33 "画面の色を変更"
    LocateParams<0>,                   // 34 "背景の変更"
    LocateParams<0>,                   // 35 "効果音の再生"
    LocateParams<0>,                   // 36 "BGMの再生"
    NoAccessors,                       // 37
    NoAccessors,                       // 38
    NoAccessors,                       // 39
};

template <size_t... kKind>
constexpr auto MakeGetters(std::index_sequence<kKind...>) {
  return std::array<ParamGetter, CMD_KIND_COUNT>{(kLocators[kKind] != NoAccessors ? &GetVia<kLocators[kKind]> : nullptr)...};
}
template <size_t... kKind>
constexpr auto MakeSetters(std::index_sequence<kKind...>) {
  return std::array<ParamSetter, CMD_KIND_COUNT>{(kLocators[kKind] != NoAccessors ? &SetVia<kLocators[kKind]> : nullptr)...};
}

}  // namespace

const std::array<ParamGetter, CMD_KIND_COUNT> kParamGetters = MakeGetters(std::make_index_sequence<CMD_KIND_COUNT>{});
const std::array<ParamSetter, CMD_KIND_COUNT> kParamSetters = MakeSetters(std::make_index_sequence<CMD_KIND_COUNT>{});
