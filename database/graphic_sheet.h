// The graphic of a block, character or item definition: a sheet, a graphic
// number on it and a frame (the cell's column).
#pragma once

#include <cstdint>

// Graphic sheets of a definition's graphic (blocks, characters and items).
enum eGraphicSheet : uint8_t {
  SHEET_BLOCK = 0,
  SHEET_CHARA = 1,
  SHEET_ITEM = 2,
  SHEET_SHOT = 3,
  SHEET_SPECIAL = 4,  // a bitmap of Bmp_CharaExc.dat
};

// Files older than this numbered the shot sheet's graphics from 0: loading
// adds 1, up to the sheet's last graphic.
inline constexpr int kShotSheetShiftVersion = 219;
inline constexpr int kShotSheetLastGraphic = 119;
// fileVersion: the version of the file the graphic was read from.
void ShiftOldShotGraphic(int fileVersion, uint8_t sheet, int16_t& graphic);
