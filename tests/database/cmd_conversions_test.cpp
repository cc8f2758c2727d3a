// The conversions of commands written by older versions.
#include <gtest/gtest.h>

#include <vector>

#include "database/cmd_kinds.h"
#include "database/database.h"
#include "database/flow_cmd.h"
#include "flow_bytes.h"
#include "layout_bytes.h"

using namespace flow_test;
using layout_bytes::LoadFromBytes;

namespace {

using Params = std::vector<int32_t>;

// Checks how commands written by older versions are brought up to date, by comparing the kind,
// parameters and attached settings with hand-worked results. One route goes through Loaded, which
// builds the bytes of a file of the given version and reads them, so the result has also been
// fitted to its kind. The other sets up a command in memory and calls ConvertOldCmd directly,
// which shows the steps without that fitting. A command passes only the steps newer than its
// version, so expected values often add up several of them.
Params ParamsOf(const cFlowCmd& cmd) { return Params(cmd.m_vParam.begin(), cmd.m_vParam.end()); }

// 0, 1, 2, ... n - 1.
Params Count(int n) {
  Params p;
  for (int i = 0; i < n; i++) p.push_back(i);
  return p;
}

// n entries, all 0 but the given ones.
Params With(int n, std::initializer_list<std::pair<int, int32_t>> set) {
  // The size is fixed first because the listed indexes are assigned, not appended; each must be
  // below n.
  Params p(static_cast<size_t>(n), 0);
  for (auto [i, v] : set) p[static_cast<size_t>(i)] = v;
  return p;
}

class CmdConversionTest : public testing::Test {
 protected:
  // The database is global, so each test starts from its default contents, whatever an earlier
  // test left there.
  void SetUp() override { g_Database.SetDefault(); }
};

// Loaded from hand-made bytes: a file of the version holding one command.
cFlowCmd Loaded(int version, int system, int kind, const Params& params) {
  CmdLayout layout;
  layout.system = static_cast<int8_t>(system);
  layout.kind = static_cast<int8_t>(kind);
  layout.params = params;
  // From 764 on the stored command says whether a condition list follows, and 0 says there is
  // none. Older files have no such entry, which -1 stands for.
  layout.cond = version >= 764 ? 0 : -1;
  cFlowCmd cmd;
  LoadFromBytes(cmd, File(version, CmdBody(layout)));
  return cmd;
}

TEST_F(CmdConversionTest, ArrangeOfVersion700) {
  // Resized to 5 with P0 = 11, seven bumps of P1, renumbered to 38, and at 899
  // one more for P1 of 14 and above.
  const cFlowCmd cmd = Loaded(700, 0, 37, {0, 14});
  // The kind goes from 37 to 38 at 734. P1 goes 14 + 7 = 21 by the bumps, and since 21 is at least
  // 14 the last step makes it 22.
  EXPECT_EQ(cmd.m_cKind, 38);
  EXPECT_EQ(ParamsOf(cmd), (Params{11, 22, 0, 0, 0}));
}

TEST_F(CmdConversionTest, StatusOperationOfTheNewestVersions) {
  // 972: one parameter doubled at index 5, the last one lost.
  Params want = Count(24);
  // Gives 0 to 5, then 5 again, then 6 to 23: 25 entries, as many as were stored, with the old
  // last value 24 pushed out.
  want.insert(want.begin() + 5, 5);
  EXPECT_EQ(ParamsOf(Loaded(972, 0, 22, Count(25))), want);
  EXPECT_EQ(ParamsOf(Loaded(972, 1, 7, Count(25))), want);

  // In a file of 983, P5 3 becomes 4 with P0 2 but stays 3 with P0 0, and P15 6 becomes 7. The
  // step after it, which a file of 984 also passes, only replaces zeros by 1. That is why the
  // raised values in the first rows are not changed a second time.
  struct Case {
    int version;
    int32_t p0, p5, p7, p15;
    int32_t want5, want15;
  } cases[] = {
      {983, 2, 3, 4, 0, 4, 1},  // both raised, then P15 0 -> 1 (already 1)
      {983, 2, 0, 0, 0, 1, 1},
      {983, 0, 3, 4, 6, 3, 7},
      {984, 2, 3, 4, 0, 3, 1},  // only the zeros become 1
      {984, 0, 0, 0, 5, 1, 5},
      {985, 2, 0, 4, 0, 0, 0},  // current
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " P0 " << c.p0 << " P5 " << c.p5);
    const Params stored = With(25, {{0, c.p0}, {5, c.p5}, {7, c.p7}, {15, c.p15}});
    const Params got = ParamsOf(Loaded(c.version, 0, 22, stored));
    // Stops here on a wrong size, since indexes 5 and 15 are read next.
    ASSERT_EQ(got.size(), 25u);
    EXPECT_EQ(got[5], c.want5);
    EXPECT_EQ(got[15], c.want15);
  }
}

TEST_F(CmdConversionTest, KindsRenumberedAt734) {
  // Kinds from 24 on in system 0, and from 9 on in system 1, move up by one in files before 734.
  // The rows sit on both sides of each limit: 23 and 8 stay, 24 becomes 25 and 9 becomes 10. A
  // file of 733 still moves, one of 734 does not.
  struct Case {
    int version, system, kind;
    Params params;
    int wantKind;
    Params want;
  } cases[] = {
      {700, 0, 24, {0, 5}, 25, {0, 5}},                  // then "アイテムの取得"
      {700, 0, 23, Count(6), 23, {0, 1, 2, 3, 4, 0}},    // below 24: stays
      {733, 0, 38, {3, 2}, 39, {3, 2}},                  // the loop
      {734, 0, 24, {1, 2, 3, 0}, 24, {1, 2, 3, 0}},
      {700, 1, 9, {0, 5}, 10, {0, 5}},                   // system "アイテムの取得"
      {700, 1, 8, Count(6), 8, {0, 1, 2, 3, 4, 0}},
      // A kind past the table after renumbering does nothing.
      {700, 0, 39, {1, 2}, 0, {}},
      {700, 1, 24, {1, 2}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " system " << c.system << " kind " << c.kind);
    const cFlowCmd cmd = Loaded(c.version, c.system, c.kind, c.params);
    EXPECT_EQ(cmd.m_cKind, c.wantKind);
    EXPECT_EQ(ParamsOf(cmd), c.want);
  }
}

// The steps on the parameters alone, through ConvertOldCmd (no fitting to the
// kind afterwards).
TEST_F(CmdConversionTest, ParameterSteps) {
  // A row names the version the command was written by, so it passes that version's step and the
  // later ones. Two music rows of 165 thus get P1 1 and also the new kind, 35 to 36 and 20 to 21.
  // In the target row the stored 5, 6, 7 end at indexes 1, 2 and 4, because zeros are inserted
  // before and between them.
  struct Case {
    const char* what;
    int version, system, kind;
    Params params;
    int wantKind;
    Params want;
  } cases[] = {
      {"clear resized, P10 1", 144, 0, 17, {}, 17, With(11, {{10, 1}})},
      {"clear P0 bumped", 721, 0, 17, {2}, 17, With(11, {{0, 3}, {10, 1}})},
      {"music gets P1 1", 165, 0, 35, {7}, 36, {7, 1}},
      {"system music", 165, 1, 20, {7}, 21, {7, 1}},
      {"target: three inserts", 188, 0, 21, {5, 6, 7}, 21,
       {0, 5, 6, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
      {"status items moved", 167, 0, 22, With(5, {{4, 10}}), 22,
       With(25, {{4, 14}, {5, 1}, {15, 1}, {22, 2}})},
      // P3 2 is not bumped at 168 and 203, becomes 5 at 767, so 882 leaves P4.
      {"status item of kind 2", 167, 0, 22, With(5, {{3, 2}, {4, 10}}), 22,
       With(25, {{3, 5}, {4, 10}, {5, 1}, {15, 1}, {22, 2}})},
      {"status 2: P1 bumped", 209, 0, 23, {0, 6, 0, 0, 0, 0}, 23, {0, 7, 0, 0, 0, 0}},
      {"status 2: sheet 2 not bumped", 209, 0, 23, {2, 6, 0, 0, 0, 0}, 23, {5, 6, 0, 0, 0, 0}},
      {"graphic on the shot sheet", 218, 0, 25, {3, 5, 0}, 26, {3, 6, 0}},
      {"graphic capped", 218, 0, 25, {3, 119, 0}, 26, {3, 119, 0}},
      {"graphic other sheet", 218, 1, 10, {2, 5, 0}, 11, {2, 5, 0}},
      {"arrange bumped over 23", 726, 0, 37, {24, 3, 0, 0, 0}, 38, {25, 3, 0, 0, 0}},
      {"arrange 32", 897, 0, 38, {32, 0}, 38, {32, 1}},
      {"arrange 22", 898, 0, 38, {22, 0}, 38, {22, 2}},
      {"arrange 11 below 14", 898, 1, 23, {11, 13}, 23, {11, 13}},
      {"arrange 13", 898, 0, 38, {13, -1}, 38, {13, -1}},
      {"turn bumped by 6", 766, 0, 9, {4}, 9, {10}},
      {"turn not bumped", 766, 0, 9, {3}, 9, {3}},
      {"flow operation", 759, 0, 16, {1, 2, 3, 4, 5, 6}, 16, {1, 2, 3, 0, 0}},
      {"effect inserts at 6", 964, 0, 29, Count(10), 29, {0, 1, 2, 3, 4, 5, 1, 6, 7, 8}},
      {"effect choice 4 -> 5", 890, 0, 29, {0, 4}, 29, {0, 5, 0, 0, 0, 0, 1, 0, 0, 0}},
      {"picture choice", 890, 1, 17, {0, 4}, 17, With(16, {{1, 5}})},
      {"message choice 8 -> 9", 890, 0, 19, {8}, 19, With(21, {{0, 9}})},
      {"anime run", 878, 0, 28, {3, 3}, 28, {3, 0}},
      {"warp", 970, 0, 20, {5, 5}, 20, {0}},
      {"vanish", 970, 1, 9, {1, 2, 3, 4, 5}, 9, {1, 2, 3, 0}},
      {"system flow change", 970, 1, 1, Count(6), 1, {0, 1}},
      {"system flow change 971", 971, 1, 1, Count(6), 1, {0, 1}},
      {"summons", 982, 0, 14, {5}, 14, {0}},
      {"summons current", 983, 0, 13, {5}, 13, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cFlowCmd cmd;
    cmd.m_cSystem = static_cast<int8_t>(c.system);
    cmd.m_cKind = static_cast<int8_t>(c.kind);
    cmd.m_vParam.assign(c.params.begin(), c.params.end());
    // Works in place on the kind and parameters set above, so a short list stays short unless a
    // step resizes it: turn {4} gives {10}, still one entry.
    ConvertOldCmd(cmd, c.version);
    EXPECT_EQ(cmd.m_cKind, c.wantKind);
    EXPECT_EQ(ParamsOf(cmd), c.want);
  }
}

TEST_F(CmdConversionTest, StepsOnSettingsAndTheirAbsence) {
  // Rush move of 513: angle reset, mirrored.
  cFlowCmd rush;
  rush.m_cKind = CMD_RUSH_MOVE;
  MakeEdMove(rush.m_spMove);
  // The three values differ from the expected ones, so the checks below can pass only if the step
  // wrote them.
  rush.m_spMove->m_sAngle = 45;
  rush.m_spMove->m_sAngleStep = 5;
  rush.m_spMove->m_cAngleMirror = 0;
  ConvertOldCmd(rush, 513);
  EXPECT_EQ(rush.m_spMove->m_sAngle, 0);
  EXPECT_EQ(rush.m_spMove->m_sAngleStep, 0);
  EXPECT_EQ(rush.m_spMove->m_cAngleMirror, 1);

  // Shot graphic of 219: +1, capped at 119.
  for (auto [stored, want] : {std::pair{5, 6}, std::pair{119, 119}}) {
    cFlowCmd shot;
    shot.m_cKind = CMD_SHOT;
    MakeEdShot(shot.m_spShot);
    shot.m_spShot->m_sGraphic = static_cast<int16_t>(stored);
    ConvertOldCmd(shot, 219);
    EXPECT_EQ(shot.m_spShot->m_sGraphic, want);
  }

  // Warp of 766: destination modes 2 and above move up by 3; then both axes
  // used (882) and the reference point 2 (892).
  struct WarpCase {
    // The versions straddle the three steps. A warp of 766 passes them all, one of 881 keeps mode
    // 2 but gets the axis and reference point, one of 891 gets only the reference point, and one
    // of 892 is left as it was.
    int version, dest, wantDest, wantUseX, wantRef;
  } warps[] = {{766, 2, 5, 1, 2}, {766, 1, 1, 1, 2}, {881, 2, 2, 1, 2}, {891, 2, 2, 0, 2}, {892, 2, 2, 0, 0}};
  for (const WarpCase& c : warps) {
    SCOPED_TRACE(testing::Message() << "warp of " << c.version);
    cFlowCmd warp;
    warp.m_cKind = CMD_WARP;
    MakeEdMove(warp.m_spMove);
    warp.m_spMove->m_cDestMode = static_cast<int8_t>(c.dest);
    warp.m_spMove->m_cUseX = 0;
    warp.m_spMove->m_cRefPoint = 0;
    ConvertOldCmd(warp, c.version);
    EXPECT_EQ(warp.m_spMove->m_cDestMode, c.wantDest);
    EXPECT_EQ(warp.m_spMove->m_cUseX, c.wantUseX);
    EXPECT_EQ(warp.m_spMove->m_cRefPoint, c.wantRef);
  }

  // Without settings records these steps do nothing (and make none).
  for (auto [kind, version] : {std::pair{CMD_RUSH_MOVE, 100}, std::pair{CMD_SHOT, 100}, std::pair{CMD_WARP, 100}}) {
    // A fresh command has neither record, and version 100 is old enough for the steps tested
    // above, so they must cope with an empty pointer.
    cFlowCmd cmd;
    cmd.m_cKind = static_cast<int8_t>(kind);
    ConvertOldCmd(cmd, version);
    EXPECT_FALSE(cmd.m_spMove);
    EXPECT_FALSE(cmd.m_spShot);
  }
}

TEST_F(CmdConversionTest, FlowOperationOf763GetsAConditionListThatIsOff) {
  // P4 5 is cleared while P3 4 survives. A flow operation of 759, in the table of parameter steps,
  // loses P3 as well.
  const cFlowCmd old = Loaded(763, 0, CMD_FLOW_OP, {1, 2, 3, 4, 5});
  ASSERT_TRUE(old.m_spCond);
  EXPECT_EQ(old.m_spCond->m_cSwitch, 0);
  EXPECT_TRUE(old.m_spCond->m_vCond.empty());
  EXPECT_EQ(ParamsOf(old), (Params{1, 2, 3, 4, 0}));

  // From 764 on the file says whether there is one.
  EXPECT_FALSE(Loaded(764, 0, CMD_FLOW_OP, {1, 2, 3, 4, 5}).m_spCond);
  // Other kinds get none.
  EXPECT_FALSE(Loaded(763, 0, CMD_WAIT, {}).m_spCond);
}

}  // namespace
