// Shot settings: defaults, stored layout by version, conversions, value check
// and offsets.
#include "database/ed_shot.h"

#include <gtest/gtest.h>

#include "database/database_counts.h"
#include "layout_bytes.h"

using namespace layout_bytes;

namespace {

// Holds cEdShot against bytes built by hand from a field table, where a fourth number makes a
// field an array. LoadShot turns a version and a few values into a loaded object, which the
// conversion and value check tests then read. Other tests save an object and compare the whole
// file, or set members directly to work out offsets. A field is in the body only from its first
// version on, so the loader must supply it for older files.
const std::vector<Field> kShotLayout = {
    {"objCount", 1, 0},    {"formation", 1, 0},   {"formParam", 2, 0, 3}, {"aim", 1, 671},
    {"dir", 1, 0},         {"opt2", 1, 0},        {"targetA", 1, 767},    {"angle", 2, 0},
    {"angleStep", 2, 0},   {"angleMirror", 1, 158}, {"angleRand", 2, 0},  {"opt3", 1, 0},
    {"count", 1, 0},       {"xOfs", 2, 0},        {"xOfsStep", 2, 0},     {"yOfs", 2, 0},
    {"yOfsStep", 2, 0},    {"mirrorX", 1, 0},     {"mirrorY", 1, 0},      {"graphic", 2, 0},
    {"opt5", 1, 0},        {"hidden", 1, 0},      {"userFaction", 1, 0},  {"faction", 1, 0},
    {"opt9", 1, 0},        {"size", 1, 0},        {"opt10", 1, 0},        {"trajectory", 1, 0},
    {"trajParam", 2, 0, 3}, {"targetB", 1, 767},  {"scrollSync", 1, 211}, {"speed", 2, 0},
    {"speedStep", 2, 0},   {"accelOn", 1, 213},   {"accel", 2, 213},      {"accelStep", 2, 213},
    {"range", 2, 0},       {"useRange", 1, 0},    {"rangeStep", 2, 0},    {"stopAtRange", 1, 0},
    {"useLife", 1, 0},     {"life", 2, 0},        {"lifeStep", 2, 0},     {"opt17", 1, 0},
    {"pierce", 1, 0},      {"pierceBlock", 1, 636}, {"clash", 1, 0},      {"clashPower", 1, 0},
    {"power", 4, 0},       {"opt23", 2, 0},       {"impact", 1, 0},       {"effect", 2, 0},
    {"itemPalette", 1, 0}, {"item", 2, 0},        {"blockMode", 1, 0},    {"opt26", 1, 0},
    {"opt27", 1, 197},     {"summonPalette", 1, 0}, {"summon", 2, 0},     {"factionMode", 1, 0},
    {"opt28", 1, 0},       {"reverseFacing", 1, 0}, {"hitTrigger", 1, 762}, {"hitFlowId", 1, 762},
};

const Values kDefaults = {{"userFaction", 1}, {"angleMirror", 1}, {"mirrorX", 1}, {"size", 1}};

// Fields missing from v are stored as 0, not as their defaults, so a call without size also passes
// through the size check.
cEdShot LoadShot(int version, Values v) {
  cEdShot s;
  LoadFromBytes(s, File(version, Body(kShotLayout, version, v)));
  return s;
}

TEST(EdShot, DefaultsInTheCurrentLayout) {
  boost::shared_ptr<cEdShot> p;
  MakeEdShot(p);
  ASSERT_TRUE(p);
  EXPECT_EQ(SaveToBytes(*p), File(988, Body(kShotLayout, 988, kDefaults)));
}

TEST(EdShot, CurrentVersionRoundTrip) {
  Values v = kDefaults;
  // The array fields take their values by element name; index 2 is the last of the three formParam
  // entries.
  v["formParam[2]"] = 7;
  v["trajParam[0]"] = -3;
  v["power"] = -999999;
  v["opt27"] = 5;
  v["hitFlowId"] = 9;
  v["range"] = 300;
  v["useRange"] = 1;
  v["rangeStep"] = -2;
  const std::string bytes = File(988, Body(kShotLayout, 988, v));
  cEdShot s;
  LoadFromBytes(s, bytes);
  EXPECT_EQ(s.m_sFormParam[2], 7);
  EXPECT_EQ(s.m_sTrajParam[0], -3);
  EXPECT_EQ(s.m_nPower, -999999);
  EXPECT_EQ(s.m_sRange, 300);
  EXPECT_EQ(s.m_cUseRange, 1);
  EXPECT_EQ(s.m_sRangeStep, -2);
  EXPECT_EQ(SaveToBytes(s), bytes);
}

TEST(EdShot, ConversionsOfOlderVersions) {
  // Homing trajectories follow the scroll in files before 212.
  EXPECT_EQ(LoadShot(211, {{"trajectory", 5}, {"size", 1}}).m_cScrollSync, 1);
  // Version 211 already stores scrollSync, yet the conversion overrides it: trajectory 8 turns the
  // stored 1 into 0. From 212 on the stored value stands.
  EXPECT_EQ(LoadShot(211, {{"trajectory", 8}, {"scrollSync", 1}, {"size", 1}}).m_cScrollSync, 0);
  EXPECT_EQ(LoadShot(212, {{"trajectory", 8}, {"scrollSync", 1}, {"size", 1}}).m_cScrollSync, 1);

  // Member 57 copies member 56 before 197.
  EXPECT_EQ(LoadShot(196, {{"opt26", 4}}).m_cShotOpt27, 4);
  EXPECT_EQ(LoadShot(197, {{"opt26", 4}, {"opt27", 6}}).m_cShotOpt27, 6);

  // Version 157 is older than angleMirror (158), pierceBlock (636) and aim (671), so one load
  // shows how each is filled in.
  cEdShot old = LoadShot(157, {{"pierce", 1}, {"size", 2}});
  EXPECT_EQ(old.m_cAngleMirror, 0);  // not the default 1
  EXPECT_EQ(old.m_cPierceBlock, 1);  // copies the pierce flag
  EXPECT_EQ(old.m_cAim, 0);
  EXPECT_EQ(old.m_cSize, 2);

  // The members start non-zero to show that loading clears fields the file lacks: 212 is one
  // version before the acceleration fields and well before aim.
  cEdShot s;
  s.m_cAccel = 1;
  s.m_sAccel = 5;
  s.m_sAccelStep = 2;
  s.m_cAim = 2;
  LoadFromBytes(s, File(212, Body(kShotLayout, 212, {{"size", 1}})));
  EXPECT_EQ(s.m_cAccel, 0);
  EXPECT_EQ(s.m_sAccel, 0);
  EXPECT_EQ(s.m_sAccelStep, 0);
  EXPECT_EQ(s.m_cAim, 0);
  EXPECT_EQ(LoadShot(671, {{"aim", 2}}).m_cAim, 2);
  // 636 is the first version with its own pierceBlock, so the stored 0 wins and pierce is no
  // longer copied.
  EXPECT_EQ(LoadShot(636, {{"pierce", 1}}).m_cPierceBlock, 0);
}

TEST(EdShot, SizeAndEffectChecks) {
  for (int size : {0, -3}) {
    EXPECT_EQ(LoadShot(988, {{"size", size}}).m_cSize, 1) << size;
    cEdShot s;
    s.m_cSize = static_cast<int8_t>(size);
    Values expected = kDefaults;
    EXPECT_EQ(SaveToBytes(s), File(988, Body(kShotLayout, 988, expected)));  // checked before saving
    // Saving corrects the object itself, not just the bytes written.
    EXPECT_EQ(s.m_cSize, 1);
  }
  const int effects = GetDbCount(DB_EFFECT);
  // Valid indexes run from 0 to effects - 1, so the count itself is the first one reset.
  EXPECT_EQ(LoadShot(988, {{"effect", effects}}).m_sEffect, 0);
  EXPECT_EQ(LoadShot(988, {{"effect", -1}}).m_sEffect, 0);  // taken as unsigned
  ASSERT_GE(effects, 2);  // the default database holds two effects
  // With a single effect the last valid index would be 0, the same as the reset value, and this
  // check could not tell them apart.
  EXPECT_EQ(LoadShot(988, {{"effect", effects - 1}}).m_sEffect, effects - 1);
}

TEST(EdShot, Offsets) {
  cEdShot s;
  s.m_sXOfs = 8;
  s.m_sXOfsStep = 4;
  s.m_cMirrorX = 1;
  // The offset is base plus step times the first argument, 8 + 4 * 2 = 16, negated when the second
  // argument and the mirror flag are both 1.
  EXPECT_EQ(s.GetOffsetX(2, 1), -16.0);
  EXPECT_EQ(s.GetOffsetX(2, 0), 16.0);
  s.m_sYOfs = -3;
  s.m_sYOfsStep = 2;
  EXPECT_EQ(s.GetOffsetY(1, 1), -1.0);  // Y mirror off by default
  s.m_cMirrorY = 1;
  // -3 + 2 * 1 = -1, which the Y mirror turns into 1.
  EXPECT_EQ(s.GetOffsetY(1, 1), 1.0);
}

// Each accessor is a reference to a general member, so a write through it must show up there.
TEST(EdShot, RoleAccessors) {
  cEdShot s;
  s.ZLayer() = 7;
  s.ClonesPerCount() = 20;
  s.VanishValue() = 1;
  s.SummonLife() = 9999;
  EXPECT_EQ(s.m_cShotOpt9, 7);
  EXPECT_EQ(s.m_cCount, 20);
  EXPECT_EQ(s.m_cShotOpt17, 1);
  EXPECT_EQ(s.m_sLife, 9999);
}

}  // namespace
