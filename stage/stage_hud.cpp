// The head-up display along the top of the stage and the stage timer.
#include <algorithm>
#include <cstdint>

#include "app/program/program_objects.h"
#include "app/scene/frame_requests.h"
#include "foundation/text.h"
#include "foundation/timer.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_draw_helpers.h"
#include "graphics/surface_table.h"
#include "objects/chara/chara.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "stage/play_flags.h"
#include "stage/stage.h"

namespace {

constexpr int kStatusBarEntry = 47;
constexpr int kAccessoryEntry = 50;
constexpr int kWordEntry = 52;
constexpr int kHudY = 3;
constexpr int kGaugeWidth = 50;
constexpr int kIconRow = 32;
constexpr int kGaugeFrameRow = 128;
constexpr int kGaugeFillRow = 144;
constexpr int kGaugeWarnRow = 160;
constexpr int kUnlimitedLives = 999999;
constexpr int kTimerWarnSound = 13;
constexpr int kEditorCaption = 29;
constexpr int kTestPlayCaption = 30;

bool IsGauge(int item) { return item == HUD_HP || item == HUD_SP; }

// DrawHud uses this width both to work out the gap and to move x, so it must match what the draw
// functions put down: 16 pixels for an icon or character, then 50 for a gauge or 16 per reserved
// digit. A gauge with an icon takes 66.
int ItemWidth(int item, const cMenuItem& m) {
  const int label = m.m_bIcon ? 16 : StrCountChars(m.m_strCaption.c_str()) * 16;
  return label + (IsGauge(item) ? kGaugeWidth : m.m_nDigits * 16);
}

// The item number picks the column, so the order of the HUD items is tied to the order of the
// icons in the surface.
void DrawIcon(int item, int x) {
  DDBlt(&BackBuffer, x, kHudY, 16, 16, &g_Surfaces[kAccessoryEntry], item * 16, kIconRow, 1);
}

// A gauge item: its label, the frame, the fill and the number over it.
void DrawGaugeItem(int item, const cMenuItem& m, int x, const cChara* hero) {
  int value = 0, maximum = 0;
  // Without a hero both stay 0 and the gauge is drawn empty.
  if (hero) {
    value = item == HUD_HP ? hero->m_nHp : hero->m_nSp;
    maximum = item == HUD_HP ? hero->m_Def.m_nMaxHp : hero->m_Def.m_nMaxSp;
  }
  int gx = x;
  if (m.m_bIcon) {
    DrawIcon(item, x);
    gx += 16;
  } else {
    g_Fonts[1].DrawTextF(&BackBuffer, x, kHudY, "%s", m.m_strCaption.c_str());
    gx += StrCountChars(m.m_strCaption.c_str()) * 16;
  }
  // The HP art starts at column 0 and the SP art at 64, in the frame, fill and warning rows alike.
  const int srcX = item == HUD_HP ? 0 : 64;
  DDSURFACEDATA* acc = &g_Surfaces[kAccessoryEntry];
  DDBlt(&BackBuffer, gx, kHudY, kGaugeWidth, 16, acc, srcX, kGaugeFrameRow, 1);
  // Widened to 64 bits because a large value times 50 can overflow an int. With 30 of 120 the fill
  // is 1500 / 120 = 12 pixels; a maximum of 0 gives none.
  const int64_t fill = maximum != 0 ? static_cast<int64_t>(value) * kGaugeWidth / maximum : 0;
  // A value below 0 or above the maximum would otherwise reach outside the frame.
  const int width = static_cast<int>(std::clamp<int64_t>(fill, 0, kGaugeWidth));
  const int row = g_SystemData.CheckThreshold(item, value, maximum) ? kGaugeWarnRow : kGaugeFillRow;
  if (width > 0) DDBlt(&BackBuffer, gx, kHudY, width, 16, acc, srcX, row, 1);
  if (m.m_bShowValue) g_Fonts[0].DrawTextF(&BackBuffer, gx, 6, "%d", value);
}

// A number item: total score, stage score or lives ("-" for unlimited lives).
void DrawNumberItem(int item, const cMenuItem& m, int x) {
  const cSaveData& p = g_Progress;
  const int value = item == HUD_TOTAL_SCORE ? p.m_nTotalScore : item == HUD_STAGE_SCORE ? p.m_nScore : p.m_nLives;
  // Only lives have this mark: a score of 999999 is printed as a number.
  const bool unlimited = item == HUD_LIVES && value == kUnlimitedLives;
  if (m.m_bIcon) {
    DrawIcon(item, x);
    if (unlimited)
      g_Fonts[1].DrawTextF(&BackBuffer, x + 16, kHudY, "-");
    else
      g_Fonts[1].DrawTextF(&BackBuffer, x + 16, kHudY, "%d", value);
  } else if (unlimited) {
    g_Fonts[1].DrawTextF(&BackBuffer, x, kHudY, "%s-", m.m_strCaption.c_str());
  } else {
    g_Fonts[1].DrawTextF(&BackBuffer, x, kHudY, "%s%d", m.m_strCaption.c_str(), value);
  }
}

}  // namespace

// The first pass sums the widths of the shown items, the second draws them with one gap before,
// between and after. Two gauges with icons make 132, so the gap is (638 - 132) / 3 = 168 and they
// start at 168 and 402.
void cStage::DrawHud() {
  if (!g_PlayStage.m_bStatusWindow) return;
  const cVector<cMenuItem>& items = g_SystemData.m_vHudItems;
  const int count = std::min(items.Count(), kHudItemCount);
  int shown = 0, widths = 0;
  for (int i = 0; i < count; ++i) {
    if (!items[i].m_bShow) continue;
    ++shown;
    widths += ItemWidth(i, items[i]);
  }
  if (shown == 0) return;
  const int gap = (638 - widths) / (shown + 1);
  DDBlt(&BackBuffer, 0, 0, 640, 20, &g_Surfaces[kStatusBarEntry], 0, 0, 0);
  int x = gap;
  for (int i = 0; i < count; ++i) {
    const cMenuItem& m = items[i];
    if (!m.m_bShow) continue;
    if (IsGauge(i))
      DrawGaugeItem(i, m, x, Hero());
    else
      DrawNumberItem(i, m, x);
    x += ItemWidth(i, m) + gap;
  }
}

void cStage::DrawStageTime(int hud) {
  if (m_bTimeStopped) return;
  DDDrawNumber(&BackBuffer, 272, 24, 32, 32, &g_Surfaces[kWordEntry], 0, 160, 1, m_nStageTime, 3, 1);
  // A warning time of 0 turns the sound off, since the time must be at least 1. A hud of 0 mutes
  // it but still draws the number.
  if (hud && m_nStageTime >= 1 && m_nStageTime <= g_PlayStage.m_nTimeWarning && CountCycle(2, 60))
    PlaySysSound(kTimerWarnSound);
}

void cStage::DrawCaption() {
  // The test play caption wins when both conditions hold; with neither, nothing is drawn.
  int text = -1;
  if (IsTestPlay() && !IsFreeStagePlay())
    text = kTestPlayCaption;
  else if (IsEditorStart())
    text = kEditorCaption;
  if (text < 0) return;
  const char* caption = g_SystemData.m_vSysTexts.At(text).c_str();
  // Centred on x 320 at 16 pixels a character: 10 characters start at 240.
  g_Fonts[1].DrawText(&BackBuffer, 320 - StrCountChars(caption) * 16 / 2, 456, caption);
}
