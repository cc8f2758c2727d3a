// Character definitions: stored layout, the conversions of older files (each
// on bytes of the version just below it), validation, inheritance, offsets
// and the roles play reads.
#include "database/chara_def.h"

#include <gtest/gtest.h>

#include "database/database.h"
#include "database/flow_load_hooks.h"
#include "database/palette.h"
#include "database/play_stage_view.h"
#include "def_bytes.h"

using namespace def_bytes;

namespace {

// Checks cCharaDef against files put together from named values: what each file version loads as,
// what Validate repairs, what is taken over from a palette entry, and what the getters give.
// LoadChara is the way in for the version tests; the others build a character in memory or splice
// their own bytes. Results depend on four globals, the common palette, the stage view, the flow
// load hooks and the database, so each test starts from their defaults, fills in just what it
// needs, and TearDown resets them again.
class CharaDefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_CommonPalette = cPalette();
    g_PlayStageView = cPlayStageView();
    g_FlowLoadHooks = cFlowLoadHooks();
    g_Database.SetDefault();
  }
  void TearDown() override { SetUp(); }
};

// Loads over a copy of before, so a member that the load leaves untouched keeps its earlier value
// and can be seen. The caller must pass as many flags as a file of that version holds: 34 for
// version 167, 37 for the later ones used here.
cCharaDef LoadChara(int version, const Values& values, const std::vector<int>& flags,
                    const cCharaDef& before = cCharaDef()) {
  cCharaDef chara = before;
  LoadFromBytes(chara, File(version, CharaBody(version, values, flags)));
  return chara;
}

TEST_F(CharaDefTest, DefaultSavesTheHandMadeLayout) {
  cCharaDef chara;
  EXPECT_EQ(chara.m_vInherit.size(), 37u);
  EXPECT_EQ(SaveToBytes(chara), File(988, CharaBody(988, kCharaDefaults, Zeros(37))));
}

TEST_F(CharaDefTest, LoadsEveryFieldAndSavesItBack) {
  // Index 4 below is the last of five sets; Validate turns an anime set out of range into 0, which
  // would spoil the round trip.
  g_Database.m_vAnimeSet.resize(5);
  const Values v = With(kCharaDefaults, {{"facing", 1},       {"extra", 2},       {"oxBase", -8},
                                         {"oyStep", 300},     {"graphic", 77},    {"frame", 4},
                                         {"animeSet", 4},     {"z", 7},           {"deathMode", 2},
                                         {"mark", 119},       {"player", 1},      {"faction", 7},
                                         {"charaId", 99},     {"flying", 3},      {"invDisplay", 6},
                                         {"sync", 1},         {"sightShape", 4},  {"maxHp", 999999},
                                         {"stopEase", -3},    {"hitRange", 3},    {"bodyImpact", -20},
                                         {"defence", 123456}, {"score", -5},      {"group", 600},
                                         {"actRule", 2}});
  const std::string bytes = File(988, BaseBody(kCharaLayout, 988, v, "勇者") + Int16(5) + Int16(6) +
                                          Int32(-1) + Flags(Zeros(37)) + Int32(0) + Int32(0));
  cCharaDef chara;
  LoadFromBytes(chara, bytes);
  EXPECT_EQ(chara.m_strName, "勇者");
  EXPECT_EQ(chara.m_sOffsetXBase, -8);
  EXPECT_EQ(chara.m_sAnimeSet, 4);
  EXPECT_EQ(chara.m_cInvDisplay, 6);
  // The negative values stored above must come back with their sign.
  EXPECT_EQ(chara.m_sStopEase, -3);
  EXPECT_EQ(chara.m_cBodyImpact, -20);
  EXPECT_EQ(chara.m_nDefence, 123456);
  EXPECT_EQ(chara.m_cActRule, 2);
  EXPECT_EQ(chara.m_nPlaceLink, -1);
  EXPECT_EQ(SaveToBytes(chara), bytes);
}

// Flags of a file of version 988 are kept as stored; each older version adds
// its groups in place, the new flag set.
TEST_F(CharaDefTest, InheritanceFlagsGainTheGroupsAddedSinceTheFile) {
  std::vector<int> stored;
  // Nearly all nonzero flags differ from each other and from 1, so a flag that moved, or was
  // reduced to 0 or 1, would show.
  for (int i = 0; i < 37; ++i) stored.push_back(i % 3 == 0 ? 0 : 100 + i);
  EXPECT_EQ(LoadChara(988, {}, stored).m_vInherit, cVector<uint8_t>(stored.begin(), stored.end()));

  std::vector<int> old34;  // a version-167 file knew 34 groups
  for (int i = 0; i < 34; ++i) old34.push_back(101 + i);
  // The three added groups stand as 1 at indexes 21, 25 and 29 of the finished list, and the 34
  // old flags keep their order around them.
  const cVector<uint8_t> expected = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113,
                                     114, 115, 116, 117, 118, 119, 120, 121, 1,   122, 123, 124, 1,
                                     125, 126, 127, 1,   128, 129, 130, 131, 132, 133, 134};
  EXPECT_EQ(LoadChara(167, {}, old34).m_vInherit, expected);

  // From 37 stored flags 1..37: each group added since the file goes in at its
  // place (the later ones after the earlier), the last flags dropping out.
  std::vector<int> full;
  for (int i = 0; i < 37; ++i) full.push_back(i + 1);
  struct Case {
    int version;
    // The order of the insertions matters. For version 200, the flag put in at 24 is pushed to 25
    // by the one then put in at 21, giving 1..21, 1, 22..24, 1, 25..35, with 36 and 37 dropped.
    // Inserting at 21 first would leave the second flag at 24.
    std::vector<int> inserts;
  } cases[] = {{200, {24, 21}}, {209, {21}}};
  for (const Case& c : cases) {
    cVector<uint8_t> want(full.begin(), full.end());
    for (int at : c.inserts) {
      want.insert(want.begin() + at, 1);
      want.pop_back();
    }
    EXPECT_EQ(LoadChara(c.version, {}, full).m_vInherit, want) << c.version;
  }
  // Version 210 already has all the groups, so nothing is inserted and no flag drops out.
  EXPECT_EQ(LoadChara(210, {}, full).m_vInherit, cVector<uint8_t>(full.begin(), full.end()));
}

TEST_F(CharaDefTest, ConversionsOfMembersOnFilesJustBelowEachVersion) {
  // These values are all nonzero, so a member that a load fails to set is told from one set to 0.
  cCharaDef before;  // what the members held before the load
  before.m_nDefence = 50;
  before.m_cAppearFxMode = 2;
  before.m_cDeathFxMode = 2;
  before.m_cHitRange = 3;
  before.m_cSyncScroll = 1;
  before.m_cInvDisplay = 5;

  // The 50 held before must not survive the load of a file from before the defence was stored.
  cCharaDef c167 = LoadChara(167, {}, Zeros(34), before);
  EXPECT_EQ(c167.m_nDefence, 0);

  cCharaDef c195 = LoadChara(195, {}, Zeros(37), before);
  EXPECT_EQ(c195.m_cAppearFxMode, 0);
  EXPECT_EQ(c195.m_cDeathFxMode, 0);
  EXPECT_EQ(c195.m_nDefence, 0);  // stored since 168

  cCharaDef c200 = LoadChara(200, {}, Zeros(37), before);
  EXPECT_EQ(c200.m_cHitRange, 0);

  // Up to version 205 the values 2 and 3 mean what 3 and 4 mean from 206 on, so they move up by
  // one. 0 and 1 stay, and 0xFF stays 0xFF instead of wrapping round to 0.
  struct HitCase {
    int stored, expected;
  } hits[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {0xFF, 0xFF}};
  for (const HitCase& h : hits) {
    EXPECT_EQ(LoadChara(205, {{"hitRange", h.stored}}, Zeros(37)).m_cHitRange, h.expected) << h.stored;
    EXPECT_EQ(LoadChara(206, {{"hitRange", h.stored}}, Zeros(37)).m_cHitRange, h.stored) << h.stored;
  }

  EXPECT_EQ(LoadChara(209, {}, Zeros(37), before).m_cSyncScroll, 0);

  // The same shift of sheet 3 as for blocks and items: 118 becomes 119, 119 stays at the limit,
  // and version 219 is left alone.
  EXPECT_EQ(LoadChara(218, {{"sheet", 3}, {"graphic", 118}}, Zeros(37)).m_sGraphic, 119);
  EXPECT_EQ(LoadChara(218, {{"sheet", 3}, {"graphic", 119}}, Zeros(37)).m_sGraphic, 119);
  EXPECT_EQ(LoadChara(219, {{"sheet", 3}, {"graphic", 118}}, Zeros(37)).m_sGraphic, 118);

  // For a file below 285 the member becomes 1, neither the 5 held before nor 0.
  EXPECT_EQ(LoadChara(284, {}, Zeros(37), before).m_cInvDisplay, 1);
  EXPECT_EQ(LoadChara(285, {}, Zeros(37), before).m_cInvDisplay, 0);  // stored
}

TEST_F(CharaDefTest, ValidateBringsIndexesIntoRange) {
  // The members set below mostly sit just past the end: graphic 4 of four bitmaps, anime set 3 of
  // three, effect 2 of two. m_sDeathFx tries a negative index, and m_sEffect holds the last valid
  // one, which must stay.
  g_Database.m_vAnimeSet.resize(3);
  g_Database.m_vBmpCharaExc.resize(4);
  g_Database.m_vCharaEffect.resize(2);
  g_Database.m_vEffect.resize(2);

  cCharaDef c;
  c.m_cSheet = SHEET_SPECIAL;
  c.m_sGraphic = 4;
  c.m_sAnimeSet = 3;
  c.m_sAppearFx = 2;
  c.m_sDeathFx = -1;
  c.m_sEffect = 1;
  // 0xF0 is -16 as a signed byte, and Validate raises it to 1.
  c.m_cScale = 0xF0;  // negative as a signed byte
  c.Validate();
  EXPECT_EQ(c.m_sGraphic, 1);  // a special bitmap out of range becomes 1, not 0
  EXPECT_EQ(c.m_sAnimeSet, 0);
  EXPECT_EQ(c.m_sAppearFx, 0);
  EXPECT_EQ(c.m_sDeathFx, 0);
  EXPECT_EQ(c.m_sEffect, 1);
  EXPECT_EQ(c.m_cScale, 1);

  c.m_cSheet = SHEET_CHARA;
  c.m_sGraphic = 500;  // only special bitmaps are checked
  // These two members are kept while the character is not a CHARA_PLAYER; once it is, Validate
  // sets both to 0.
  c.m_cExtraSummons = 3;
  c.m_cBlockChara = 1;
  c.Validate();
  EXPECT_EQ(c.m_sGraphic, 500);
  EXPECT_EQ(c.m_cExtraSummons, 3);
  c.m_cController = CHARA_PLAYER;
  c.Validate();
  EXPECT_EQ(c.m_cExtraSummons, 0);
  EXPECT_EQ(c.m_cBlockChara, 0);
}

TEST_F(CharaDefTest, EmptyFlowsAreDroppedOnLoadAndSave) {
  cCharaDef c;
  c.m_vFlow.resize(4);
  c.m_vFlow[1].m_cTrigger = 5;  // otherwise empty: stays
  c.m_vFlow[3].m_cId = 2;
  // Saving drops the empty flows from the character itself. Flows 0 and 2 go, and the rest close
  // up in order, so the flow that was at 3 is now at 1: an index into m_vFlow does not hold across
  // a save.
  SaveToBytes(c);
  ASSERT_EQ(c.m_vFlow.size(), 2u);
  EXPECT_EQ(c.m_vFlow[0].m_cTrigger, 5);
  EXPECT_EQ(c.m_vFlow[1].m_cId, 2);

  // A file holding the same four flows (the flow bodies written by the flow code).
  struct FlowList {
    cFlowVector v;
    // Writes the list as it is, without the character's own clearing out, so the file really holds
    // four flows and the load has to drop the two empty ones.
    void Save(cDataFile& file) { SaveFlowVector(file, v); }
  } flows;
  flows.v.resize(4);
  flows.v[1].m_cTrigger = 5;
  flows.v[3].m_cId = 2;
  // Cuts off the four bytes that come ahead of the list; the rest is spliced into a character
  // body, for which File supplies the header.
  const std::string flowBytes = SaveToBytes(flows).substr(4);
  cCharaDef loaded;
  LoadFromBytes(loaded, File(988, BaseBody(kCharaLayout, 988, kCharaDefaults) + Int16(0) + Int16(0) + Int32(0) +
                                      Flags(Zeros(37)) + Int32(0) + flowBytes));
  ASSERT_EQ(loaded.m_vFlow.size(), 2u);
  EXPECT_EQ(loaded.m_vFlow[0].m_cTrigger, 5);
  EXPECT_EQ(loaded.m_vFlow[1].m_cId, 2);
}

int EditorStarted() { return 1; }

TEST_F(CharaDefTest, TestPlayFlowsStayOnlyForTestPlay) {
  cCharaDef c;
  c.m_vFlow.resize(2);
  c.m_vFlow[0].m_cTrigger = 1;
  c.m_vFlow[1].m_cTrigger = 2;
  c.m_vFlow[1].m_cTestPlayOnly = 1;
  // Both flows are written here: the two loads below read the same bytes and differ in what they
  // keep, so the choice is made on load, not on save.
  const std::string bytes = SaveToBytes(c);

  // SetUp left the hook at its default, so this load counts as ordinary play and drops the flow
  // marked for test play.
  cCharaDef played;
  LoadFromBytes(played, bytes);
  ASSERT_EQ(played.m_vFlow.size(), 1u);
  EXPECT_EQ(played.m_vFlow[0].m_cTrigger, 1);

  g_FlowLoadHooks.EditorStart = EditorStarted;
  cCharaDef tested;
  LoadFromBytes(tested, bytes);
  EXPECT_EQ(tested.m_vFlow.size(), 2u);
}

TEST_F(CharaDefTest, InheritanceFromThePalettes) {
  // Three entries make index 2 the last valid one. Its name, HP and faction differ from a new
  // character's, so what was taken over can be told from what was the character's own.
  g_CommonPalette.m_vChara.resize(3);
  cCharaDef& source = g_CommonPalette.m_vChara[2];
  source.m_strName = "元";
  source.m_nMaxHp = 77;
  source.m_cFaction = 5;

  // An unusable source clears the kind only; Validate then leaves the index.
  struct Case {
    int kind, index;
    bool inherits;
    // Kind 1 with index 3 or -1 finds no entry, so the kind becomes 0. Index 0 keeps its kind;
    // entry 0 is an untouched character, so its values look like a new character's either way.
    int kindAfter;
  } cases[] = {
      {1, 2, true, 1},  {1, 0, false, 1},  {0, 2, false, 0}, {1, 3, false, 0},
      {1, -1, false, 0}, {2, 2, false, 0},  // no stage attached
      {5, 2, false, 5},                     // other kinds: itself
  };
  for (const Case& c : cases) {
    cCharaDef chara;
    chara.m_cSrcKind = static_cast<uint8_t>(c.kind);
    chara.m_sSrcIndex = static_cast<int16_t>(c.index);
    chara.m_vInherit.assign(37, 1);
    // Each flag stands for one group of members, 1 meaning "take it from the source". With group 2
    // at 0 the faction stays at its own 1 while the name and HP come over.
    chara.m_vInherit[2] = 0;  // faction stays its own
    chara.ApplyInheritance();
    EXPECT_EQ(chara.m_strName, c.inherits ? "元" : "") << c.kind << " " << c.index;
    EXPECT_EQ(chara.m_nMaxHp, c.inherits ? 77 : 10) << c.kind << " " << c.index;
    EXPECT_EQ(chara.m_cFaction, 1) << c.kind << " " << c.index;
    EXPECT_EQ(chara.m_cSrcKind, c.kindAfter) << c.kind << " " << c.index;
    EXPECT_EQ(chara.m_sSrcIndex, c.index) << c.kind << " " << c.index;
  }

  // Validate alone clears both kind and index of a reference out of range.
  struct Link {
    int kind, index;
    // Only kinds 1 and 2 are looked up: 3 is past the three common entries, and kind 2 has no
    // stage palette here. Kinds 0 and 5 keep an index that no palette holds.
    bool kept;
  } links[] = {{1, 2, true}, {1, 3, false}, {1, -1, false}, {2, 1, false}, {0, 4, true}, {5, 9, true}};
  for (const Link& l : links) {
    cCharaDef chara;
    chara.m_cSrcKind = static_cast<uint8_t>(l.kind);
    chara.m_sSrcIndex = static_cast<int16_t>(l.index);
    chara.Validate();
    EXPECT_EQ(chara.m_cSrcKind, l.kept ? l.kind : 0) << l.kind << " " << l.index;
    EXPECT_EQ(chara.m_sSrcIndex, l.kept ? l.index : 0) << l.kind << " " << l.index;
  }

  // Kind 2 reads through the view's pointer to this local vector, which must outlive the call to
  // ApplyInheritance.
  cVector<cCharaDef> stageCharas(2);
  stageCharas[1].m_nMaxSp = 33;
  g_PlayStageView.m_pCharaPalette = &stageCharas;
  cCharaDef fromStage;
  fromStage.m_cSrcKind = 2;
  fromStage.m_sSrcIndex = 1;
  // Group 24 alone is switched on, and it brings over the maximum SP.
  fromStage.m_vInherit[24] = 1;
  fromStage.ApplyInheritance();
  EXPECT_EQ(fromStage.m_nMaxSp, 33);
}

TEST_F(CharaDefTest, InheritingFlowsFromASourceWithoutAnyLeavesOneDefaultFlow) {
  g_CommonPalette.m_vChara.resize(2);
  cCharaDef chara;
  chara.m_vFlow.resize(3);
  chara.m_vFlow[0].m_cTrigger = 4;
  chara.m_cSrcKind = 1;
  chara.m_sSrcIndex = 1;
  // Group 36 is the flow list. It is replaced as a whole: the three own flows go, even though the
  // source has none to give.
  chara.m_vInherit[36] = 1;
  chara.ApplyInheritance();
  ASSERT_EQ(chara.m_vFlow.size(), 1u);
  EXPECT_EQ(chara.m_vFlow[0].m_cTrigger, 0);
  // A key leeway of 3 tells a properly built flow from one merely filled with zeros.
  EXPECT_EQ(chara.m_vFlow[0].m_cKeyLeeway, 3);  // the default flow

  g_CommonPalette.m_vChara[1].m_vFlow.resize(2);
  g_CommonPalette.m_vChara[1].m_vFlow[1].m_cId = 9;
  // The kind and index outlive the first call, so a second one reads the source again and replaces
  // the single flow with its two.
  chara.ApplyInheritance();
  ASSERT_EQ(chara.m_vFlow.size(), 2u);
  EXPECT_EQ(chara.m_vFlow[1].m_cId, 9);
}

TEST_F(CharaDefTest, SummonOffsets) {
  cCharaDef c;
  c.m_sOffsetXBase = 8;
  c.m_sOffsetXStep = 16;
  c.m_sOffsetYBase = -4;
  c.m_sOffsetYStep = 30000;
  c.m_cMirrorX = 1;
  // The offset is base + step * n, so 8 + 16 * 3 = 56. Its sign turns only when the second
  // argument is 1 and the character's own mirror flag for that axis is set; either one alone
  // leaves it as it is.
  EXPECT_EQ(c.CalcOffsetX(3, 1), -56.0);
  EXPECT_EQ(c.CalcOffsetX(3, 0), 56.0);
  EXPECT_EQ(c.CalcOffsetY(3, 1), 89996.0);  // no 16-bit wrap; mirror y clear
  c.m_cMirrorY = 1;
  // With n = 0 only the base is left, and mirroring turns -4 into 4.
  EXPECT_EQ(c.CalcOffsetY(0, 1), 4.0);
  c.m_cMirrorX = 0;
  EXPECT_EQ(c.CalcOffsetX(3, 1), 56.0);
}

TEST_F(CharaDefTest, RolesThatPlayReads) {
  cCharaDef c;
  EXPECT_FALSE(c.IsHeroCandidate());  // an ordinary character, no palette entry
  c.m_cController = CHARA_PLAYER;
  EXPECT_FALSE(c.IsHeroCandidate());  // an empty placement
  // The palette index alone makes the difference: a player character with index 0 is an empty
  // placement, and one with index 3 is a candidate whose marker is that same index.
  c.m_sSrcIndex = 3;
  EXPECT_TRUE(c.IsHeroCandidate());
  EXPECT_EQ(c.HeroMarker(), 3);
  c.m_cController = CHARA_COMPUTER;
  EXPECT_FALSE(c.IsHeroCandidate());

  // Faction 6 beside m_cPlayer 1 separates the getters that give the faction, PassGroup and
  // OwnFaction, from Side, CharaKind and KindB, which must give 1.
  c.m_cFaction = 6;
  c.m_cPlayer = 1;
  c.m_sFrame = 12;
  c.m_cSightShape = 4;
  c.m_cSightRange = 40;
  c.m_cActArea = 3;
  c.m_cActRule = 1;
  EXPECT_EQ(c.Side(), 1);
  EXPECT_EQ(c.CharaKind(), 1);
  EXPECT_EQ(c.KindB(), 1);
  EXPECT_EQ(c.PassGroup(), 6);
  EXPECT_EQ(c.OwnFaction(), 6);
  EXPECT_EQ(c.BaseRow(), 12);
  EXPECT_EQ(c.LightMode(), 4);
  EXPECT_EQ(c.ViewRange(), 40);
  EXPECT_EQ(c.ActivationMode(), 3);
  EXPECT_TRUE(c.StayActive());
  // Rule 2 is nonzero as well, so StayActive must look for the particular value and not just for
  // any rule being set.
  c.m_cActRule = 2;
  EXPECT_FALSE(c.StayActive());
}

}  // namespace
