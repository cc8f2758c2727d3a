// The 37 property groups of a character definition, by inheritance flag.
#include "database/chara_def.h"
#include "database/inherit.h"

namespace {

using D = cCharaDef;

// One group of one member.
template <auto Member>
void Take(D& t, const D& s) {
  // The member is a template argument, so each use yields a separate function with the
  // CharaInheritOp signature, whose address can stand in the table.
  t.*Member = s.*Member;
}

// One group of two or three members.
template <auto A, auto B, auto... Rest>
void TakeAll(D& t, const D& s) {
  // A and B are named apart from Rest so that a group needs at least two members to compile; with
  // exactly two, the fold below expands to nothing.
  t.*A = s.*A;
  t.*B = s.*B;
  ((t.*Rest = s.*Rest), ...);
}

void TakeFlows(D& t, const D& s) {
  // Replaces the whole list: the target's own flows are lost, not merged with those of the source.
  t.m_vFlow = s.m_vFlow;
  // A source without flows still leaves the target with one default flow. In cCharaDef::Load,
  // Validate runs afterwards and removes it if it counts as empty.
  if (t.m_vFlow.empty()) t.m_vFlow.emplace_back();
}

}  // namespace

// The position is the flag number in m_vInherit, so entries cannot move without converting stored
// flags. ConvertOldVersion inserts flags in version order, each at its position in the layout of
// that step. For a file older than 168, defence goes in at 27, moves to 28 when the hit range
// enters at 24, and to 29 when the scroll flag enters at 21, which also pushes the hit range to
// 25. Those are their places below. A new group needs a step there, a higher kCharaInheritGroups
// and an entry here.
const CharaInheritOp PropInheritTable[kCharaInheritGroups] = {
    InheritName<D>,                                                   // 0
    TakeAll<&D::m_cController, &D::m_cPlayer>,                        // 1
    Take<&D::m_cFaction>,                                             // 2
    Take<&D::m_cCharaId>,                                             // 3
    InheritConditions<D>,                                             // 4
    Take<&D::m_cFacing>,                                              // 5
    Take<&D::m_cExtraSummons>,                                        // 6
    TakeAll<&D::m_sOffsetXBase, &D::m_sOffsetXStep, &D::m_cMirrorX>,  // 7
    TakeAll<&D::m_sOffsetYBase, &D::m_sOffsetYStep, &D::m_cMirrorY>,  // 8
    TakeAll<&D::m_cSheet, &D::m_sGraphic, &D::m_sFrame>,              // 9
    Take<&D::m_sAnimeSet>,                                            // 10
    Take<&D::m_cZ>,                                                   // 11
    Take<&D::m_cTransparent>,                                         // 12
    TakeAll<&D::m_sAppearFx, &D::m_cAppearFxMode, &D::m_cAppearFxRepeat>,  // 13
    TakeAll<&D::m_sDeathFx, &D::m_cDeathFxMode>,                      // 14
    TakeAll<&D::m_cMarkShow, &D::m_sMark>,                            // 15
    Take<&D::m_cFixedFacing>,                                         // 16
    Take<&D::m_cFlying>,                                              // 17
    TakeAll<&D::m_cInvincible, &D::m_cInvDisplay>,                    // 18
    Take<&D::m_cBlockChara>,                                          // 19
    Take<&D::m_cScale>,                                               // 20
    Take<&D::m_cSyncScroll>,                                          // 21
    TakeAll<&D::m_cSightShape, &D::m_cSightRange>,                    // 22
    Take<&D::m_nMaxHp>,                                               // 23
    Take<&D::m_nMaxSp>,                                               // 24
    Take<&D::m_cHitRange>,                                            // 25
    Take<&D::m_nBodyPower>,                                           // 26
    Take<&D::m_cBodyImpact>,                                          // 27
    Take<&D::m_sEffect>,                                              // 28
    Take<&D::m_nDefence>,                                             // 29
    Take<&D::m_cImpactResist>,                                        // 30
    Take<&D::m_sStopEase>,                                            // 31
    TakeAll<&D::m_cActArea, &D::m_cActRule>,                          // 32
    TakeAll<&D::m_sGroup, &D::m_cGroupMember>,                        // 33
    Take<&D::m_nScore>,                                               // 34
    Take<&D::m_cSetting>,                                             // 35
    TakeFlows,                                                        // 36
};
