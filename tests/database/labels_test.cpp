// The label tables: every name list holds its choices and one empty end mark.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "database/block_labels.h"
#include "database/chara_labels.h"
#include "database/cond_labels.h"
#include "database/ed_move_labels.h"
#include "database/ed_shot_labels.h"
#include "database/flow_labels.h"
#include "database/item_labels.h"
#include "database/status_tables.h"
#include "database/sys_cmd_kinds.h"

namespace {

// The label and parameter tables are compared with counts, texts and ranges written out by hand.
// Ordinary name lists go through one array of cases, where the array size and the count up to the
// first empty text must both agree with the number of choices. Lists with another shape, the byte
// encoding of the texts, and the status, shot and command tables have tests of their own. The
// tests only read the tables, so they can run in any order.
struct ListCase {
  const char* name;
  const char* const* list;
  int arraySize;
  int choices;  // as the vocabulary counts them
};

// std::size needs the array itself and does not compile for a pointer. The count n leaves out the
// end mark, so a list given as 27 has 28 entries.
#define LIST(l, n) ListCase{#l, l, static_cast<int>(std::size(l)), n}

// A new list is checked only once it is added here. Lists with two end marks, or with none, do not
// belong here, because the size check expects exactly one more entry than choices.
const ListCase kLists[] = {
    LIST(TriggerKindNames, 27), LIST(SwitchLetterNames, 27), LIST(SwitchLetterAllNames, 27),
    LIST(LowerLetterNames, 27), LIST(FlowOpNames, 6), LIST(FlowOpTargetNames, 3),
    LIST(SelfTargetNames, 5), LIST(SelfTarget2Names, 5), LIST(SelfTargetSysNames, 6),
    LIST(HeroTargetNames, 5), LIST(HeroTargetSysNames, 6), LIST(ValueSourceNames, 3),
    LIST(ValueSource2Names, 2), LIST(OperandNames, 5), LIST(Operand2Names, 4),
    LIST(VarScopeNames, 2), LIST(VarKindNames, 4), LIST(CalcModeNames, 3), LIST(CoordNames, 3),
    LIST(OnNames, 1), LIST(CharaCheckNames, 5), LIST(KeyModeNames, 3), LIST(KeyStateNames, 3),
    LIST(NextStageNames, 4), LIST(NextFacingNames, 3), LIST(MessagePosNames, 11),
    LIST(MessageTimeNames, 3), LIST(TargetChoiceNames, 11), LIST(SearchRangeNames, 3),
    LIST(NoTargetNames, 2), LIST(VanishNames, 6), LIST(RangeNames, 2), LIST(PaletteNames, 2),
    LIST(CommonPaletteNames, 1), LIST(PicturePosNames, 7), LIST(AnimeRunNames, 3),
    LIST(ShowNames, 3), LIST(SysFlowChangeNames, 3), LIST(SysFlowLetterNames, 27),
    // conditions
    LIST(CondModeNames, 2), LIST(DistSubjectNames, 5), LIST(DistShapeNames, 7),
    LIST(DistRangeNames, 2), LIST(CondDisplayNames, 3), LIST(CharaVarNames, 8),
    LIST(FlowVarNames, 2), LIST(ValueOpNames, 7), LIST(CompareOpNames, 8), LIST(IsOrNotNames, 2),
    // move settings
    LIST(MoveDestNames, 2), LIST(WarpDestNames, 6), LIST(DirNames, 13), LIST(PlaceCoordNames, 4),
    LIST(BlDotNames, 2), LIST(MoveCoordNames, 3), LIST(RefPointNames, 3), LIST(TargetSlotNames, 4),
    LIST(RotationNames, 4), LIST(MoveAnimeNames, 3), LIST(TurnNames, 12), LIST(TimingNames, 3),
    LIST(TimeOrSpeedNames, 2), LIST(JumpHeightNames, 3), LIST(HblDotNames, 2),
    // shot settings
    LIST(ShotFormationNames, 6), LIST(ShotAimNames, 3), LIST(ShotTrajectoryNames, 10),
    LIST(BlockSummonNames, 3), LIST(ShotPaletteNames, 2), LIST(ShotCommonPaletteNames, 1),
    LIST(ShotTeamNames, 3),
    // block, character and item definitions
    LIST(BlockOffOnNames, 2), LIST(BlockOffOn2Names, 2), LIST(BlockPaletteNames, 2),
    LIST(InheritSourceNames, 3), LIST(InheritCommonNames, 2), LIST(InheritStageNames, 2),
    LIST(InheritNoneNames, 1), LIST(GraphicSheetNames, 5), LIST(GraphicSheet2Names, 5),
    LIST(MarkDisplayNames, 3), LIST(CollisionNames, 3), LIST(PassFactionNames, 9),
    LIST(BlockEffectNames, 6), LIST(ItemLinkNames, 3), LIST(ItemLinkCommonNames, 2),
    LIST(CharaControllerNames, 2), LIST(CharaKeyPlayerNames, 1), LIST(CharaFlyNames, 4),
    LIST(CharaInvincibleNames, 3), LIST(CharaOffOnNames, 2), LIST(SightShapeNames, 5),
    LIST(HitRangeNames, 4), LIST(ActivationAreaNames, 4), LIST(ActivationRuleNames, 3),
    LIST(ItemPickupNames, 3),
};

TEST(LabelTables, EveryNameListHasItsChoicesAndOneEndMark) {
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.name);
    // Catches a forgotten comma too: the compiler joins neighbouring string literals, and the
    // array comes out one entry short.
    EXPECT_EQ(c.arraySize, c.choices + 1);
    // Counting stops at the first empty text, so a list of six whose third text was empty would
    // give 2.
    EXPECT_EQ(NameListCount(c.list), c.choices);  // no empty choice before the end
    EXPECT_STREQ(c.list[c.arraySize - 1], "");
  }
  for (const cStateEntry& e : CharaStateTable) {
    SCOPED_TRACE(e.m_strName);
    // A state's values and its choices must match one to one, both ends included. The invincible
    // state has three choices, so its maximum lies 2 above its minimum.
    EXPECT_EQ(NameListCount(e.m_pChoices), e.m_nMax - e.m_nMin + 1);
  }
}

TEST(LabelTables, ConditionKindsHaveNoEndMarkAndAnEmptyFirstEntry) {
  // The empty text comes first here, so counting up to an end mark would give 0. Code that walks
  // this table has to use its size. The ASSERT protects the fixed indexes below.
  ASSERT_EQ(std::size(CondKindNames), 8u);
  EXPECT_STREQ(CondKindNames[0], "");
  for (int i = 1; i < 8; ++i) EXPECT_STRNE(CondKindNames[i], "") << i;
  EXPECT_STREQ(CondKindNames[7], "距離条件");
}

TEST(LabelTables, ScaleListsCarryTwoEndMarksAndStatesNameTheirValuesWithTheCharacterLists) {
  EXPECT_EQ(NameListCount(CharaGiantNames), 10);
  EXPECT_EQ(NameListCount(CharaScaleNames), 9);
  // The cast and the unary plus turn two arrays of different types into the same pointer type,
  // which the braced list needs to deduce its element type.
  for (const char* const* list : {static_cast<const char* const*>(CharaGiantNames), +CharaScaleNames}) {
    EXPECT_STREQ(list[NameListCount(list)], "");
    // Reads one past the first end mark, index 11 for the giant list and 10 for the scale list, so
    // both arrays must really hold the second mark.
    EXPECT_STREQ(list[NameListCount(list) + 1], "");
  }
  // The scale list begins at the giant list's second entry, so the same text sits one index lower
  // in it.
  EXPECT_STREQ(CharaScaleNames[0], CharaGiantNames[1]);
  // Transparent, fixed facing, flying, invincible, giant scale, synchronised scroll.
  EXPECT_EQ(CharaStateTable[1].m_pChoices, CharaOffOnNames);
  // These compare addresses, not texts: the table must point at the shared list, and a separate
  // copy with equal texts would fail.
  EXPECT_EQ(CharaStateTable[2].m_pChoices, CharaOffOnNames);
  EXPECT_EQ(CharaStateTable[3].m_pChoices, CharaFlyNames);
  EXPECT_EQ(CharaStateTable[4].m_pChoices, CharaInvincibleNames);
  EXPECT_EQ(CharaStateTable[5].m_pChoices, CharaGiantNames);
  EXPECT_EQ(CharaStateTable[6].m_pChoices, CharaOffOnNames);
}

TEST(LabelTables, TextsAreShiftJisAtRunTime) {
  // "前" and the full-width "％" in code page 932.
  EXPECT_STREQ(DirNames[0], "\x91\x4f");
  EXPECT_STREQ(ValueOpNames[6], "X \x81\x93");
  // The letter lists run A..Z (a..z) after their first entry.
  EXPECT_STREQ(SwitchLetterNames[1], "A");
  // As entry 0 is not a letter, a letter's index is its place in the alphabet: A is 1 and Z is 26.
  EXPECT_STREQ(SwitchLetterAllNames[26], "Z");
  EXPECT_STREQ(LowerLetterNames[26], "z");
  // A plain literal like this matches only when the test is compiled with the same execution
  // character set as the tables. The texts spelled out in bytes do not depend on that.
  EXPECT_STREQ(SysFlowLetterNames[0], "全て削除");
  // "移動速度変更 X=％", "32×32" and "1回だけ取れる" byte for byte.
  EXPECT_STREQ(BlockEffectNames[3], "\x88\xda\x93\xae\x91\xac\x93\x78\x95\xcf\x8d\x58 X=\x81\x93");
  // The literal is split because a hex escape takes in every hex digit after it; unsplit, the
  // digits 32 would become part of the escape.
  EXPECT_STREQ(HitRangeNames[3], "32\x81\x7e" "32");
  EXPECT_STREQ(ItemPickupNames[0], "1\x89\xf1\x82\xbe\x82\xaf\x8e\xe6\x82\xea\x82\xe9");
  EXPECT_STREQ(PassFactionNames[0], "\x82\xc8\x82\xb5");
}

TEST(StatusTables, RangesOfTheStatuses) {
  EXPECT_STREQ(CharaStatusTable[16].m_strName, "倒したら獲得するスコア");
  EXPECT_EQ(CharaStatusTable[1].m_nFlagA, 1);  // HP and SP have flag A
  EXPECT_EQ(CharaStatusTable[2].m_nFlagA, 1);
  EXPECT_EQ(CharaStatusTable[3].m_nFlagA, 0);
  EXPECT_EQ(CharaStatusTable[8].m_nMax, 8);  // Z
  EXPECT_EQ(CharaStatusTable[8].m_nMin2, -8);
  EXPECT_EQ(CharaStatusTable[5].m_nFlagB, 0);
  EXPECT_EQ(SysStatusTable[1].m_nMin, -480);
  EXPECT_EQ(SysStatusTable[4].m_nMax, 99);
  for (const cStatusEntry& e : CharaStatusTable) EXPECT_EQ(e.m_nReserved, 0);
  for (const cStatusEntry& e : EmptyStatusTable) EXPECT_STREQ(e.m_strName, "");
  EXPECT_EQ(CharaStateTable[5].m_nDefault, 1);  // giant scale starts at "しない"
  // Index 9 is the last of the ten choices; the entry after it is already an end mark.
  EXPECT_STREQ(CharaStateTable[5].m_pChoices[9], "×100");
}

TEST(ShotParams, FormationAndTrajectoryDescriptors) {
  EXPECT_EQ(ShotFormationParams[2][0].m_nDefault, 30);
  EXPECT_EQ(ShotFormationParams[3][1].m_nMin, 1);
  EXPECT_EQ(ShotFormationParams[5][0].m_nDefault, 6);
  // Formation 4 has no named parameter, so the label is empty in every one of its slots.
  for (const cFxParam& p : ShotFormationParams[4]) EXPECT_STREQ(p.m_strLabel, "");
  for (int t : {4, 5, 6, 7}) {
    EXPECT_EQ(ShotTrajectoryParams[t][1].m_nMax, 999) << t;
    EXPECT_EQ(ShotTrajectoryParams[t][1].m_nDefault, 999) << t;
  }
  EXPECT_STREQ(ShotTrajectoryParams[5][2].m_strLabel, "対象勢力");
  // Trajectories 5 and 6 agree in their second parameter but not in the third, which only 5 names.
  EXPECT_STREQ(ShotTrajectoryParams[6][2].m_strLabel, "");
  EXPECT_EQ(ShotTrajectoryParams[8][2].m_nMax, 359);
}

TEST(SysCmdKinds, TableAndCharacterTwins) {
  // The kind number is the index into the table, so the empty entry 0 keeps kind 1 at index 1.
  EXPECT_STREQ(SysCmdKindTable[0].m_strName, "");
  EXPECT_STREQ(SysCmdKindTable[1].m_strName, "フローの変更");
  EXPECT_EQ(SysCmdKindTable[1].m_nParams, 2);
  EXPECT_STREQ(SysCmdKindTable[2].m_strName, "ステージクリア");
  EXPECT_EQ(SysCmdKindTable[2].m_nParams, 11);
  EXPECT_EQ(SysCmdKindTable[4].m_nParams, 21);
  EXPECT_STREQ(SysCmdKindTable[24].m_strName, "ループ");
  EXPECT_EQ(SysCmdKindToCharaKind(1), 0);
  EXPECT_EQ(SysCmdKindToCharaKind(2), 17);
  // The two numberings differ, so a system kind must be converted before it is used as a character
  // kind: 2 becomes 17 and 24 becomes 39. Kinds 0, 1 and 25 give 0.
  EXPECT_EQ(SysCmdKindToCharaKind(24), 39);
  EXPECT_EQ(SysCmdKindToCharaKind(25), 0);
  EXPECT_EQ(SysCmdKindToCharaKind(0), 0);
}

}  // namespace
