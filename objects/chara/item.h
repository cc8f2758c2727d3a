// An item in a stage: lying in the stage's item list (placed, summoned or
// dropped), or carried by a character and handed to the hero when that
// character dies. It keeps its own copy of its definition; the hero who
// takes it runs the definition's system commands.
#pragma once

#include <climits>

#include <cstdint>

#include "database/item_def.h"
#include "objects/chara/stage_obj.h"

struct DDSURFACEDATA;

class cItem : public cStageObj {
 public:
  cItemDef m_Def;
  // Two values the item's commands address while they run.
  int32_t m_nVars[2] = {};  // A and B
  // Set up as a character's carried item.
  int32_t m_bCarried = 0;
  // The item's own conditions have held once (the stage's once latch).
  int32_t m_bCondLatched = 0;
  // Sub-steps left before a summoned item vanishes; INT_MAX unlimited.
  int32_t m_nLife = INT_MAX;

  cItem() = default;
  cItem(const cItem& other);
  cItem& operator=(const cItem& other);
  ~cItem() override = default;

  void KeepBottomOnScale(int newScale, int oldScale, int keepFlag) override;

  // Set-up from a definition (a scale of 0 in it becomes 1); a carried item
  // stays at scale 1 and is active at once.
  void Setup(int id, cItemDef& def, int carried);
  void PlaceAtBlock(int column, int row, int keepFlag);
  void Draw(DDSURFACEDATA* target, bool noAdvance);
  int Scale() const { return m_Def.m_cScale; }
  // Carried by a character: a graphic, a kind that can be taken, active.
  bool IsCarried() const { return m_Def.m_sGraphic != 0 && m_Def.m_cPickup != ITEM_NOT_TAKEN && m_bActive; }
};
