/*
 * Moves shot-sheet graphics of older files up by one: 5 becomes 6, while 119 stays 119.
 */
#include "database/graphic_sheet.h"

#include <algorithm>

#include "foundation/record_file.h"

void ShiftOldShotGraphic(int fileVersion, uint8_t sheet, int16_t& graphic) {
  if (fileVersion >= kShotSheetShiftVersion || sheet != SHEET_SHOT) return;
  graphic = static_cast<int16_t>(std::min(graphic + 1, kShotSheetLastGraphic));
}
