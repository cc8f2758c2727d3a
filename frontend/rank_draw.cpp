#include "frontend/rank_draw.h"

#include <algorithm>
#include <string>

#include "app/ini/system_ini.h"
#include "app/program/program_objects.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "foundation/text.h"
#include "frontend/number_text.h"
#include "graphics/dd_blit.h"
#include "graphics/surface_table.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"

namespace {

constexpr int kRow = 16;
constexpr int kAccessorySurface = 50;
constexpr int kTimeKind = 2;
constexpr int kFirstKindText = 5;
constexpr int kFooterText = 28;
constexpr int kPanelWidth = 270, kPanelHeight = 351;

cFont& TextFont() { return g_Fonts[1]; }

const char* KindLabel(int kind) { return g_SystemData.m_vSysTexts.At(kFirstKindText + kind).c_str(); }

// Text drawn without the letter pictures that the font option turns on.
void DrawPlain(DDSURFACEDATA* target, int x, int y, const std::string& text) {
  cFont& font = TextFont();
  const bool option = g_SystemData.m_nFontOptionA != 0;
  if (option) font.SetLetterPictures(false);
  font.DrawText(target, x, y, text.c_str());
  if (option) font.SetLetterPictures(true);
}

// A name from a ranking file may hold any number of bytes: only the part that
// can fall on the target is drawn (a character moves the pen a pixel at
// least, a double-byte one for its two bytes), so that its cost does not
// grow with its length.
std::string ShownName(const std::string& name, const DDSURFACEDATA* target) {
  if (target->nWidth <= 0) return name;
  const size_t limit = 2 * static_cast<size_t>(target->nWidth) + 2;
  if (name.size() <= limit) return name;
  return name.substr(0, CutAtCharBoundary(name.c_str(), limit, limit));
}

int DrawMarker(DDSURFACEDATA* target, int x, int y) {
  return DDBltCore(target, x, y, 16, 16, &g_Surfaces[kAccessorySurface], 16, 48, 16, 16, 1) ? 1 : 0;
}

std::string ValueText(int kind, int value) {
  std::string text;
  if (kind == kTimeKind)
    TimeToStr(text, value);
  else
    FormatString(text, "%d", value);
  return text;
}

// The result values of the play by kind.
int ResultValue(int kind) {
  const int32_t values[kRankTables] = {g_Progress.m_nTotalScore, g_Progress.m_nResult1, g_Progress.m_nResult2,
                                       g_Progress.m_nResult3, g_Progress.m_nResult4};
  return values[kind];
}

}  // namespace

int cRankTable::Draw(DDSURFACEDATA* target, int x, int y, int kind, int markerRow) {
  cFont& font = TextFont();
  font.DrawTextBox(target, x + 1, y + 1, kPanelWidth, kPanelHeight);
  std::string title;
  FormatString(title, g_SysIni.m_nEnglish ? "Ranking  %s" : "ランキング    %s", KindLabel(kind));
  DrawPlain(target, x, y, title);
  // The value column: as wide as the first entry's value (none without entries).
  int width = 8;
  if (kind != kTimeKind && !m_vEntries.empty()) width = GetDigitNum(m_vEntries[0].m_nValue);
  for (int i = 0; i < m_vEntries.Count(); ++i) {
    const cRankEntry& e = m_vEntries[i];
    if (e.m_bUsed == 0) continue;
    const int row = y + kRow * (i + 1);
    font.DrawTextF(target, x + 16, row, "%d", i + 1);
    DrawPlain(target, x + 64, row, ShownName(e.m_strName, target));
    const int vx = kind == kTimeKind ? x + 144 : x + 16 * (width - GetDigitNum(e.m_nValue) + 9);
    font.DrawText(target, vx, row, ValueText(kind, e.m_nValue).c_str());
  }
  if (CountRankTables(g_SystemData, g_SceneMgr.m_nPlayKind) > 1) {
    const char* footer = g_SystemData.m_vSysTexts.At(kFooterText).c_str();
    font.DrawText(target, x + 136 - 8 * StrCountChars(footer), y + kRow * (m_vEntries.Count() + 1), footer);
  }
  if (markerRow == -1) return -1;
  return DrawMarker(target, x, y + kRow * markerRow + kRow);
}

int DrawRanking(cRankSet& set, DDSURFACEDATA* target, int x, int y, int kind, int markerRow) {
  return set.m_vTables.At(kind).Draw(target, x, y, kind, markerRow);
}

void DrawResultBox(DDSURFACEDATA* target, int x, int y, const std::vector<int32_t>& positions) {
  const cSysIntRec& mode = g_SystemData.m_vRankSettings.At(g_SceneMgr.m_nPlayKind);
  std::vector<int> shown;
  for (int kind = 0; kind < kRankTables; ++kind) {
    // A stage file may hold fewer lines: the missing ones are off.
    const cVector<int32_t>& lines = g_PlayStage.m_vResultLines;
    if (kind >= lines.Count() || !lines[kind]) continue;
    if (mode.m_vRankTables.At(kind) || bEditorStart) shown.push_back(kind);
  }
  if (shown.empty()) return;
  int labels = 1, values = 1;
  for (int kind : shown) {
    labels = std::max(labels, StrCountChars(KindLabel(kind)));
    values = std::max(values, kind == kTimeKind ? 8 : GetDigitNum(ResultValue(kind)));
  }
  cFont& font = TextFont();
  font.DrawTextBox(target, x, y, (values + labels + 2) * 16, int(shown.size()) * kRow);
  for (size_t r = 0; r < shown.size(); ++r) {
    const int kind = shown[r];
    const int row = y + kRow * int(r);
    font.DrawText(target, x + 16, row, KindLabel(kind));
    font.DrawText(target, x + 32 + 16 * labels, row, ValueText(kind, ResultValue(kind)).c_str());
  }
  int markerY = y;
  for (int32_t pos : positions) {
    if (pos == -1) continue;
    DrawMarker(target, x, markerY);
    markerY += kRow;
  }
}
