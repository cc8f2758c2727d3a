// Character definitions of older files: members they do not hold, the
// inheritance groups added since (a new group is set, so that it comes from the
// source entry as before it existed), and renumbered settings.
#include <algorithm>

#include "database/chara_def.h"
#include "database/graphic_sheet.h"

namespace {

// A group inserted at `at`: the flags from there move up by one, the last one
// dropping out, and the new flag is 1.
void InsertInheritGroup(cVector<uint8_t>& flags, int at) {
  flags.resize(kCharaInheritGroups, 0);
  std::copy_backward(flags.begin() + at, flags.end() - 1, flags.end());
  flags[at] = 1;
}

}  // namespace

void cCharaDef::ConvertOldVersion(int version) {
  if (version < 168) {
    m_nDefence = 0;
    InsertInheritGroup(m_vInherit, 27);
  }
  if (version < 196) {
    m_cAppearFxMode = 0;
    m_cDeathFxMode = 0;
  }
  if (version < 201) {
    m_cHitRange = 0;
    InsertInheritGroup(m_vInherit, 24);
  }
  if (version < 206 && static_cast<int8_t>(m_cHitRange) >= 2) ++m_cHitRange;
  if (version < 210) {
    m_cSyncScroll = 0;
    InsertInheritGroup(m_vInherit, 21);
  }
  if (version < kShotSheetShiftVersion) ShiftOldShotGraphic(version, m_cSheet, m_sGraphic);
  if (version < 285) m_cInvDisplay = 1;
}
