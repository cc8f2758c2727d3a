/*
 * Draws two menu windows from data the caller picks by a first index and a count, keeping no state
 * between calls. The slot list checks each index and leaves rows outside the list blank. The text
 * box expects its whole range to exist, and measures all its lines before drawing them as one
 * string.
 */
#include "app/scene/menu_windows.h"

#include <algorithm>
#include <string>

#include "app/ini/system_ini.h"
#include "app/program/program_objects.h"
#include "foundation/text.h"
#include "graphics/dd_blit.h"
#include "project/global_records.h"

namespace {

constexpr int kSlotWidth = 320;
constexpr int kRowHeight = 16;
constexpr int kSeparatorColour = 240;
// A slot whose file cannot be read: in place of its time (Japanese, English).
constexpr const char* kDamagedLabel[2] = {"壊れています", "damaged"};

}  // namespace

void DrawSaveSlots(DDSURFACEDATA* lpSD, int nX, int nY, const cVector<cSaveSlot>& list, int nFirst, int nRows) {
  if (nRows <= 0) return;
  cFont& font = g_Fonts[1];
  font.DrawTextBox(lpSD, nX, nY, kSlotWidth, nRows * kRowHeight);
  for (int r = 0; r < nRows; ++r) {
    const int n = nFirst + r;
    const int y = nY + r * kRowHeight;
    // A row outside the list keeps its place and separator: with nFirst 8, four rows and 10
    // entries, the last two rows stay blank.
    if (n >= 0 && n < list.Count()) {
      font.DrawTextF(lpSD, nX + 16, y, "%d", n + 1);
      const cSaveSlot& slot = list.At(n);
      // Tested before m_bUsed, so a damaged slot shows the label whatever its other fields hold.
      if (slot.m_bDamaged) {
        font.DrawTextF(lpSD, nX + 64, y, "%s", kDamagedLabel[g_SysIni.m_nEnglish ? 1 : 0]);
      } else if (slot.m_bUsed) {
        const plat::SYSTEMTIME& t = slot.m_Time;
        font.DrawTextF(lpSD, nX + 64, y, "%04d/%02d/%02d %02d:%02d\n", t.wYear, t.wMonth, t.wDay, t.wHour,
                       t.wMinute);
      }
    }
    if (r + 1 < nRows) DDBoxFill(lpSD, nX, y + kRowHeight - 1, kSlotWidth, 1, kSeparatorColour);
  }
}

void DrawTextWindow(int nX, int nY, int nFirst, int nCount, int bMarker) {
  if (nCount <= 0) return;
  std::string text;
  int longest = 0;
  const cVector<std::string>& texts = g_SystemData.m_vSysTexts;
  for (int i = 0; i < nCount; ++i) {
    const std::string& line = texts.At(nFirst + i);
    longest = std::max(longest, StrCountChars(line.c_str()));
    AppendFormatString(text, bMarker ? " %s\n" : "%s\n", line.c_str());
  }
  // The marker's leading space counts as one more character: a longest text of 10 gives 176 pixels
  // with it, 160 without.
  const int width = (longest + (bMarker ? 1 : 0)) * 16;
  g_Fonts[1].DrawTextInBox(&BackBuffer, nX, nY, width, nCount * 16, text.c_str(), 0);
}
