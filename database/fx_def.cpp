#include "database/fx_def.h"

namespace {

// Parameters that the wave and circle kinds gained after version 510, with the
// default of each in the effect parameter tables.
struct AddedParam {
  bool screen;
  int32_t kind;
  int index;  // zero-based: parameter 5 is index 4
  int32_t value;
};
constexpr AddedParam kAddedParams[] = {
    {false, 4, 4, 2},   // 波（横）: 波の粗さ(dot)
    {false, 5, 4, 2},   // 波（縦）: 波の粗さ(dot)
    {false, 10, 3, 2},  // 円: 円の粗さ(dot)
    {true, 6, 4, 8},    // 波（横）: 波の粗さ(dot)
    {true, 7, 4, 10},   // 波（縦）: 波の粗さ(dot)
    {true, 10, 3, 8},   // 円: 円の粗さ(dot)
};

}  // namespace

void cCharaEffectDef::Declare(int version) {
  AddStrMembers(&m_strName);
  AddMember32(&m_nKind);
  AddMember32(m_nParam, kFxParamCount);
}

void cCharaEffectDef::ConvertOld(bool screen) {
  if (nFileVersion > 510) return;
  for (const AddedParam& p : kAddedParams) {
    if (p.screen == screen && p.kind == m_nKind) m_nParam[p.index] = p.value;
  }
}

void cCharaEffectDef::Load(cDataFile& file) {
  cRecord::Load(file);
  ConvertOld(false);
}

void cScrEffectDef::Load(cDataFile& file) {
  cRecord::Load(file);
  ConvertOld(true);
}
