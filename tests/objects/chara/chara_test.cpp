// Run-time characters: reset, animation sets, scale keeping, hit boxes, loop
// expansion, links, searches and animation runs.
#include <algorithm>
#include <utility>
#include <vector>

#include "database/database.h"
#include "foundation/fatal.h"
#include "objects/flow/compare.h"
#include "objects/flow/loop_expand.h"
#include "project/stage_globals.h"
#include "objects_fixture.h"
#include "platform/video/message_box.h"

using namespace objects_test;

namespace {

// RecordBox appends here, so the size is the number of boxes shown since the last FatalScope
// began. FatalScope empties it on entry and not on exit, so the texts can still be read after the
// scope has closed.
std::vector<std::string> g_boxes;
// Answers IDOK at once, so a fatal report runs on without a window waiting for a click. A null
// text is stored as an empty string, because building a std::string from a null pointer is
// undefined.
int RecordBox(const char* text, const char*, int) {
  g_boxes.push_back(text ? text : "");
  return plat::IDOK;
}

// A fatal path taken inside a test: its boxes are recorded and the quit flag
// is cleared afterwards.
class FatalScope {
 public:
  FatalScope() {
    g_boxes.clear();
    plat::SetMessageBoxBackend(RecordBox);
  }
  // The message box backend, bQuit and the pending close request all outlive a single test. Left
  // as they are, they would carry one test's fatal path into the next. The value taken from the
  // close request is dropped on purpose: only taking it matters here.
  ~FatalScope() {
    plat::SetMessageBoxBackend(nullptr);
    bQuit = 0;
    TakePendingCloseRequest();
  }
};

// The time doubles as a label: Times reads it back, so a test can tell which command ended up at
// which place in a list.
cFlowCmd Cmd(int time) {
  cFlowCmd c;
  c.m_cKind = 1;
  c.m_sTime = static_cast<int16_t>(time);
  return c;
}

// The two forms differ in kind as well as in the system flag: 39 for a plain loop, 24 for a system
// loop. The parameters are the count first, then the length.
cFlowCmd Loop(int count, int length, bool system = false) {
  cFlowCmd c;
  c.m_cSystem = system ? 1 : 0;
  c.m_cKind = system ? 24 : 39;
  c.m_vParam = {count, length};
  return c;
}

// A command of another kind comes out as its negated kind. A loop command left in the list would
// therefore show as -39 or -24 and could not be mistaken for a time.
std::vector<int> Times(const cVector<cFlowCmd>& cmds) {
  std::vector<int> out;
  for (const cFlowCmd& c : cmds) out.push_back(c.m_cKind == 1 ? c.m_sTime : -c.m_cKind);
  return out;
}

}  // namespace

// The count is the total number of passes, not the number of extra ones: count 3 over {1, 2} gives
// six commands. Counts 0 and 1 both leave a single pass. The length says how many commands after
// the loop command belong to its body. In each row the loop command itself is gone from the
// result.
TEST(Loops, ExpansionByCase) {
  struct Row {
    const char* name;
    std::vector<cFlowCmd> in;
    std::vector<int> out;
  } rows[] = {
      {"count 3 length 2", {Loop(3, 2), Cmd(1), Cmd(2)}, {1, 2, 1, 2, 1, 2}},
      {"length cut to what follows", {Loop(3, 5), Cmd(1), Cmd(2)}, {1, 2, 1, 2, 1, 2}},
      {"count 1", {Loop(1, 2), Cmd(1), Cmd(2)}, {1, 2}},
      {"count 0", {Loop(0, 2), Cmd(1), Cmd(2)}, {1, 2}},
      {"length 0", {Loop(4, 0), Cmd(1)}, {1}},
      {"negative length", {Loop(4, -2), Cmd(1)}, {1}},
      {"inside a list", {Cmd(7), Loop(2, 1), Cmd(1), Cmd(2)}, {7, 1, 1, 2}},
      {"nested, outer first", {Loop(2, 3), Loop(2, 1), Cmd(1), Cmd(2)}, {1, 1, 2, 1, 1, 2}},
      {"system loop", {Loop(3, 1, true), Cmd(5)}, {5, 5, 5}},
      {"no parameters", {cFlowCmd(Loop(0, 0)), Cmd(1)}, {1}},
  };
  // Loop fills in two parameters, so the row without any has to be emptied afterwards. The index 9
  // is that row's position in the table and must move with it when rows are added before it.
  rows[9].in[0].m_vParam.clear();
  for (Row& r : rows) {
    cVector<cFlowCmd> cmds;
    for (const cFlowCmd& c : r.in) cmds.push_back(c);
    // Works on the list in place. In the nested row the outer loop (2, 3) has the inner loop
    // command, 1 and 2 as its body. Doubling that gives two inner loops, and each of these turns
    // its 1 into 1, 1. The result is 1, 1, 2, 1, 1, 2.
    ExpandLoops(cmds);
    EXPECT_EQ(Times(cmds), r.out) << r.name;
  }
}

TEST(Loops, AListThatWouldGrowTooLargeQuitsInsteadOfExhaustingMemory) {
  FatalScope fatal;
  cVector<cFlowCmd> cmds;
  // One million passes over two commands would make 2,000,000 entries. The refusal still removes
  // the loop command and keeps one pass of the body, so the caller is left with a usable list {1,
  // 2} besides the quit flag and one message box.
  cmds.push_back(Loop(1000000, 2));
  cmds.push_back(Cmd(1));
  cmds.push_back(Cmd(2));
  ExpandLoops(cmds);
  EXPECT_EQ(Times(cmds), (std::vector<int>{1, 2}));
  EXPECT_EQ(bQuit, 1);
  ASSERT_EQ(g_boxes.size(), 1u);
}

TEST(Chara, ResetFromADefinition) {
  testkit::cTestWorld world(FloorPlan(2));
  cCharaDef def = Walker();
  def.m_nMaxHp = 25;
  def.m_nMaxSp = 7;
  def.m_cSightRange = 6;
  def.m_sStopEase = 40;
  def.m_cSyncScroll = 1;
  cChara c;
  // These four fields get values that differ from the expected ones, so the checks show that the
  // reset writes them. The variables even start with the wrong length: 3 entries must become 9
  // zeros.
  c.m_vVars.assign(3, 5);
  c.m_bDead = 1;
  c.m_nLastBlockSide = 1;
  c.m_bAirborne = 0;
  c.ResetFromDef(&def, 1, 2, 3, 4, 12, nullptr);
  EXPECT_EQ(c.m_nPlaceParam, 12);
  EXPECT_EQ(c.m_nPlace[3], 4);
  EXPECT_EQ(c.m_vTargets, (cVector<cChara*>(4, nullptr)));
  EXPECT_EQ(c.m_vVars, (cVector<int32_t>(9, 0)));
  EXPECT_EQ(c.m_nHp, 25);
  EXPECT_EQ(c.m_nSp, 7);
  EXPECT_EQ(c.m_bDead, 0);
  EXPECT_EQ(c.m_nLastBlockSide, -1);
  EXPECT_EQ(c.m_bAirborne, 1);
  // A sight range of 6 becomes 96 pixels, 16 for each unit.
  EXPECT_EQ(c.m_nViewPx, 96);
  EXPECT_EQ(c.m_bSyncScroll, 1);
  EXPECT_DOUBLE_EQ(c.m_dDecel, 40 * 0.01 / 4);
  EXPECT_EQ(c.m_nEffect, 0);  // no effect player: no appearance effect starts
  EXPECT_EQ(c.m_vGroupBusy.Count(), 27);
}

TEST(Chara, AnimationSetsBecomeLoopingSequences) {
  // The database is global, so its sets are put back at the end. The checks in between are
  // EXPECTs, which do not leave the test, so the restore is reached. The new set is addressed as
  // index 1 below, which relies on exactly one set being there before the push.
  const cVector<cAnimeSet> saved = g_Database.m_vAnimeSet;
  cAnimeSet set;
  // Animation 0 is left without frames; animation 1 gets two, image 3 for 2 tenths and image 4 for
  // 1 tenth of a second.
  set.m_vAnime.resize(2);
  set.m_vAnime[1].m_vFrame.resize(2);
  set.m_vAnime[1].m_vFrame[0].m_nImage = 3;
  set.m_vAnime[1].m_vFrame[0].m_nTime = 2;
  set.m_vAnime[1].m_vFrame[1].m_nImage = 4;
  set.m_vAnime[1].m_vFrame[1].m_nTime = 1;
  g_Database.m_vAnimeSet.push_back(set);
  cChara c;
  c.SetAnimeSet(1, 1);
  EXPECT_EQ(c.m_Anime.GetPatternCount(), 4);  // the two basic ones the set lacks are the defaults
  c.m_Anime.SetPattern(1, 1);
  EXPECT_EQ(c.m_Anime.GetFrame(), 3);
  for (int i = 0; i < 12; ++i) c.m_Anime.Step();  // 2 tenths = 12 frames
  EXPECT_EQ(c.m_Anime.GetFrame(), 4);
  // 1 tenth is 6 steps, so the whole sequence takes 18 steps before image 3 comes round again.
  for (int i = 0; i < 6; ++i) c.m_Anime.Step();
  EXPECT_EQ(c.m_Anime.GetFrame(), 3);  // loops
  // The same set again without force keeps the player as it is.
  c.m_Anime.Step();
  c.SetAnimeSet(1, 0);
  EXPECT_EQ(c.m_Anime.GetPatternIndex(), 1);
  {
    FatalScope fatal;
    c.SetAnimeSet(9, 0);  // out of range: set 0 after the report
    EXPECT_EQ(bQuit, 1);
    EXPECT_EQ(c.m_Anime.GetPatternCount(), g_Database.m_vAnimeSet[0].m_vAnime.Count());
  }
  g_Database.m_vAnimeSet = saved;
}

TEST(Chara, KeepBottomOnScaleByTheSwitches) {
  testkit::cTestWorld world(FloorPlan());
  // The body starts 2 pixels below the top of a 32 pixel cell and is 24 high. Going from scale 1
  // to 2 moves the cell's bottom (32 - 2) x 1 = 30 pixels further from the body's top, and the
  // body's own bottom 24 x 1 = 24. The top has to rise by that amount for the chosen bottom to
  // stay where it was.
  struct Row {
    int compat831, compat261, keep;
    double drop;
  } rows[] = {
      {0, 0, 1, 30}, {0, 0, 0, 24},  // cell bottom or body bottom by the flag
      {1, 0, 0, 30}, {1, 0, 1, 30},  // the old switch: the cell form
      {1, 1, 1, 24}, {1, 1, 0, 24},  // and with the second one the body form
  };
  for (const Row& r : rows) {
    ScopedSwitch a(g_SystemData.Compat831, r.compat831);
    ScopedSwitch b(g_SystemData.Compat261, r.compat261);
    cChara c;
    c.Setup(1, 1, 0, 1, 0, nullptr, 0, 4, 2, 24, 24, 32, 32, 0, 0, 0);
    c.m_rcPos.m_dTop = 500;
    c.KeepBottomOnScale(2, 1, r.keep);
    EXPECT_DOUBLE_EQ(c.m_rcPos.m_dTop, 500 - r.drop) << r.compat831 << r.compat261 << r.keep;
    // Equal scales give a difference of 0, so the top stays where the first call put it.
    c.KeepBottomOnScale(3, 3, r.keep);
    EXPECT_DOUBLE_EQ(c.m_rcPos.m_dTop, 500 - r.drop);
  }
}

TEST(Chara, HitBoxACentredOrStandingInTheCell) {
  cChara c;
  c.Setup(1, 1, 0, 1, 0, nullptr, 0, 4, 6, 24, 26, 32, 32, 0, 0, 0);
  // Offsets count from the body box, which lies at (4, 6) in the 32 pixel cell. Across, (32 - 20)
  // / 2 - 4 = 2. Standing on the cell's bottom, 32 - 10 - 6 = 16.
  c.SetHitBoxA(1, 20, 10);
  EXPECT_EQ(c.m_HitA.m_nOffX, 2);
  EXPECT_EQ(c.m_HitA.m_nOffY, 16);
  EXPECT_EQ(c.m_HitA.m_nBaseOffY, 16);
  EXPECT_EQ(c.m_HitA.m_nW, 20);
  // Centred in the cell, not in the body: (32 - 10) / 2 - 6 = 5. Centring in the 26 pixel body
  // would give 8.
  c.SetHitBoxA(0, 20, 10);
  EXPECT_EQ(c.m_HitA.m_nOffY, 5);
}

namespace {

// Stands in for a shot and only notes which kinds it was told to drop, in order. It does not touch
// the character's shot links, so emptying that list is left to UnlinkAll.
class Holder : public iCharaLinkHolder {
 public:
  std::vector<int> dropped;
  void DropCharaLink(int kind) override { dropped.push_back(kind); }
};

}  // namespace

// A link is kept at both ends: the holder's target slot or parent pointer, and an entry {holder,
// slot} in the list of the character pointed at. Registering twice must not double the entry, and
// unlinking has to clear both ends, or one side would keep a pointer to a character that may be
// gone.
TEST(Links, RegisterOnceAndUnlinkBothWays) {
  testkit::cTestWorld world(FloorPlan());
  cHero& hero = AddCellHero(world, builder::HeroDef(), 0, 0);
  cChara parent, child;
  child.RegisterLinks(&parent);
  child.RegisterLinks(&parent);
  EXPECT_EQ(child.m_vTargets[0], &hero);
  EXPECT_EQ(hero.m_vLinks.Count(), 1);
  EXPECT_TRUE(cChara::IsLinked(hero.m_vLinks, {&child, 0}));
  EXPECT_EQ(parent.m_vLinks.Count(), 1);
  EXPECT_TRUE(cChara::IsLinked(parent.m_vLinks, {&child, kChildSlot}));

  // The parent also holds the child as its target 2.
  parent.m_vTargets[1] = &child;
  // This entry is the other half of the target set above, with the same slot index 1. UnlinkAll
  // works on the child, so this entry is its way back to the parent's slot.
  child.m_vLinks.push_back({&parent, 1});
  Holder shot;
  // The same holder is entered twice with different kinds, and it must be told once for each.
  child.m_vShotLinks.push_back({&shot, 0});
  child.m_vShotLinks.push_back({&shot, 4});
  child.UnlinkAll();
  EXPECT_EQ(parent.m_vTargets[1], nullptr);
  EXPECT_TRUE(parent.m_vLinks.empty());
  EXPECT_EQ(child.m_pParent, nullptr);
  EXPECT_TRUE(hero.m_vLinks.empty());
  EXPECT_EQ(child.m_vTargets[0], nullptr);
  EXPECT_EQ(shot.dropped, (std::vector<int>{0, 4}));
  EXPECT_TRUE(child.m_vShotLinks.empty());
}

TEST(Links, DestroyingACharacterLeavesNoPointerToIt) {
  cChara parent;
  {
    // The inner block ends the child's life while the parent is still there to be inspected.
    // Nothing calls UnlinkAll here, so the destructor has to do the unlinking.
    cChara child;
    child.RegisterLinks(&parent);
    parent.m_vTargets[2] = &child;
    child.m_vLinks.push_back({&parent, 2});
  }
  EXPECT_TRUE(parent.m_vLinks.empty());
  EXPECT_EQ(parent.m_vTargets[2], nullptr);
}

// Characters going together let go of their links as they would one by one:
// the others' link lists lose exactly their entries, in the same order, and
// no target or parent points at them.
TEST(Links, ManyGoingTogetherUnlinkAsOneByOne) {
  constexpr int kN = 8;
  // Run on both arrays, this makes two webs of the same shape. One is then taken apart singly and
  // the other in one go. The two target formulas never point a character at itself, nor slots 1
  // and 3 at the same one.
  auto web = [](cChara (&c)[kN]) {
    for (int i = 0; i < kN; ++i) {
      c[i].RegisterLinks(i >= 2 ? &c[i % 2] : nullptr);  // 0 and 1 are parents
      if (i != 0) c[i].SetTarget(0, &c[0], 1);         // 0 is everyone's target
      c[i].SetTarget(1, &c[(i + 3) % kN], 1);
      c[i].SetTarget(3, &c[(i * 5 + 1) % kN], 1);
    }
  };
  const int gone[] = {5, 1, 3, 2};  // 1 is the parent of 3 and 5
  cChara one[kN], all[kN];
  web(one);
  web(all);
  for (int g : gone) one[g].UnlinkAll();
  std::vector<cChara*> together;
  for (int g : gone) together.push_back(&all[g]);
  // The batch is handed over in address order, here 1, 2, 3, 5, while the single calls ran 5, 1,
  // 3, 2. The outcome has to be the same for both orders.
  std::sort(together.begin(), together.end());
  UnlinkCharas(together);
  // The webs live at different addresses, so pointers are turned into indexes within their own
  // array before comparing, with -1 for null. The pointer must belong to the array passed with it,
  // or the subtraction is undefined.
  auto at = [](cChara (&c)[kN], const cChara* p) { return p ? static_cast<int>(p - c) : -1; };
  for (int i = 0; i < kN; ++i) {
    SCOPED_TRACE(i);
    std::vector<std::pair<int, int>> wantLinks, gotLinks;
    for (const cCharaLink& l : one[i].m_vLinks) wantLinks.emplace_back(at(one, l.m_pChara), l.m_nSlot);
    for (const cCharaLink& l : all[i].m_vLinks) gotLinks.emplace_back(at(all, l.m_pChara), l.m_nSlot);
    EXPECT_EQ(gotLinks, wantLinks);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(at(all, all[i].m_vTargets.At(j)), at(one, one[i].m_vTargets.At(j)));
    EXPECT_EQ(at(all, all[i].m_pParent), at(one, one[i].m_pParent));
  }
  // 0 keeps its survivors' links, as they were made.
  std::vector<std::pair<int, int>> kept;
  // Characters 4 and 6 have 0 both as parent and as target 0, so each leaves two entries. 7 is a
  // child of 1 and leaves only its target entry. The entries of 1, 2, 3 and 5 are gone, including
  // slot 1 of 5 and slot 3 of 3, which pointed at 0 as well.
  for (const cCharaLink& l : all[0].m_vLinks) kept.emplace_back(at(all, l.m_pChara), l.m_nSlot);
  EXPECT_EQ(kept, (std::vector<std::pair<int, int>>{{4, kChildSlot}, {4, 0}, {6, kChildSlot}, {6, 0}, {7, 0}}));
}

TEST(Links, FindCharaByIdPrefersTheHeroes) {
  testkit::cTestWorld world(FloorPlan());
  cHero& hero = AddCellHero(world, builder::HeroDef(), 0, 0);
  cNpc& a = AddAwake(world, Walker(), 3, 0);
  cNpc& b = AddAwake(world, Walker(), 4, 0);
  cHero& second = AddCellHero(world, builder::HeroDef(), 1, 0);
  ASSERT_EQ(g_Heroes.Count(), 2);
  EXPECT_EQ(FindCharaById(hero.m_nId), &hero);
  EXPECT_EQ(FindCharaById(second.m_nId), &second);
  // A hero goes before a character of the same id, whichever hero it is.
  second.m_nId = a.m_nId;
  EXPECT_EQ(FindCharaById(a.m_nId), &second);
  // Takes the hero out of the way again, so that the next lookups reach the ordinary characters.
  second.m_nId = 999;
  EXPECT_EQ(FindCharaById(b.m_nId), &b);
  // Two ordinary characters now share an id, and the one added first is found.
  b.m_nId = a.m_nId;
  EXPECT_EQ(FindCharaById(a.m_nId), &a);
  EXPECT_EQ(FindCharaById(1000), nullptr);
}

namespace {

// Four characters for the searches, with screen cells at the given centres.
struct SearchSet {
  cChara c[4];
  cCharaPtrList list;
  // Ids run from 10 to 13 and the definition ids alternate 0, 1, 0, 1. The list holds pointers
  // into this object's own array, so a copied set would still search the original's characters.
  SearchSet() {
    for (int i = 0; i < 4; ++i) {
      c[i].m_nId = 10 + i;
      c[i].m_Def.m_cCharaId = static_cast<uint8_t>(i % 2);
      c[i].m_nGfxW = c[i].m_nGfxH = 32;
      c[i].m_bActive = c[i].m_bOnScreen = 1;
      c[i].m_nPassGroup = 1;
      list.push_back(&c[i]);
    }
  }
  // The searches measure from the middle of the screen cell, so the corner lies half of 32 pixels
  // up and to the left of the wanted centre.
  void At(int i, int cx, int cy) {
    c[i].m_rcScreen.m_nLeft = cx - 16;
    c[i].m_rcScreen.m_nTop = cy - 16;
  }
};

}  // namespace

TEST(Search, FilterTerms) {
  SearchSet s;
  struct Row {
    const char* name;
    cCharaFilter filter;
    int first;  // index of the first match, -1 none
  };
  cCharaFilter id1;
  id1.m_nDefId = 1;
  cCharaFilter skip10;
  skip10.m_bExcludeId = true;
  skip10.m_nExcludeId = 10;
  cCharaFilter inv1;
  inv1.m_bSkipInvincible1 = true;
  cCharaFilter inv2;
  inv2.m_bSkipInvincible2 = true;
  cCharaFilter blocks;
  blocks.m_bSkipBlockCharas = true;
  cCharaFilter var;
  var.m_bTestVar = true;
  var.m_nVar = 4;
  var.m_nOp = CMP_MULTIPLE;
  var.m_nValue = 3;
  // Index 9 is one past the last of the nine variables. Such a filter matches nobody instead of
  // reading beyond the list.
  cCharaFilter badVar = var;
  badVar.m_nVar = 9;
  s.c[0].m_Def.m_cInvincible = 1;
  s.c[1].m_Def.m_cInvincible = 2;
  s.c[0].m_Def.m_cBlockChara = 1;
  // Of 4, -7 and -9 only the last is a multiple of 3, so the sign must not disturb the test.
  s.c[0].m_vVars[4] = 4;
  s.c[1].m_vVars[4] = -7;
  s.c[2].m_vVars[4] = -9;
  const Row rows[] = {{"any", cCharaFilter{}, 0}, {"identity 1", id1, 1}, {"not id 10", skip10, 1},
                      {"not invincible 1", inv1, 1}, {"not invincible 2", inv2, 0}, {"no block characters", blocks, 1},
                      {"variable a multiple of 3", var, 2}, {"variable out of range", badVar, -1}};
  for (const Row& r : rows) {
    cChara* found = FindFirstChara(s.list, r.filter);
    EXPECT_EQ(found, r.first < 0 ? nullptr : &s.c[r.first]) << r.name;
  }
  // Even a filter without terms passes over the dead.
  s.c[0].m_bDead = 1;
  EXPECT_EQ(FindFirstChara(s.list, cCharaFilter{}), &s.c[1]);
}

TEST(Search, ChildrenFromTheNewestLink) {
  SearchSet s;
  cChara owner;
  // Entries are {character, slot}, oldest first, and the search goes from the back. Character 3 is
  // the newest in slot 4 but is in pass group 2, so a search for group 1 ends at character 2
  // unless the fourth argument lifts the group test.
  owner.m_vLinks = {{&s.c[0], 4}, {&s.c[1], 0}, {&s.c[2], 4}, {&s.c[3], 4}};
  s.c[3].m_nPassGroup = 2;
  EXPECT_EQ(FindChildChara(owner.m_vLinks, 4, 1, false, cCharaFilter{}), &s.c[2]);
  EXPECT_EQ(FindChildChara(owner.m_vLinks, 4, 1, true, cCharaFilter{}), &s.c[3]);
  EXPECT_EQ(FindChildChara(owner.m_vLinks, 0, 1, false, cCharaFilter{}), &s.c[1]);
  cCharaFilter id0;
  id0.m_nDefId = 0;
  EXPECT_EQ(FindChildChara(owner.m_vLinks, 4, 1, false, id0), &s.c[2]);
  // With 2 dead and 3 in the other group, the search passes 1, which is in slot 0, and reaches the
  // oldest entry.
  s.c[2].m_bDead = 1;
  EXPECT_EQ(FindChildChara(owner.m_vLinks, 4, 1, false, cCharaFilter{}), &s.c[0]);
}

TEST(Search, NearestByModeWithTiesKeepingTheFirst) {
  SearchSet s;
  s.At(0, 100, 100);  // distance 60 from (40, 100)
  s.At(1, 10, 70);    // 30 + 30 = 60, a tie: the first found stays
  s.At(2, 40, 140);   // 40
  s.At(3, 40, 101);   // 1, but off screen
  s.c[3].m_bOnScreen = 0;
  EXPECT_EQ(FindNearestChara(40, 100, s.list, NEAREST_ON_SCREEN_FIRST, {}), &s.c[2]);
  EXPECT_EQ(FindNearestChara(40, 100, s.list, NEAREST_ANY, {}), &s.c[3]);
  EXPECT_EQ(FindNearestChara(40, 100, s.list, NEAREST_ON_SCREEN, {}), &s.c[2]);
  // An inactive character is left out even when on screen. That leaves the tie at 60 between 0 and
  // 1, which goes to the earlier in the list.
  s.c[2].m_bActive = 0;
  EXPECT_EQ(FindNearestChara(40, 100, s.list, NEAREST_ON_SCREEN, {}), &s.c[0]);
  // None on screen: mode 0 falls back to those off screen, mode 2 finds none.
  s.c[0].m_bOnScreen = s.c[1].m_bOnScreen = 0;
  EXPECT_EQ(FindNearestChara(40, 100, s.list, NEAREST_ON_SCREEN_FIRST, {}), &s.c[3]);
  EXPECT_EQ(FindNearestChara(40, 100, s.list, NEAREST_ON_SCREEN, {}), nullptr);

  // From the character's own cell, by the stage's target-search setting.
  cChara self;
  self.m_nGfxW = self.m_nGfxH = 32;
  self.m_rcScreen.m_nLeft = 24;
  self.m_rcScreen.m_nTop = 84;  // centre (40, 100)
  // At this point no active candidate is on screen, so the setting alone decides between no result
  // and character 3.
  ScopedSwitch onScreenOnly(g_PlayStage.m_bOnScreenOnly, 1);
  EXPECT_EQ(FindNearestToSelf(self, s.list, {}), nullptr);
  g_PlayStage.m_bOnScreenOnly = 0;
  EXPECT_EQ(FindNearestToSelf(self, s.list, {}), &s.c[3]);
}

namespace {

// A player showing `frame` for a long time, or ending after one frame.
cAnimePattern Player(int frame, bool ends = false) {
  // The steps are static and so outlive the call. Calls take the 32 rows in turn, and the 33rd
  // writes over the first.
  static AnimeStepSrc hold[32][2];
  static int next = 0;
  AnimeStepSrc* steps = hold[next++ % 32];
  steps[0] = {frame, ends ? 1 : 1000, 0};
  // The closing step decides what follows the frame: the end mark finishes the player after its
  // single frame, the hold mark does not.
  steps[1] = {ends ? kAnimeEnd : kAnimeHold, 0, 0};
  const AnimeStepSrc* table[] = {steps, nullptr};
  cAnimePattern p;
  p.Build(table);
  return p;
}

cAnimeRun MakeRun(int frame, int flow, int priority, int counter, bool ends = false) {
  cAnimeRun r;
  StartAnimeRun(r, 0, Player(frame, ends), flow, priority, counter);
  return r;
}

}  // namespace

TEST(AnimeRuns, TheRunShownByPriorityAndCounter) {
  struct Row {
    const char* name;
    std::vector<cAnimeRun> runs;
    int frame;
  } rows[] = {
      {"no runs", {}, 1},
      {"one plain run", {MakeRun(11, 1, 0, 5)}, 11},
      {"the smaller priority counter", {MakeRun(11, 1, 1, 5), MakeRun(12, 1, 1, 2)}, 12},
      {"a due priority run switches to the due rule", {MakeRun(11, 1, 1, 0), MakeRun(12, 1, 1, -3)}, 12},
      {"then a larger due counter wins", {MakeRun(11, 1, 1, 0), MakeRun(12, 1, 1, -3), MakeRun(13, 1, 0, -1)}, 13},
      {"a plain run only when nothing was chosen", {MakeRun(11, 1, 0, 4), MakeRun(12, 1, 1, 9)}, 11},
      {"a plain run after a chosen one", {MakeRun(11, 1, 1, 4), MakeRun(12, 1, 0, 1)}, 11},
  };
  // Runs are weighed in list order, so the order in a row matters. With due counters 0, -3 and -1,
  // the second run replaces the first, and then -1 beats -3 although the third run has no
  // priority. The character's own player, frame 1, shows only when there is no run.
  for (Row& r : rows) {
    cChara c;
    c.m_Anime = Player(1);
    for (cAnimeRun& run : r.runs) c.m_lAnimeRuns.push_back(run);
    EXPECT_EQ(c.CurrentFrame(true), r.frame) << r.name;
  }
  cChara c;
  c.m_Anime = Player(1);
  c.m_lAnimeRuns.push_back(MakeRun(11, 1, 1, -1));
  c.m_lAnimeRuns.back().m_bPaused = 1;
  c.m_lAnimeRuns.push_back(MakeRun(12, 1, 0, 2));
  EXPECT_EQ(c.CurrentFrame(true), 12) << "paused runs are skipped";
}

TEST(AnimeRuns, AdvancingEndsRunsAndCountsDown) {
  cChara c;
  c.m_Anime = Player(1);
  // This run has priority, but its single frame is over within the call. It is removed before the
  // choice, so the plain run 12 is shown and its counter goes from 3 to 2.
  c.m_lAnimeRuns.push_back(MakeRun(11, 1, 1, 3, true));
  c.m_lAnimeRuns.push_back(MakeRun(12, 2, 0, 3));
  EXPECT_EQ(c.CurrentFrame(false), 12);
  ASSERT_EQ(c.m_lAnimeRuns.size(), 1u);
  EXPECT_EQ(c.m_lAnimeRuns.front().m_nCounter, 2);
}

TEST(AnimeRuns, PauseResumeAndRemoveByFlow) {
  for (int compat : {0, 1}) {
    ScopedSwitch s(g_SystemData.Compat904, compat);
    cChara c;
    c.m_lAnimeRuns.push_back(MakeRun(11, 1, 0, 0));  // run out
    c.m_lAnimeRuns.push_back(MakeRun(12, 1, 0, 5));
    c.m_lAnimeRuns.push_back(MakeRun(13, 2, 0, 0));
    c.PauseRunsOfFlow(1);
    // With the switch on, pausing also throws out the flow's run whose counter is 0, leaving 12
    // and 13. The run of flow 2 has counter 0 too but stays, because only the named flow is
    // touched.
    ASSERT_EQ(c.m_lAnimeRuns.size(), compat ? 2u : 3u) << compat;
    EXPECT_EQ(c.m_lAnimeRuns.front().m_bPaused, 1);
    EXPECT_EQ(c.m_lAnimeRuns.back().m_bPaused, 0);
    c.ResumeRunsOfFlow(1);
    EXPECT_EQ(c.m_lAnimeRuns.front().m_bPaused, 0);
    c.RemoveRunsOfFlow(1);
    ASSERT_EQ(c.m_lAnimeRuns.size(), 1u);
    EXPECT_EQ(c.m_lAnimeRuns.front().m_nFlowId, 2);
  }
}

TEST(Chara, CopyTakesEveryPartAndRelinksFlows) {
  cChara a, b;
  a.m_Def.m_nMaxHp = 77;
  a.m_nHp = 5;
  a.m_vVars[8] = 3;
  a.m_dKnockX = 1.5;
  a.m_HitB.m_nW = 9;
  a.m_vFlows.resize(2);
  a.m_vFlows[1].m_vCmd.resize(3);
  // Each added state takes the next flow in turn, so the second one belongs to flow 1 with its
  // three commands.
  a.AddFlowState(cFlowState{});
  a.AddFlowState(cFlowState{});
  a.m_lAnimeRuns.push_back(MakeRun(11, 1, 0, 2));
  b.Copy(a);
  EXPECT_EQ(b.m_Def.m_nMaxHp, 77);
  EXPECT_EQ(b.m_nHp, 5);
  EXPECT_EQ(b.m_vVars[8], 3);
  EXPECT_EQ(b.m_dKnockX, 1.5);
  EXPECT_EQ(b.m_HitB.m_nW, 9);
  EXPECT_EQ(b.m_lAnimeRuns.size(), 1u);
  ASSERT_EQ(b.m_vFlowStates.Count(), 2);
  EXPECT_EQ(b.m_vFlowStates[1].m_nIndex, 1);
  // Flow states hold raw pointers into their character's flow list. Copied as they are, they would
  // still point into the source and dangle once it is gone, so the copy aims them, and the command
  // pointers inside them, at its own lists.
  EXPECT_EQ(b.m_vFlowStates[1].m_pFlow, &b.m_vFlows[1]);
  ASSERT_EQ(b.m_vFlowStates[1].m_vCmds.Count(), 3);
  EXPECT_EQ(b.m_vFlowStates[1].m_vCmds[2].m_pCmd, &b.m_vFlows[1].m_vCmd[2]);
}
