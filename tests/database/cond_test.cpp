// Conditions: stored layout by version, the conversions of older files, and
// condition lists.
#include "database/cond.h"

#include <gtest/gtest.h>

#include <boost/weak_ptr.hpp>

#include "layout_bytes.h"

using namespace layout_bytes;

namespace {

// The stored fields of a condition from version 110 on.
const std::vector<Field> kCondLayout = {
    {"kind", 1, 0},          {"value", 4, 0},          {"randMin", 4, 110},    {"randMax", 4, 110},
    {"subject", 1, 110},     {"item", 1, 110},         {"leftSrc", 1, 110},    {"leftVarKind", 1, 110},
    {"number", 2, 110},      {"leftFlowVar", 1, 973},  {"rightSrc", 1, 110},   {"rightSubject", 1, 110},
    {"rightItem", 1, 110},   {"rightVarKind", 1, 110}, {"rightNumber", 2, 110}, {"rightFlowVar", 1, 970},
    {"op", 1, 0},            {"valueMode", 1, 43},     {"leftCoord", 1, 883},  {"rightCoord", 1, 883},
    {"leftCoordFlag", 1, 893}, {"rightCoordFlag", 1, 893}, {"shape", 1, 0},
};

// Checks how a condition and a condition list are read from files of different versions, converted
// and saved again. The expected bytes come from kCondLayout, whose entries give a field's name,
// its size in bytes and the first version that stores it; Body leaves out fields newer than the
// version and writes 0 for values not given. LoadCond builds such a file and reads it into a fresh
// condition, so what it returns has already been converted. The list tests put the same bodies
// behind a switch, a mode and a count.
cCond LoadCond(int version, const Values& values) {
  cCond c;
  LoadFromBytes(c, File(version, Body(kCondLayout, version, values)));
  return c;
}

TEST(Cond, DefaultIsAllZeroAndSavesTheCurrentLayout) {
  cCond c;
  EXPECT_EQ(SaveToBytes(c), File(988, Body(kCondLayout, 988, {})));
}

TEST(Cond, CurrentVersionRoundTrip) {
  // Negative and large values show the sign and width of the fields: -300 must survive two bytes,
  // and 70000 needs more than two. Saving gives the same bytes only if no conversion touches a
  // current file.
  const Values values = {
      {"kind", 4},        {"value", -123456}, {"randMin", -5},      {"randMax", 70000}, {"subject", 3},
      {"item", 9},        {"leftSrc", 2},     {"leftVarKind", 1},   {"number", -300},   {"leftFlowVar", 2},
      {"rightSrc", 4},    {"rightSubject", 5}, {"rightItem", 12},   {"rightVarKind", 1}, {"rightNumber", 999},
      {"rightFlowVar", 1}, {"op", 7},          {"valueMode", 2},    {"leftCoord", 1},   {"rightCoord", 2},
      {"leftCoordFlag", 1}, {"rightCoordFlag", 1}, {"shape", 6},
  };
  const std::string bytes = File(988, Body(kCondLayout, 988, values));
  cCond c;
  LoadFromBytes(c, bytes);
  EXPECT_EQ(c.m_nValue, -123456);
  EXPECT_EQ(c.m_nRandMax, 70000);
  EXPECT_EQ(c.m_sNumber, -300);
  EXPECT_EQ(c.m_cRightFlowVar, 1);
  EXPECT_EQ(c.m_cShape, 6);
  EXPECT_EQ(SaveToBytes(c), bytes);
}

TEST(Cond, FilesBefore110HoldFourIgnoredBytesForTheOperands) {
  // kind, value, 2 + 2 ignored bytes, operator, value mode, shape
  const std::string bytes = File(100, Int32(7) + std::string("\x01", 1) + Int32(42) +
                                          std::string("\xAA\xBB\xCC\xDD", 4) +
                                          std::string("\x03\x01\x02", 3) + Int32(0));
  cCond c;
  // These three are set before loading to show that fields missing from the file are left alone.
  // The flow variable is 2 because the step for unset ones would turn a 0 into 1.
  c.m_nRandMax = 55;  // not in such a file: keeps its value
  c.m_cSubject = 4;
  c.m_cRightFlowVar = 2;
  LoadFromBytes(c, bytes);
  EXPECT_EQ(c.m_cKind, 1);
  EXPECT_EQ(c.m_nValue, 42);
  EXPECT_EQ(c.m_cOperator, 3);
  EXPECT_EQ(c.m_cValueMode, 1);
  EXPECT_EQ(c.m_cShape, 2);
  EXPECT_EQ(c.m_nRandMax, 55);
  EXPECT_EQ(c.m_cSubject, 4);
  EXPECT_EQ(c.m_cRightFlowVar, 2);
  // Still 0, so the four ignored bytes did not end up in the first operand field.
  EXPECT_EQ(c.m_nRandMin, 0);
  // Saved again in the current layout.
  EXPECT_EQ(SaveToBytes(c).size(), File(988, Body(kCondLayout, 988, {})).size());
}

// Fields left out of stored are written as 0, and fields left out of expected are not compared, so
// a row lists only what its step is about.
struct ConvCase {
  const char* what;
  int version;
  Values stored;
  Values expected;
};

TEST(Cond, ConversionsOfOlderVersions) {
  // Neighbouring rows mark where a step applies. Item 10 becomes 14 for kind 4 but stays 10 for
  // kind 3 or subject 2, whose subject itself moves to 5. Kind 5 turns into 7 in a file of 150 but
  // stays 5 in one of 209, where item 6 becomes 7. The same distance settings are reset in a file
  // of 656 and kept in one of 746. Flow variables of 983 go up by one, 1 to 2 and 0 to 1, while
  // one of 984 changes only if it is 0.
  const ConvCase cases[] = {
      {"status items moved up three times", 150,
       {{"kind", 4}, {"subject", 0}, {"item", 10}, {"leftSrc", 0}},
       {{"kind", 4}, {"item", 14}, {"leftFlowVar", 1}, {"rightFlowVar", 1}}},
      {"old kind 5 became 7", 150, {{"kind", 5}}, {{"kind", 7}, {"rightSrc", 1}, {"rightSubject", 1}}},
      {"kind 3 stays", 150, {{"kind", 3}, {"item", 10}}, {{"kind", 3}, {"item", 10}}},
      {"is/is not flipped for item 2", 160, {{"kind", 6}, {"item", 2}, {"op", 0}},
       {{"kind", 6}, {"op", 1}}},
      {"other items keep the operator", 160, {{"kind", 6}, {"item", 3}, {"op", 0}}, {{"op", 0}}},
      {"subject 2 items do not move", 200,
       {{"kind", 4}, {"subject", 2}, {"item", 10}, {"leftSrc", 0}},
       {{"subject", 5}, {"item", 10}}},
      {"right operand items", 167,
       {{"kind", 4}, {"rightSrc", 2}, {"rightSubject", 1}, {"rightItem", 10}, {"leftSrc", 1}, {"item", 10}},
       {{"rightItem", 14}, {"item", 10}, {"rightSubject", 1}}},
      {"state items of kind 5", 209, {{"kind", 5}, {"subject", 0}, {"item", 6}}, {{"item", 7}}},
      {"target slots inserted before the system", 760,
       {{"kind", 4}, {"subject", 2}, {"rightSubject", 3}, {"leftSrc", 1}},
       {{"subject", 5}, {"rightSubject", 6}}},
      {"old distance settings", 656,
       {{"kind", 7}, {"subject", 3}, {"leftSrc", 2}, {"rightSrc", 0}, {"rightSubject", 0}},
       {{"subject", 0}, {"leftSrc", 0}, {"rightSrc", 1}, {"rightSubject", 1}}},
      {"distance display kept from 746", 746,
       {{"kind", 7}, {"subject", 3}, {"leftSrc", 2}, {"rightSrc", 0}, {"rightSubject", 0}},
       {{"subject", 3}, {"leftSrc", 2}, {"rightSrc", 0}, {"rightSubject", 0}}},
      {"flow variables numbered from 1", 983,
       {{"kind", 4}, {"leftSrc", 2}, {"leftFlowVar", 1}, {"rightSrc", 4}, {"rightFlowVar", 0}},
       {{"leftFlowVar", 2}, {"rightFlowVar", 1}}},
      {"unset flow variables become A", 984, {{"kind", 4}, {"leftSrc", 0}},
       {{"leftFlowVar", 1}, {"rightFlowVar", 1}}},
      {"current version untouched", 988, {{"kind", 4}, {"leftSrc", 2}}, {{"leftFlowVar", 0}}},
  };
  for (const ConvCase& c : cases) {
    SCOPED_TRACE(c.what);
    cCond got = LoadCond(c.version, c.stored);
    const std::map<std::string, int> actual = {
        {"kind", got.m_cKind},           {"subject", got.m_cSubject},
        {"item", got.m_cItem},           {"leftSrc", got.m_cLeftSrc},
        {"rightSrc", got.m_cRightSrc},   {"rightSubject", got.m_cRightSubject},
        {"rightItem", got.m_cRightItem}, {"leftFlowVar", got.m_cLeftFlowVar},
        {"rightFlowVar", got.m_cRightFlowVar}, {"op", got.m_cOperator},
    };
    // Looking up with at makes a misspelt field name throw instead of comparing with a made-up 0.
    for (const auto& [name, value] : c.expected) EXPECT_EQ(actual.at(name), value) << name;
  }
}

TEST(Cond, DistanceDisplayRolesUseTheDistanceFreeMembers) {
  // A version-745 distance condition gets the two show flags of version 746 on.
  cCond c = LoadCond(745, {{"kind", 7}, {"leftSrc", 2}, {"item", 5}});
  // The mode is the stored leftSrc and the colour the stored item. Neither show flag was given a
  // value, so both ones come from the conversion. Unlike in the file of 656 above, leftSrc 2 is
  // kept.
  EXPECT_EQ(c.DisplayMode(), 2);
  EXPECT_EQ(c.AreaColour(), 5);
  EXPECT_EQ(c.ShowWhenInactive(), 1);
  EXPECT_EQ(c.ShowWhenHidden(), 1);
}

// The conditions are appended as given: from 766 on the caller puts their count in front, and for
// older versions passes an empty string, as those files hold no vector.
std::string CondListFile(int version, int sw, int mode, const std::string& conds) {
  return File(version, Int32(2) + std::string{static_cast<char>(sw), static_cast<char>(mode)} + Int32(0) +
                           conds);
}

TEST(CondList, VectorStoredFrom766) {
  cCondList list;
  list.m_vCond.resize(1);
  // A value the file cannot supply, so finding it after the load proves the old vector was kept.
  list.m_vCond[0].m_nValue = 9;
  LoadFromBytes(list, CondListFile(765, 1, 1, ""));
  EXPECT_EQ(list.m_cSwitch, 1);
  EXPECT_EQ(list.m_cMode, 1);
  ASSERT_EQ(list.m_vCond.size(), 1u);  // keeps what it held
  EXPECT_EQ(list.m_vCond[0].m_nValue, 9);

  // From 766 the vector is read, each condition starting from the default.
  const std::string cond = Body(kCondLayout, 766, {{"kind", 1}, {"value", 3}});
  // Reads into the same list, so the single condition with value 9 must give way to the two stored
  // ones.
  LoadFromBytes(list, CondListFile(766, 1, 0, Int32(2) + cond + cond));
  ASSERT_EQ(list.m_vCond.size(), 2u);
  EXPECT_EQ(list.m_vCond[1].m_cKind, 1);
  EXPECT_EQ(list.m_vCond[1].m_nValue, 3);
}

TEST(CondList, RoundTripAndCopy) {
  cCondList list;
  list.m_cSwitch = 1;
  list.m_cMode = 1;
  list.m_vCond.resize(2);
  list.m_vCond[0].m_cKind = 7;
  list.m_vCond[1].m_nValue = -1;
  const std::string expected =
      CondListFile(988, 1, 1,
                   Int32(2) + Body(kCondLayout, 988, {{"kind", 7}}) + Body(kCondLayout, 988, {{"value", -1}}));
  EXPECT_EQ(SaveToBytes(list), expected);

  cCondList copy;
  copy = list;
  // Changed only after the assignment: if the two lists shared their conditions, the copy would
  // now show 1 and save different bytes.
  list.m_vCond[0].m_cKind = 1;
  EXPECT_EQ(copy.m_vCond[0].m_cKind, 7);  // a deep copy
  EXPECT_EQ(SaveToBytes(copy), expected);
}

TEST(CondList, MakeCondListReplacesAndReleasesTheOldList) {
  boost::shared_ptr<cCondList> p;
  MakeCondList(p);
  ASSERT_TRUE(p);
  // Both values differ from a new list's, so the checks at the end tell a fresh list from the old
  // one handed back.
  p->m_cSwitch = 1;
  p->m_vCond.resize(3);
  // A weak pointer does not keep the list alive. With p as its only owner, it expires as soon as
  // MakeCondList puts a new list into p.
  boost::weak_ptr<cCondList> old = p;
  MakeCondList(p);
  EXPECT_TRUE(old.expired());
  EXPECT_EQ(p->m_cSwitch, 0);
  EXPECT_EQ(p->m_cMode, 0);
  EXPECT_TRUE(p->m_vCond.empty());
}

}  // namespace
