// Block definitions: one kind of 32x32 block of a palette (the common
// palette's or a stage's) and, copied, a placed block or a cell of the block
// map. A definition may take property groups from another palette entry
// (inheritance, resolved once when it is loaded).
#pragma once

#include <cstdint>
#include <string>

#include "database/cond.h"
#include "database/graphic_sheet.h"
#include "foundation/containers.h"
#include "foundation/record.h"

inline constexpr int kBlockInheritGroups = 11;
// The pass-faction value that lets no faction through.
inline constexpr uint8_t kNoPassFaction = 255;


class cBlockDef : public cRecord {
 public:
  uint8_t m_cSrcKind = 0;     // inheritance source palette: 0 none, 1 common, 2 stage
  int16_t m_sSrcIndex = 0;    // entry of that palette's block list; 0 = no inheritance
  std::string m_strName;
  uint8_t m_cCondMode = 0;    // 0 all conditions must hold, 1 one is enough
  uint8_t m_cCondOnce = 0;    // once they have held they count as held
  int16_t m_sGraphic = 0;     // 0 is the empty block
  uint8_t m_cSheet = 0;       // eGraphicSheet
  int16_t m_sFrame = 0;       // the cell's column in the sheet
  uint8_t m_cLayer = 0;       // 0 behind the characters, 1 in front
  uint8_t m_cHidden = 0;      // drawn only while 0
  uint8_t m_cMarkShow = 0;    // 0 no mark, 1 shown, 2 shown in the editor only
  int16_t m_sMark = 0;        // icon of the mark sheet
  uint8_t m_cCollision = 1;   // 0 none, 1 solid, 2 solid and the hero dies on it
  uint8_t m_cPassFaction = kNoPassFaction;  // objects of this faction pass; 255 none
  uint8_t m_cSpecial = 0;     // effect on a character on it: 0 none, 1 jump (X half
                              // blocks), 2 no jumping, 3 speed X %, 4 left, 5 right (X speed)
  int32_t m_nSpecialX = 0;
  uint8_t m_cItemKind = 0;    // item link palette: 0 none, 1 common, 2 stage
  int16_t m_sItemIndex = 0;   // entry of that palette's item list
  uint8_t m_cSetting = 0;     // kept for the stage; cleared for the empty block

  int16_t m_sPlaceX = 0;      // placement (placed blocks only)
  int16_t m_sPlaceY = 0;
  cVector<uint8_t> m_vInherit;  // per group: non-zero takes it from the source
  cCondVector m_vCond;          // appearance conditions

  cBlockDef();
  // The defaults with kBlockInheritGroups zero flags; placement and
  // conditions are kept. Returns true.
  bool SetDefault();

  // Body, placement, flags, conditions; the old shot-sheet numbering;
  // inheritance; ValidatePaletteLink.
  void Load(cDataFile& file) override;
  // The body and what Load appends to it, at their smallest.
  int64_t MinStoredSize(int version) override;
  // ValidatePaletteLink, then the layout Load reads.
  void Save(cDataFile& file) override;

  // The inheritance link checked against its palette; the empty block never
  // collides and has no setting byte.
  void ValidatePaletteLink();
  // The item link checked against its palette (once all lists are loaded).
  void ValidatePaletteLink2();
  // Copies the groups whose flag is set from the source entry.
  void ApplyInheritance();

  // The contact value for an object of the faction: 0 while the block's
  // conditions do not hold or when the faction passes it, else m_cCollision.
  // Inline: every block probe of every moving object asks it.
  uint8_t IsActive(int faction) const {
    if (!m_vCond.empty() && !ConditionsHold()) return 0;
    return m_cPassFaction == faction ? 0 : m_cCollision;
  }
  // Whether the appearance conditions hold now (the play stage's answer; true
  // while no stage answers).
  bool ConditionsHold() const;

 protected:
  void Declare(int version) override;
};

// Group copies by flag number (target, source).
using BlockInheritOp = void (*)(cBlockDef& target, const cBlockDef& source);
extern const BlockInheritOp BlockInheritTable[kBlockInheritGroups];

// Where mark m lies on the mark sheet "bmp\Mark.bmp": 15 marks of 32x32 per
// column, numbered down each column first.
void MarkCellOrigin(int mark, int* srcX, int* srcY);
