// Property inheritance shared by the block, character and item definitions:
// a definition names a source entry {palette kind, index} and holds one flag
// per property group; each set flag copies that group from the source entry
// with the source's current values.
#pragma once

#include <algorithm>
#include <cstddef>

#include "database/palette_lists.h"
#include "foundation/containers.h"

// The name group (every definition's group 0).
template <typename Def>
void InheritName(Def& target, const Def& source) {
  target.m_strName = source.m_strName;
}

// The condition group: the whole list (a deep copy), the mode and the once flag.
template <typename Def>
void InheritConditions(Def& target, const Def& source) {
  target.m_vCond = source.m_vCond;
  target.m_cCondMode = source.m_cCondMode;
  target.m_cCondOnce = source.m_cCondOnce;
}

// Nothing when the source index or kind is 0. Kind 1 or 2 takes the entry of
// that palette's list; an index out of range clears the kind and nothing is
// copied. Any other kind copies from the definition itself (no change).
template <typename Def, size_t N>
void ApplyInheritanceTable(Def& self, cVector<Def>* (*listOf)(int kind),
                           void (*const (&table)[N])(Def&, const Def&)) {
  if (self.m_sSrcIndex == 0 || self.m_cSrcKind == 0) return;
  const Def* source = &self;
  if (self.m_cSrcKind == PALETTE_COMMON || self.m_cSrcKind == PALETTE_STAGE) {
    cVector<Def>* list = listOf(self.m_cSrcKind);
    if (!IndexInRange(self.m_sSrcIndex, PaletteListCount(list))) {
      self.m_cSrcKind = 0;
      return;
    }
    source = &(*list)[self.m_sSrcIndex];
  }
  const size_t groups = std::min(self.m_vInherit.size(), N);
  for (size_t i = 0; i < groups; ++i)
    if (self.m_vInherit[i] != 0) table[i](self, *source);
}

// The inheritance link checked against its palette: kind 1 or 2 with an index
// out of that list clears kind and index; other kinds stay.
template <typename Def>
void ValidateSourceLink(Def& self, cVector<Def>* (*listOf)(int kind)) {
  if (self.m_cSrcKind != PALETTE_COMMON && self.m_cSrcKind != PALETTE_STAGE) return;
  if (IndexInRange(self.m_sSrcIndex, PaletteListCount(listOf(self.m_cSrcKind)))) return;
  self.m_cSrcKind = 0;
  self.m_sSrcIndex = 0;
}

// The inheritance flags as stored: int32 n, then n bytes when n > 0 (else the
// flags stay as they are).
class cDataFile;
void LoadInheritFlags(cDataFile& file, cVector<uint8_t>& flags);
void SaveInheritFlags(cDataFile& file, const cVector<uint8_t>& flags);
