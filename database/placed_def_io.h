// The stored frame that block and item definitions share: the declared
// members, the placement (x and y, int16 each), the inheritance flags and the
// appearance conditions. An item stores its commands after it.
#pragma once

#include "database/cond.h"
#include "database/inherit.h"
#include "foundation/record.h"

template <typename Def>
void LoadPlacedDef(cDataFile& file, Def& def) {
  def.cRecord::Load(file);
  file.Read(&def.m_sPlaceX, sizeof def.m_sPlaceX);
  file.Read(&def.m_sPlaceY, sizeof def.m_sPlaceY);
  LoadInheritFlags(file, def.m_vInherit);
  LoadCondList(file, def.m_vCond);
}

template <typename Def>
void SavePlacedDef(cDataFile& file, Def& def) {
  def.cRecord::Save(file);
  file.Write(&def.m_sPlaceX, sizeof def.m_sPlaceX);
  file.Write(&def.m_sPlaceY, sizeof def.m_sPlaceY);
  SaveInheritFlags(file, def.m_vInherit);
  SaveCondList(file, def.m_vCond);
}
