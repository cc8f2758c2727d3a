// Item definitions: one kind of item of a palette (the common palette's or a
// stage's) and, copied, a placed item or an item object. Taking the item runs
// its system commands on the hero who takes it. A definition may take
// property groups from another palette entry (inheritance, resolved once when
// it is loaded).
#pragma once

#include <cstdint>
#include <string>

#include "database/cond.h"
#include "database/flow.h"
#include "database/graphic_sheet.h"
#include "foundation/containers.h"
#include "foundation/record.h"

inline constexpr int kItemInheritGroups = 13;

// Pickup kinds.
enum eItemPickup : uint8_t { ITEM_TAKE_ONCE = 0, ITEM_TAKE_ALWAYS = 1, ITEM_NOT_TAKEN = 2 };

class cItemDef : public cRecord {
 public:
  uint8_t m_cSrcKind = 0;     // inheritance source palette: 0 none, 1 common, 2 stage
  int16_t m_sSrcIndex = 0;    // entry of that palette's item list; 0 = no inheritance
  std::string m_strName;
  uint8_t m_cCondMode = 0;    // 0 all conditions must hold, 1 one is enough
  uint8_t m_cCondOnce = 0;
  int16_t m_sSettingA = 0;    // kept for the item object
  int16_t m_sSettingB = 0;    // kept for the item object
  int16_t m_sGraphic = 0;
  uint8_t m_cSheet = 2;       // eGraphicSheet
  int16_t m_sFrame = 0;       // the cell's column in the sheet (the item's graphic row)
  uint8_t m_cLayer = 6;       // Z layer 0..7: drawn with the characters of that layer
  uint8_t m_cHidden = 0;      // drawn only while 0
  uint8_t m_cMarkShow = 0;    // 0 no mark, 1 shown, 2 shown in the editor only
  int16_t m_sMark = 0;
  uint8_t m_cPopup = 1;       // non-zero: the pop-up shows when taken
  uint8_t m_cPickup = 0;      // eItemPickup
  uint8_t m_cScale = 1;       // giant scale: n = n x n times the area (1..10)
  int16_t m_sSound = 0;       // played when taken (Sound.dat)

  int16_t m_sPlaceX = 0;      // placement (placed items only)
  int16_t m_sPlaceY = 0;
  cVector<uint8_t> m_vInherit;
  cCondVector m_vCond;        // appearance conditions
  cCmdVector m_vCmd;          // system commands run for the hero who takes it

  cItemDef() { SetDefault(); }
  // The defaults with kItemInheritGroups zero flags; placement, conditions
  // and commands are kept. Returns true.
  bool SetDefault();

  // Body, placement, flags, conditions, commands; the old shot-sheet
  // numbering; Inherit; Validate.
  void Load(cDataFile& file) override;
  // The body and what Load appends to it, at their smallest.
  int64_t MinStoredSize(int version) override;
  // Validate, then the layout Load reads.
  void Save(cDataFile& file) override;

  // The inheritance link, the scale and the sound brought into range; the
  // value checks of the commands.
  void Validate();
  // The palette checks of the commands (once all lists are loaded).
  void ValidateCommands();
  // Copies the groups whose flag is set from the source entry.
  void Inherit();

  // What play reads by role.
  // A character carrying the item shows no indicator of it: the first
  // setting word, a property of its own (inheritance group 2) that play
  // reads nowhere else.
  bool IndicatorHidden() const { return m_sSettingA != 0; }

 protected:
  void Declare(int version) override;
};

using ItemInheritOp = void (*)(cItemDef& target, const cItemDef& source);
extern const ItemInheritOp ItemInheritTable[kItemInheritGroups];

// The item definition of palette kind 1 (common) or 2 (the play stage) at the
// index; null for any other kind or an index outside the list.
cItemDef* GetItemDef(int kind, int index);
