/*
 * Turns a data version into the set of plain system-data members that a file of that version
 * holds. The table gives each row's member, the versions that store it and the value an older file
 * leaves. Declare walks the table to register what the file contains, and Migrate walks it again
 * after loading to fill in what the file was too old to hold. The row order is the stored order,
 * so moving a row shifts every value read after it.
 */
#include "project/system_data_layout.h"

namespace {

using S = cSystemData;
// Both markers sit at the bottom of the int32 range, so an ordinary older value such as 0, 1 or
// 177 can't be mistaken for one.
constexpr int32_t K = kOlderKeeps;
constexpr int32_t X = kOlderSpecial;

// A row without a last version. With (m_nFontFace, 205, 60) a version 204 file gets 60 from
// Migrate, while a version 205 file supplies its own value.
constexpr SysDataRow I(int32_t S::*member, int from, int32_t older) {
  return {member, nullptr, from, 0, older};
}
// Migrate casts the older value to uint8_t, so it has to lie in 0 to 255.
constexpr SysDataRow B(uint8_t S::*member, int from, int32_t older) {
  return {nullptr, member, from, 0, older};
}
// A switch set to 1 by files older than its version.
constexpr SysDataRow C(int32_t S::*member, int from) { return {member, nullptr, from, 0, 1}; }

}  // namespace

// kSysDataRows has to equal the number of rows written here. Too few rows would still compile, but
// the rest would be zeroed with both member pointers null, and Declare would then go through a
// null pointer.
const SysDataRow kSysDataLayout[kSysDataRows] = {
    I(&S::m_bBonusLife, 185, 1),
    I(&S::m_nBonusLifeScore, 0, K),
    I(&S::m_bSpacePause, 838, 1),
    I(&S::m_bPauseHideStage, 0, K),
    I(&S::m_nFontOptionA, 0, K),
    I(&S::m_nFontFace, 205, 60),
    I(&S::m_nFontOptionB, 966, 0),
    I(&S::m_nFontOptionC, 170, 0),
    I(&S::m_nDefLoadOption, 113, 0),
    C(&S::Compat855, 855),
    I(&S::m_bReplayOn, 184, 1),
    I(&S::m_bReplayKeys, 943, X),  // a copy of m_bReplayOn
    I(&S::m_nReplayNameMode, 933, K),
    I(&S::m_bFileDialogs, 943, 1),
    I(&S::m_bTitleImage, 157, 0),
    I(&S::m_bStorySlots, 821, 0),
    I(&S::m_bOptionHelp, 932, 0),
    I(&S::m_bCarryLives, 0, K),
    I(&S::m_bRetryMenu, 191, 0),
    I(&S::m_bMapLives, 191, 0),
    I(&S::m_nClearOption, 915, K),
    I(&S::m_nChallengeStages, 0, K),
    I(&S::m_bChallengeAllOpen, 0, K),
    I(&S::m_bMapStageScore, 167, 1),
    I(&S::m_bMapMenuTotal, 167, 1),
    I(&S::m_bCarryStory, 188, 1),
    I(&S::m_bStoryRetry, 224, 0),
    I(&S::m_bChallengeScores, 167, 1),
    I(&S::m_bChallengeTotal, 167, 1),
    I(&S::m_bCarryChallenge, 188, 1),
    I(&S::m_bChallengeRetry, 224, 0),
    I(&S::m_bCarryFree, 188, 1),
    I(&S::m_bCarryTestPlay, 192, 1),
    I(&S::m_nColourMode, 187, 0),
    B(&S::m_byTransR, 187, 0),
    B(&S::m_byTransG, 187, 177),
    B(&S::m_byTransB, 187, 0),
    C(&S::Compat214, 214),
    {&S::m_nDiscarded, nullptr, 221, 259, K},
    C(&S::Compat261, 261),
    I(&S::m_bKeepDefeated, 272, 0),
    I(&S::m_nOption287, 287, 0),
    I(&S::m_nPaletteSpeed, 515, 16),
    I(&S::Compat289, 289, X),  // 1 with the palette colour mode
    I(&S::m_bStoryToMap, 757, 0),
    C(&S::Compat525, 525),
    C(&S::Compat555, 555),
    I(&S::Compat637, 637, X),  // 1 up to version 616
    C(&S::Compat669, 669),
    C(&S::Compat677, 677),
    C(&S::Compat695, 695),
    C(&S::Compat696, 696),
    C(&S::Compat697, 697),
    C(&S::Compat721, 721),
    C(&S::Compat728, 728),
    C(&S::Compat733, 733),
    C(&S::Compat744, 744),
    C(&S::Compat749, 749),
    C(&S::Compat752, 752),
    C(&S::Compat763A, 763),
    C(&S::Compat763B, 763),
    C(&S::Compat768, 768),
    C(&S::Compat773, 773),
    C(&S::Compat781, 781),
    C(&S::Compat782, 782),
    C(&S::Compat783, 783),
    C(&S::Compat793, 793),
    C(&S::Compat805, 805),
    C(&S::Compat808, 808),
    C(&S::Compat818A, 818),
    C(&S::Compat818B, 818),
    C(&S::Compat819, 819),
    C(&S::Compat822, 822),
    C(&S::Compat827, 827),
    C(&S::Compat831, 831),
    I(&S::Compat833, 833, X),  // 1 for versions 817 to 832
    C(&S::Compat837, 837),
    C(&S::Compat839, 839),
    C(&S::Compat841, 841),
    C(&S::Compat845A, 845),
    C(&S::Compat845B, 845),
    C(&S::Compat845C, 845),
    I(&S::Compat845D, 845, X),  // 1 for versions 656 to 844
    C(&S::Compat861, 861),
    C(&S::Compat875, 875),
    I(&S::Compat894, 894, X),  // 1 for versions 822 to 893
    C(&S::Compat895, 895),
    I(&S::Compat896, 896, X),  // 1 for versions 890 to 895
    C(&S::Compat897, 897),
    C(&S::Compat904, 904),
    C(&S::Compat912, 912),
    C(&S::Compat913, 913),
    I(&S::Compat981, 981, X),  // 1 for version 980 only
    C(&S::Compat986, 986),
    I(&S::m_nScreenDepthD3D, 670, 0),
    I(&S::m_nScreenDepthDD, 670, 2),
    I(&S::m_bNoFreeStage, 880, K),
};

void cSystemData::Declare(int version) {
  for (const SysDataRow& row : kSysDataLayout) {
    // A version 186 file skips the rows that start at 187, and the next row that applies takes the
    // following place in the file.
    if (version < row.m_nFrom) continue;
    // The last version is inclusive: m_nDiscarded is registered for 221 to 259 and left out again
    // from 260.
    if (row.m_nUntil != 0 && version > row.m_nUntil) continue;
    // Exactly one of the two pointers is set in a row, and it decides whether four bytes or one
    // are registered.
    if (row.m_pInt)
      AddMember32(&(this->*row.m_pInt));
    else
      AddMember8(&(this->*row.m_pByte));
  }
  // The strings follow all numeric members. The 932 limit has to agree with the step in Migrate
  // that fills m_strOptionHelp for older files.
  AddStrMembers(&m_strTitle);
  if (version >= 932) AddStrMembers(&m_strOptionHelp);
}
