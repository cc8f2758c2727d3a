#include "database/fx_def.h"

#include "database/fx_params.h"

namespace {

// Parameters that the wave and circle kinds gained after version 510.
struct AddedParam {
  bool screen;
  int32_t kind;
  int index;  // zero-based: parameter 5 is index 4
};
constexpr AddedParam kAddedParams[] = {
    {false, 4, 4},  // 波（横）: 波の粗さ(dot)
    {false, 5, 4},  // 波（縦）: 波の粗さ(dot)
    {false, 10, 3}, // 円: 円の粗さ(dot)
    {true, 6, 4},   // 波（横）: 波の粗さ(dot)
    {true, 7, 4},   // 波（縦）: 波の粗さ(dot)
    {true, 10, 3},  // 円: 円の粗さ(dot)
};

}  // namespace

void cCharaEffectDef::Declare(int /*version*/) {
  AddStrMembers(&m_strName);
  AddMember32(&m_nKind);
  AddMember32(m_nParam, kFxParamCount);
}

void cCharaEffectDef::ConvertOld(int fileVersion, bool screen) {
  if (fileVersion > 510) return;
  for (const AddedParam& p : kAddedParams) {
    if (p.screen != screen || p.kind != m_nKind) continue;
    const cFxParam* param = screen ? ScrFxParam(p.kind, p.index) : CharaFxParam(p.kind, p.index);
    if (param) m_nParam[p.index] = param->m_nDefault;
  }
}

void cCharaEffectDef::Load(cDataFile& file) {
  cRecord::Load(file);
  ConvertOld(file.Version(), false);
}

void cScrEffectDef::Load(cDataFile& file) {
  cRecord::Load(file);
  ConvertOld(file.Version(), true);
}
