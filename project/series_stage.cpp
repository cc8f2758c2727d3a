/*
 * Builds the file name of a numbered stage from the progress and looks up its newest file, which
 * also tells whether a story's stage is missing.
 */
#include "project/series_stage.h"

#include "foundation/paths.h"
#include "foundation/text.h"
#include "project/project_paths.h"
#include "project/save_data.h"

namespace {

constexpr size_t kMaxStageName = 260;

std::string WithoutLast(const std::string& s) { return s.empty() ? s : s.substr(0, s.size() - 1); }

}  // namespace

int FindSeriesStageFile(const cSaveData& p, int stageNo, std::string& name) {
  const char* ext = ExtTable[EXT_STAGE];
  name.clear();
  // Either name loses its last character: "w1*" as m_strStage with stage 2 gives "w1-2" plus the
  // extension.
  if (!p.m_strNextStage.empty())
    FormatString(name, "%s.%s", WithoutLast(p.m_strNextStage).c_str(), ext);
  else
    FormatString(name, "%s-%d.%s", WithoutLast(p.m_strStage).c_str(), stageNo, ext);
  std::string found;
  if (name.size() >= kMaxStageName || !FindLastNumbered(found, name, ext)) return 0;
  name = found;
  return 1;
}

bool StoryStageMissing(const cSaveData& p, std::string& stage) {
  if (!p.m_bStageByNumber) return false;
  // The search comes first so that stage is filled even when the number is 0.
  return !FindSeriesStageFile(p, p.m_nStageNo, stage) || p.m_nStageNo == 0;
}
